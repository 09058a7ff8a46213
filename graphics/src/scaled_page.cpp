// Converting and scaling a page into a window-sized pixel buffer.

#include "scaled_page.h"

#include <bit>
#include <cstring>
#include <type_traits>

#include "device.h"
#include "window_math.h"

namespace gfx {

namespace {

constexpr std::uint32_t kByteMask = 0xFFu;

// Stores one packed pixel of N bytes in the machine's byte order.
template <int N>
void StorePixel(std::uint8_t* at, std::uint32_t value) {
  if constexpr (N == 4) {
    std::memcpy(at, &value, 4);
  } else if constexpr (N == 2) {
    const auto narrow = static_cast<std::uint16_t>(value);
    std::memcpy(at, &narrow, 2);
  } else if constexpr (std::endian::native == std::endian::little) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
    at[2] = static_cast<std::uint8_t>(value >> 16);
  } else {
    at[0] = static_cast<std::uint8_t>(value >> 16);
    at[1] = static_cast<std::uint8_t>(value >> 8);
    at[2] = static_cast<std::uint8_t>(value);
  }
}

template <int N>
std::uint8_t* FillPixels(std::uint8_t* at, int count, std::uint32_t value) {
  for (int i = 0; i < count; ++i, at += N) StorePixel<N>(at, value);
  return at;
}

// Where page pixels come from: palette indices, or 0xBBGGRR true colour into
// any format or into the usual 32-bit 0x??RRGGBB one, where packing is
// swapping red and blue with fixed shifts (the compiler makes vector code of
// a row of those).
enum class Source { kPalette, kTrueColor, kTrueColorToRgb8888 };

// The page's pixel type for each source.
template <Source From>
using SourcePixel = std::conditional_t<From == Source::kPalette, PaletteIndex, Color>;

// A page pixel in the buffer's format. The format comes by value: stores
// into the buffer cannot change a local copy, so a row loop keeps it in
// registers.
template <Source From>
std::uint32_t PackPagePixel(const std::array<std::uint32_t, 256>& palette,
                            const PixelFormat format, SourcePixel<From> pixel) {
  if constexpr (From == Source::kPalette) {
    return palette[pixel];
  } else if constexpr (From == Source::kTrueColor) {
    return PackRgb(format, TrueColorToRgb(pixel));
  } else {
    return TrueColorToRgb(pixel) | format.alphaMask;
  }
}

bool IsRgb8888(const PixelFormat& format) {
  return format.bytesPerPixel == 4 && format.redShift == 16 && format.greenShift == 8 &&
         format.blueShift == 0 && format.redLoss == 0 && format.greenLoss == 0 &&
         format.blueLoss == 0;
}

struct RowLayout {
  int left = 0;       // border columns on the left
  int picture = 0;    // picture columns
  int right = 0;      // border columns on the right
  bool oneToOne = false;
};

// One buffer row showing page row `source`, borders included. Scaled, the
// page row is packed once and each picture column picks its pixel from it.
template <int N, Source From>
void DrawRow(PageScaler& scaler, const RowLayout& layout, const SourcePixel<From>* source,
             int pageWidth, std::uint8_t* out) {
  const PixelFormat format = scaler.format;
  const std::uint32_t black = PackRgb(format, 0);
  out = FillPixels<N>(out, layout.left, black);
  if (layout.oneToOne) {
    for (int x = 0; x < pageWidth; ++x, out += N) {
      StorePixel<N>(out, PackPagePixel<From>(scaler.palette, format, source[x]));
    }
  } else {
    std::uint32_t* packed = scaler.packedRow.data();
    for (int x = 0; x < pageWidth; ++x) {
      packed[x] = PackPagePixel<From>(scaler.palette, format, source[x]);
    }
    const int* column = scaler.pageColumn.data();
    for (int x = 0; x < layout.picture; ++x, out += N) StorePixel<N>(out, packed[column[x]]);
  }
  FillPixels<N>(out, layout.right, black);
}

template <int N, Source From>
void DrawRows(PageScaler& scaler, const PageView& page, const PixelBuffer& target,
              const ScreenRect& fit) {
  const RowLayout layout{fit.x, fit.width, target.width - fit.x - fit.width,
                         fit.width == page.width};
  const std::uint32_t black = PackRgb(scaler.format, 0);
  const std::size_t rowBytes = std::size_t(target.width) * N;
  auto* const base = static_cast<std::uint8_t*>(target.pixels);
  const auto* const pixels = static_cast<const SourcePixel<From>*>(page.pixels);
  int previousSource = -1;
  for (int y = 0; y < target.height; ++y) {
    std::uint8_t* row = base + std::ptrdiff_t(y) * target.pitch;
    const int offset = y - fit.y;
    if (offset < 0 || offset >= fit.height) {
      FillPixels<N>(row, target.width, black);
      previousSource = -1;
      continue;
    }
    const int source = WindowToAreaAxis(offset, fit.height, page.height);
    if (source == previousSource) {
      std::memcpy(row, row - target.pitch, rowBytes);
      continue;
    }
    DrawRow<N, From>(scaler, layout, pixels + std::ptrdiff_t(source) * page.width, page.width,
                     row);
    previousSource = source;
  }
}

template <int N>
void DrawRowsOfFormat(PageScaler& scaler, const PageView& page, const PixelBuffer& target,
                      const ScreenRect& fit) {
  if (!page.trueColor) {
    DrawRows<N, Source::kPalette>(scaler, page, target, fit);
  } else if (N == 4 && IsRgb8888(scaler.format)) {
    DrawRows<N, Source::kTrueColorToRgb8888>(scaler, page, target, fit);
  } else {
    DrawRows<N, Source::kTrueColor>(scaler, page, target, fit);
  }
}

// The page column each of the picture's `pictureWidth` columns shows.
void UpdateColumns(PageScaler& scaler, int pictureWidth, int pageWidth) {
  if (scaler.pictureWidth == pictureWidth && scaler.pageWidth == pageWidth) return;
  scaler.pageColumn.resize(std::size_t(pictureWidth));
  for (int x = 0; x < pictureWidth; ++x) {
    scaler.pageColumn[std::size_t(x)] = WindowToAreaAxis(x, pictureWidth, pageWidth);
  }
  scaler.packedRow.resize(std::size_t(pageWidth));
  scaler.pictureWidth = pictureWidth;
  scaler.pageWidth = pageWidth;
}

}  // namespace

PageView ViewOfPage(int page) {
  const void* pixels = nullptr;
  WithPixelType([&](auto pixel) { pixels = PagePixels<decltype(pixel)>(page); });
  return PageView{pixels, device.width, device.height, device.trueColor};
}

bool FormatSupported(const PixelFormat& format) {
  constexpr int kBitsPerPixelByte = 8;
  const int bytes = format.bytesPerPixel;
  const int bits = bytes * kBitsPerPixelByte;
  const auto fits = [bits](int shift, int loss) {
    return shift >= 0 && loss >= 0 && loss <= kBitsPerPixelByte &&
           shift + kBitsPerPixelByte - loss <= bits;
  };
  return (bytes == 2 || bytes == 3 || bytes == 4) && fits(format.redShift, format.redLoss) &&
         fits(format.greenShift, format.greenLoss) && fits(format.blueShift, format.blueLoss);
}

std::uint32_t PackRgb(const PixelFormat& format, std::uint32_t rgb) {
  const std::uint32_t red = (rgb >> 16) & kByteMask;
  const std::uint32_t green = (rgb >> 8) & kByteMask;
  const std::uint32_t blue = rgb & kByteMask;
  return (red >> format.redLoss) << format.redShift |
         (green >> format.greenLoss) << format.greenShift |
         (blue >> format.blueLoss) << format.blueShift | format.alphaMask;
}

void PrepareScaler(PageScaler& scaler, const PixelFormat& format) {
  scaler = PageScaler{};
  scaler.format = format;
  const auto& palette = Palette();
  for (std::size_t i = 0; i < palette.size(); ++i) scaler.palette[i] = PackRgb(format, palette[i]);
}

void DrawScaledPage(PageScaler& scaler, const PageView& page, const PixelBuffer& target) {
  if (!FormatSupported(scaler.format) || page.pixels == nullptr || target.pixels == nullptr) {
    return;
  }
  const ScreenRect fit = LetterboxRect(page.width, page.height, target.width, target.height);
  if (fit.width <= 0 || fit.height <= 0) return;
  UpdateColumns(scaler, fit.width, page.width);
  switch (scaler.format.bytesPerPixel) {
    case 2:
      DrawRowsOfFormat<2>(scaler, page, target, fit);
      break;
    case 3:
      DrawRowsOfFormat<3>(scaler, page, target, fit);
      break;
    default:
      DrawRowsOfFormat<4>(scaler, page, target, fit);
      break;
  }
}

}  // namespace gfx
