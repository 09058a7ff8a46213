// The glyph table of the web backend: glyph masks rendered at build time by
// glyph_table_tool, through the desktop's own glyph code, for the text
// styles a program uses. The tool writes the definitions.
#pragma once

#include <cstdint>

namespace gfx {

struct GlyphRecord {
  std::int16_t advance;
  std::int16_t originX;
  std::int16_t width;
  std::int16_t height;
  std::uint32_t offset;  // of its coverage in kGlyphCoverage
};

// One face at one size in one colour mode, with a record per byte 0..255.
struct GlyphSet {
  int face;        // kMonoFace or kSansFace, as asked for
  int size;        // 1..kMaxTextSize
  bool trueColor;  // anti-aliased (true colour) or hard-edged (palette)
  bool drawn;      // false: the desktop had no face for it and draws nothing
  int lineHeight;
  const GlyphRecord* glyphs;
};

extern const GlyphSet kGlyphSets[];
extern const int kGlyphSetCount;
extern const std::uint8_t kGlyphCoverage[];

}  // namespace gfx
