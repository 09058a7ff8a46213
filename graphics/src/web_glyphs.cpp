// Glyphs in the browser: looked up in the glyph table that glyph_table_tool
// rendered at build time through the desktop's glyph code.

#include <array>
#include <cstdio>

#include "backend.h"
#include "device.h"
#include "glyph_table.h"

namespace gfx {

// One slot per mode, face and size; `set` stays null when the build's table has no glyphs for it.
struct GlyphFace {
  const GlyphSet* set = nullptr;
  bool warned = false;  // asked for although the table lacks it
};

namespace {

constexpr int kModeCount = 2;  // palette, true colour
// Indexed by colour mode, then face, then size, so each combination has exactly one slot.
std::array<GlyphFace, kModeCount * kFaceCount * kMaxTextSize> faces;
bool started = false;

GlyphFace& FaceSlot(bool trueColor, int face, int size) {
  // Sizes are 1-based, hence the -1; true colour adds kFaceCount * kMaxTextSize to the index.
  return faces[static_cast<std::size_t>(((trueColor ? 1 : 0) * kFaceCount + face) * kMaxTextSize +
                                        size - 1)];
}

}  // namespace

void StartGlyphs() {
  // Slots only point into the static table, so they are filled once and kept across CloseGraph,
  // whose StopGlyphs does nothing.
  if (started) return;
  started = true;
  for (int i = 0; i < kGlyphSetCount; ++i) {
    const GlyphSet& set = kGlyphSets[i];
    // Entries outside the face and size ranges are skipped so FaceSlot cannot index past the
    // array.
    if (set.face < 0 || set.face >= kFaceCount || set.size < 1 || set.size > kMaxTextSize) continue;
    FaceSlot(set.trueColor, set.face, set.size).set = &set;
  }
}

void StopGlyphs() {}

GlyphFace* CurrentFace() {
  const int face = RequestedFace(device.font);
  GlyphFace& slot = FaceSlot(device.trueColor, face, ClampedTextSize());
  if (slot.set == nullptr) {
    // `warned` limits the message to once per slot.
    if (!slot.warned) {
      std::fprintf(stderr,
                   "graphics: this build has no glyphs for the %s face at size %d in %s; that "
                   "text is not drawn\n",
                   face == kMonoFace ? "mono" : "sans", ClampedTextSize(),
                   device.trueColor ? "true colour" : "palette colour");
      slot.warned = true;
    }
    return nullptr;
  }
  // A set that is present but not drawn yields no face, with no message.
  return slot.set->drawn ? &slot : nullptr;
}

int LineHeight(const GlyphFace& face) {
  return face.set->lineHeight;
}

GlyphView GlyphOf(GlyphFace& face, unsigned char byte) {
  // Indexed by the raw byte, so the glyph table needs an entry for each of the 256 byte values.
  const GlyphRecord& glyph = face.set->glyphs[byte];
  return GlyphView{glyph.advance, glyph.originX, glyph.width, glyph.height,
                   kGlyphCoverage + glyph.offset};
}

}  // namespace gfx
