// Text: placement by justification, measuring, and glyphs drawn from the
// backend's coverage masks in the current colour without a background.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>

#include "backend.h"
#include "device.h"

namespace gfx {

int RequestedFace(int font) {
  return font == kMonoFont ? kMonoFace : kSansFace;
}

int ClampedTextSize() {
  return std::clamp(device.textSize, 1, kMaxTextSize);
}

int TextBoxHeight() {
  return kPixelsPerTextSize * ClampedTextSize();
}

namespace {

std::int64_t MeasureText(GlyphFace& face, const char* string) {
  std::int64_t width = 0;
  for (const char* cursor = string; *cursor != '\0'; ++cursor) {
    width += GlyphOf(face, static_cast<unsigned char>(*cursor)).advance;
  }
  return width;
}

// The part of 0..size - 1 (glyph rows or columns) that lands on 0..limit - 1
// of the area when the glyph starts at `start`, as [first, end).
struct GlyphSpan {
  int first;
  int end;
};

GlyphSpan VisiblePart(std::int64_t start, int size, int limit) {
  return GlyphSpan{static_cast<int>(std::clamp<std::int64_t>(-start, 0, size)),
                   static_cast<int>(std::clamp<std::int64_t>(limit - start, 0, size))};
}

// Positions are 64-bit so that text anywhere in the int range is placed
// without overflow; only the glyph's pixels inside the area are visited.
void DrawGlyph(const GlyphView& glyph, std::int64_t penX, std::int64_t top) {
  const std::int64_t left = penX - glyph.originX;
  const GlyphSpan rows = VisiblePart(top, glyph.height, device.height);
  const GlyphSpan columns = VisiblePart(left, glyph.width, device.width);
  for (int row = rows.first; row < rows.end; ++row) {
    const int y = static_cast<int>(top + row);
    for (int column = columns.first; column < columns.end; ++column) {
      const int coverage = glyph.coverage[static_cast<std::size_t>(row) * glyph.width + column];
      if (coverage == 0) continue;
      const int x = static_cast<int>(left + column);
      if (device.trueColor) {
        BlendPixel(x, y, device.color, coverage);
      } else {
        PutPixel(x, y, device.color);
      }
    }
  }
}

}  // namespace

}  // namespace gfx

void SetTextStyle(int font, int /*direction: only horizontal text exists*/, int size) {
  gfx::device.font = font;
  gfx::device.textSize = size;
}

void SetTextJustify(int horizontal, int vertical) {
  gfx::device.justifyHorizontal = horizontal;
  gfx::device.justifyVertical = vertical;
}

int TextWidth(const char* string) {
  gfx::GlyphFace* face = gfx::CurrentFace();
  if (face == nullptr || string == nullptr) return 0;
  return static_cast<int>(std::min<std::int64_t>(gfx::MeasureText(*face, string), INT_MAX));
}

int TextHeight(const char* /*string: every line is the same height*/) {
  return gfx::TextBoxHeight();
}

void OutTextXY(int x, int y, const char* string) {
  gfx::GlyphFace* face = gfx::CurrentFace();
  if (face == nullptr || string == nullptr) return;
  const std::int64_t width = gfx::MeasureText(*face, string);
  const int height = gfx::TextBoxHeight();

  std::int64_t left = x;
  if (gfx::device.justifyHorizontal == kCenterText) left = x - width / 2;
  if (gfx::device.justifyHorizontal == kRightText) left = x - width;
  const bool bottomOnRow =
      gfx::device.justifyVertical == 0 || gfx::device.justifyVertical == kBottomText;
  const std::int64_t boxTop = bottomOnRow ? std::int64_t{y} - height + 1 : y;
  // The font's line sits centred in the box of 8 * size rows.
  const std::int64_t lineTop = boxTop + (height - gfx::LineHeight(*face)) / 2;

  std::int64_t penX = left;
  for (const char* cursor = string; *cursor != '\0'; ++cursor) {
    const gfx::GlyphView glyph = gfx::GlyphOf(*face, static_cast<unsigned char>(*cursor));
    gfx::DrawGlyph(glyph, penX, lineTop);
    penX += glyph.advance;
  }
}
