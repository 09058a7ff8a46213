// Pages and rasterising: clearing, pixels, lines, circles and bars, all
// clipped to the drawing area. Coordinates may be anywhere in the int range;
// lines and circles are clipped analytically, so their cost follows the
// visible part. Each operation is written once over the page's pixel type
// (`Pixel`: PaletteIndex or Color) and picks it once per call.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "device.h"

namespace gfx {

Device device;

namespace {

// 128-bit intermediates: products of two full-range int spans overflow 64 bits.
__extension__ typedef __int128 Wide;

bool InArea(std::int64_t x, std::int64_t y) {
  return x >= 0 && y >= 0 && x < device.width && y < device.height;
}

// Loops that store pixels keep the page and its width in locals: the
// compiler cannot tell that a store to the page leaves the device record
// alone, and would load them again after every pixel.
template <typename Pixel>
Pixel* ActiveRow(std::int64_t y) {
  return PagePixels<Pixel>(device.activePage) + y * device.width;
}

template <typename Pixel>
void Plot(std::int64_t x, std::int64_t y, Color color) {
  if (InArea(x, y)) ActiveRow<Pixel>(y)[x] = static_cast<Pixel>(color);
}

Wide FloorDiv(Wide a, Wide b) {  // b > 0
  Wide q = a / b;
  return (q * b > a) ? q - 1 : q;
}

Wide CeilDiv(Wide a, Wide b) { return -FloorDiv(-a, b); }  // b > 0

// A line stepping one unit along its major axis per pixel, from major
// coordinate a0 to a0 + length (length >= 0), while the minor coordinate
// moves by rise * minorStep (rise in 0..length, minorStep +-1) rounded half
// away from the start: pixel i lies at minor offset
// floor((2 * i * rise + length) / (2 * length)). Only the pixels inside the
// area are visited.
struct MajorLine {
  std::int64_t a0, b0, length, rise;
  int minorStep;
  bool xMajor;
};

// A horizontal or vertical line is one run of a single row or column: clip
// it and fill the run without the error term.
template <typename Pixel>
void DrawStraightRun(const MajorLine& line, Color color) {
  const std::int64_t majorSize = line.xMajor ? device.width : device.height;
  const std::int64_t minorSize = line.xMajor ? device.height : device.width;
  if (line.b0 < 0 || line.b0 >= minorSize) return;
  const std::int64_t first = std::max<std::int64_t>(line.a0, 0);
  const std::int64_t last = std::min<std::int64_t>(line.a0 + line.length, majorSize - 1);
  if (first > last) return;
  const auto value = static_cast<Pixel>(color);
  if (line.xMajor) {
    std::fill_n(ActiveRow<Pixel>(line.b0) + first, last - first + 1, value);
    return;
  }
  const std::int64_t stride = device.width;
  Pixel* pixel = ActiveRow<Pixel>(first) + line.b0;
  for (std::int64_t row = first; row <= last; ++row, pixel += stride) *pixel = value;
}

template <typename Pixel>
void DrawMajorLine(const MajorLine& line, Color color) {
  if (line.rise == 0) {
    DrawStraightRun<Pixel>(line, color);
    return;
  }
  const std::int64_t majorLimit = (line.xMajor ? device.width : device.height) - 1;
  const std::int64_t minorLimit = (line.xMajor ? device.height : device.width) - 1;
  const Wide twoLength = Wide(2) * line.length;
  const Wide twoRise = Wide(2) * line.rise;

  // Steps whose major coordinate is inside.
  Wide first = std::max<Wide>(0, -line.a0);
  Wide last = std::min<Wide>(line.length, Wide(majorLimit) - line.a0);

  // Steps whose minor offset k lies in [kLow, kHigh].
  Wide kLow, kHigh;
  if (line.minorStep > 0) {
    kLow = -Wide(line.b0);
    kHigh = Wide(minorLimit) - line.b0;
  } else {
    kLow = Wide(line.b0) - minorLimit;
    kHigh = line.b0;
  }
  if (kHigh < 0 || kLow > line.rise) return;
  if (kLow > 0) {  // rise > 0 here
    first = std::max(first, CeilDiv(twoLength * kLow - line.length, twoRise));
  }
  if (kHigh < line.rise) {  // rise > 0 here
    last = std::min(last, FloorDiv(twoLength * (kHigh + 1) - line.length - 1, twoRise));
  }
  if (first > last) return;

  // Walk the visible steps with the usual error term.
  Wide numerator = twoRise * first + line.length;
  std::int64_t k = line.length == 0 ? 0 : std::int64_t(FloorDiv(numerator, twoLength));
  std::int64_t error = line.length == 0 ? 0 : std::int64_t(numerator - Wide(k) * twoLength);
  const std::int64_t errorStep = 2 * line.rise;
  const std::int64_t errorWrap = 2 * line.length;
  const auto value = static_cast<Pixel>(color);
  Pixel* const pixels = ActiveRow<Pixel>(0);
  const std::int64_t stride = device.width;
  for (Wide i = first; i <= last; ++i) {
    std::int64_t a = line.a0 + std::int64_t(i);
    std::int64_t b = line.b0 + line.minorStep * k;
    if (line.xMajor) {
      pixels[b * stride + a] = value;
    } else {
      pixels[a * stride + b] = value;
    }
    error += errorStep;
    if (error >= errorWrap) {
      error -= errorWrap;
      ++k;
    }
  }
}

// Both end points included; a line and its reverse set the same pixels.
void DrawLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2, Color color) {
  const std::int64_t dx = x2 - x1;
  const std::int64_t dy = y2 - y1;
  const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  if (xMajor ? x1 > x2 : y1 > y2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  MajorLine line;
  line.xMajor = xMajor;
  line.a0 = xMajor ? x1 : y1;
  line.b0 = xMajor ? y1 : x1;
  line.length = xMajor ? x2 - x1 : y2 - y1;
  const std::int64_t minorDelta = xMajor ? y2 - y1 : x2 - x1;
  line.rise = minorDelta < 0 ? -minorDelta : minorDelta;
  line.minorStep = minorDelta < 0 ? -1 : 1;
  WithPixelType([&](auto pixel) { DrawMajorLine<decltype(pixel)>(line, color); });
}

// ---- circles
//
// The midpoint circle of radius r >= 1 walks its first octant from (r, 0),
// one row dy at a time, and mirrors each point eight ways. At row dy the walk
// stands at dx = OctantDx(r, dy), the largest x with x(x - 1) < r^2 - dy^2
// (its midpoint test in closed form), for every dy up to the octant's end,
// the last row where dx >= dy. Since dx only shrinks as dy grows, the rows
// of each mirror image that land inside the area form one interval, found
// by bisection; only those rows are walked.

std::int64_t OctantDx(std::int64_t r, std::int64_t dy) {
  const std::int64_t room = r * r - dy * dy;  // r, dy <= INT_MAX: no overflow
  if (room <= 0) return -1;
  // Start at the real root of x(x - 1) = room and correct the rounding.
  auto candidate = static_cast<std::int64_t>((1.0L + std::sqrt(1.0L + 4.0L * room)) / 2.0L);
  while (candidate > 0 && candidate * (candidate - 1) >= room) --candidate;
  while ((candidate + 1) * candidate < room) ++candidate;
  return candidate;
}

// The first n in [low, high] where `holds(n)` is true, for a predicate that
// is false up to some n and true from there; high + 1 when it never holds.
template <typename Predicate>
std::int64_t FirstWhere(std::int64_t low, std::int64_t high, Predicate holds) {
  while (low <= high) {
    const std::int64_t middle = low + (high - low) / 2;
    if (holds(middle)) {
      high = middle - 1;
    } else {
      low = middle + 1;
    }
  }
  return low;
}

std::int64_t OctantEnd(std::int64_t r) {
  return FirstWhere(0, r, [r](std::int64_t dy) { return OctantDx(r, dy) < dy; }) - 1;
}

// One mirror image of the first octant: the pixel of (dx, dy) is
// (cx + signX * dx, cy + signY * dy), or with dx and dy swapped.
struct Octant {
  int signX;
  int signY;
  bool swapped;
};

constexpr Octant kOctants[] = {{1, 1, false}, {-1, 1, false}, {1, -1, false}, {-1, -1, false},
                               {1, 1, true},  {-1, 1, true},  {1, -1, true},  {-1, -1, true}};

struct Span {
  std::int64_t low;
  std::int64_t high;
};

// The offsets d >= 0 for which centre + sign * d lies in 0..limit.
Span OffsetsInside(std::int64_t centre, int sign, std::int64_t limit) {
  return sign > 0 ? Span{-centre, limit - centre} : Span{centre - limit, centre};
}

// The octant comes by value, so its fields too stay in registers.
template <typename Pixel>
void DrawOctant(std::int64_t cx, std::int64_t cy, std::int64_t r, std::int64_t octantEnd,
                Octant octant, Color color) {
  const std::int64_t maxX = device.width - 1, maxY = device.height - 1;
  // Rows come from dy, columns from dx (or the other way when swapped).
  const Span rows = octant.swapped ? OffsetsInside(cx, octant.signX, maxX)
                                   : OffsetsInside(cy, octant.signY, maxY);
  const Span columns = octant.swapped ? OffsetsInside(cy, octant.signY, maxY)
                                      : OffsetsInside(cx, octant.signX, maxX);
  std::int64_t first = std::max<std::int64_t>(0, rows.low);
  std::int64_t last = std::min(octantEnd, rows.high);
  if (first > last) return;
  // dx <= columns.high from some row on; dx >= columns.low up to some row.
  if (columns.high < r) {
    first = std::max(first, FirstWhere(first, last, [&](std::int64_t dy) {
                       return OctantDx(r, dy) <= columns.high;
                     }));
  }
  if (columns.low > 0) {
    last = std::min(last, FirstWhere(first, last, [&](std::int64_t dy) {
                              return OctantDx(r, dy) < columns.low;
                            }) - 1);
  }
  if (first > last) return;

  // Walk the visible rows with the midpoint test, from the closed form.
  const auto value = static_cast<Pixel>(color);
  Pixel* const pixels = ActiveRow<Pixel>(0);
  const std::int64_t stride = device.width;
  std::int64_t dx = OctantDx(r, first);
  std::int64_t decision = (dx * dx - r * r) - dx + (first + 1) * (first + 1);
  for (std::int64_t dy = first; dy <= last;) {
    const std::int64_t a = octant.swapped ? dy : dx;
    const std::int64_t b = octant.swapped ? dx : dy;
    const std::int64_t x = cx + octant.signX * a;
    const std::int64_t y = cy + octant.signY * b;
    if (x >= 0 && y >= 0 && x <= maxX && y <= maxY) pixels[y * stride + x] = value;
    ++dy;
    if (decision < 0) {
      decision += 2 * dy + 1;
    } else {
      --dx;
      decision += 2 * (dy - dx) + 1;
    }
  }
}

Color MaskColor(Color color) { return device.trueColor ? (color & 0xFFFFFFu) : (color & 0xFFu); }

}  // namespace

void ResetPages(int width, int height, bool trueColor) {
  device = Device{};
  device.open = true;
  device.trueColor = trueColor;
  device.width = width;
  device.height = height;
  const std::size_t pixelCount = std::size_t(width) * std::size_t(height);
  const std::size_t pixelsPerWord = trueColor ? 1 : sizeof(Color) / sizeof(PaletteIndex);
  const std::size_t words = (pixelCount + pixelsPerWord - 1) / pixelsPerWord;
  for (auto& page : device.pages) page.assign(words, 0);
  const Color white = trueColor ? 0xFFFFFFu : 15u;
  device.color = white;
  device.fillColor = white;
}

void PutPixel(int x, int y, Color color) {
  WithPixelType([&](auto pixel) { Plot<decltype(pixel)>(x, y, color); });
}

void BlendPixel(int x, int y, Color color, int coverage) {
  if (!InArea(x, y) || coverage <= 0) return;
  if (!device.trueColor) {
    if (coverage >= 128) ActiveRow<PaletteIndex>(y)[x] = static_cast<PaletteIndex>(color);
    return;
  }
  Color& pixel = ActiveRow<Color>(y)[x];
  if (coverage >= 255) {
    pixel = color;
    return;
  }
  Color mixed = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const unsigned over = (color >> shift) & 0xFFu;
    const unsigned under = (pixel >> shift) & 0xFFu;
    const unsigned channel = (over * unsigned(coverage) + under * (255u - unsigned(coverage)) + 127u) / 255u;
    mixed |= Color(channel) << shift;
  }
  pixel = mixed;
}

}  // namespace gfx

using gfx::device;

void SetActivePage(int page) {
  if (page >= 0 && page < gfx::kPageCount) device.activePage = page;
}

// Black is 0 in either mode: the page's words are cleared whatever they hold.
void ClearDevice() {
  auto& page = device.pages[std::size_t(device.activePage)];
  std::fill(page.begin(), page.end(), Color{0});
}

void SetColor(Color color) { device.color = gfx::MaskColor(color); }

Color GetColor() { return device.color; }

void SetFillStyle(int pattern, Color color) {
  device.fillPattern = pattern;
  device.fillColor = gfx::MaskColor(color);
}

void Line(int x1, int y1, int x2, int y2) {
  gfx::DrawLine(x1, y1, x2, y2, device.color);
  device.currentX = x2;
  device.currentY = y2;
}

void MoveTo(int x, int y) {
  device.currentX = x;
  device.currentY = y;
}

void LineTo(int x, int y) { Line(device.currentX, device.currentY, x, y); }

void Circle(int x, int y, int radius) {
  if (radius < 0) return;
  const std::int64_t cx = x, cy = y, r = radius;
  if (cx + r < 0 || cy + r < 0 || cx - r >= device.width || cy - r >= device.height) return;
  gfx::WithPixelType([&](auto pixel) {
    using Pixel = decltype(pixel);
    if (r == 0) {
      gfx::Plot<Pixel>(cx, cy, device.color);
      return;
    }
    const std::int64_t octantEnd = gfx::OctantEnd(r);
    for (const gfx::Octant& octant : gfx::kOctants) {
      gfx::DrawOctant<Pixel>(cx, cy, r, octantEnd, octant, device.color);
    }
  });
}

void Bar(int x1, int y1, int x2, int y2) {
  const int left = std::max(std::min(x1, x2), 0);
  const int right = std::min(std::max(x1, x2), device.width - 1);
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), device.height - 1);
  if (left > right || top > bottom) return;
  const Color color = device.fillPattern == 0 ? Color{0} : device.fillColor;
  const int count = right - left + 1;
  gfx::WithPixelType([&](auto pixel) {
    using Pixel = decltype(pixel);
    const auto value = static_cast<Pixel>(color);
    const std::int64_t stride = device.width;
    Pixel* pixels = gfx::ActiveRow<Pixel>(top) + left;
    for (int row = top; row <= bottom; ++row, pixels += stride) std::fill_n(pixels, count, value);
  });
}
