// Text: placement by justification, measuring, and glyphs drawn from the
// backend's coverage masks in the current colour without a background.

#include <algorithm>
#include <cstddef>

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

int MeasureText(GlyphFace& face, const char* string) {
  int width = 0;
  for (const char* cursor = string; *cursor != '\0'; ++cursor) {
    width += GlyphOf(face, static_cast<unsigned char>(*cursor)).advance;
  }
  return width;
}

void DrawGlyph(const GlyphView& glyph, int penX, int top) {
  const int left = penX - glyph.originX;
  for (int row = 0; row < glyph.height; ++row) {
    for (int column = 0; column < glyph.width; ++column) {
      const int coverage = glyph.coverage[static_cast<std::size_t>(row) * glyph.width + column];
      if (coverage == 0) continue;
      if (device.trueColor) {
        BlendPixel(left + column, top + row, device.color, coverage);
      } else {
        PutPixel(left + column, top + row, device.color);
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
  return gfx::MeasureText(*face, string);
}

int TextHeight(const char* /*string: every line is the same height*/) {
  return gfx::TextBoxHeight();
}

void OutTextXY(int x, int y, const char* string) {
  gfx::GlyphFace* face = gfx::CurrentFace();
  if (face == nullptr || string == nullptr) return;
  const int width = gfx::MeasureText(*face, string);
  const int height = gfx::TextBoxHeight();

  int left = x;
  if (gfx::device.justifyHorizontal == kCenterText) left = x - width / 2;
  if (gfx::device.justifyHorizontal == kRightText) left = x - width;
  const bool bottomOnRow =
      gfx::device.justifyVertical == 0 || gfx::device.justifyVertical == kBottomText;
  const int boxTop = bottomOnRow ? y - height + 1 : y;
  // The font's line sits centred in the box of 8 * size rows.
  const int lineTop = boxTop + (height - gfx::LineHeight(*face)) / 2;

  int penX = left;
  for (const char* cursor = string; *cursor != '\0'; ++cursor) {
    const gfx::GlyphView glyph = gfx::GlyphOf(*face, static_cast<unsigned char>(*cursor));
    gfx::DrawGlyph(glyph, penX, lineTop);
    penX += glyph.advance;
  }
}
