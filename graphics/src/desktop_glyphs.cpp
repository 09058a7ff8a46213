// Glyphs on the desktop: the two faces found through fontconfig, rendered by
// SDL2_ttf into coverage masks the first time each is asked for. Palette
// windows get hard-edged glyphs, true-colour windows anti-aliased ones.

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "backend.h"
#include "device.h"

namespace gfx {
namespace {

constexpr std::array<const char*, kFaceCount> kFamilyNames = {"Liberation Mono", "Liberation Sans"};
constexpr int kFullCoverage = 255;

struct FaceFile {
  bool found = false;
  std::string path;
  int index = 0;  // face inside a collection file
};

// One glyph of one face at one size, as it was rendered once.
struct GlyphMask {
  bool built = false;
  int advance = 0;
  int originX = 0;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> coverage;
};

}  // namespace

struct GlyphFace {
  bool opened = false;  // an attempt was made
  TTF_Font* font = nullptr;
  int lineHeight = 0;
  std::array<GlyphMask, kGlyphCount> glyphs;
};

namespace {

struct GlyphState {
  bool looked = false;  // fontconfig is asked once per process
  std::array<FaceFile, kFaceCount> faces;
  bool ttfStarted = false;
  std::array<std::array<GlyphFace, kMaxTextSize>, kFaceCount> fonts;
};

GlyphState glyphs;

bool SameFamily(const char* wanted, const FcChar8* family) {
  return strcasecmp(wanted, reinterpret_cast<const char*>(family)) == 0;
}

// The regular face of `family`, if fontconfig's best match really is it
// (fontconfig substitutes a different family rather than fail).
FaceFile FindFace(const char* family) {
  FaceFile face;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return face;

  bool familyMatches = false;
  FcChar8* matchedFamily = nullptr;
  for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &matchedFamily) == FcResultMatch; ++i) {
    familyMatches = familyMatches || SameFamily(family, matchedFamily);
  }
  FcChar8* file = nullptr;
  if (familyMatches && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    face.found = true;
    face.path = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(match, FC_INDEX, 0, &face.index);
  }
  FcPatternDestroy(match);
  return face;
}

void LookUpFaces() {
  if (glyphs.looked) return;
  glyphs.looked = true;
  if (FcInit() == FcFalse) return;
  for (int face = 0; face < kFaceCount; ++face) glyphs.faces[face] = FindFace(kFamilyNames[face]);
  // Only the file names are needed from here on: fontconfig's configuration
  // and cache are released at once rather than held for the whole run.
  FcFini();
}

// A missing face is stood in for by the other. -1 when neither exists.
int FaceForFont(int font) {
  const int wanted = RequestedFace(font);
  const int other = wanted == kMonoFace ? kSansFace : kMonoFace;
  if (glyphs.faces[wanted].found) return wanted;
  if (glyphs.faces[other].found) return other;
  return -1;
}

// Opens the face at the point size whose line height is the largest that
// fits `boxHeight`.
void OpenSizedFont(GlyphFace& sized, const FaceFile& face, int boxHeight) {
  sized.opened = true;
  TTF_Font* font = TTF_OpenFontIndex(face.path.c_str(), boxHeight, face.index);
  if (font == nullptr) return;
  int bestPoints = 0;
  int bestHeight = 0;
  // Line heights stay near the point size, so twice the box bounds the scan.
  for (int points = 1; points <= 2 * boxHeight; ++points) {
    if (TTF_SetFontSize(font, points) != 0) continue;
    const int height = TTF_FontHeight(font);
    if (height <= boxHeight && height >= bestHeight) {
      bestPoints = points;
      bestHeight = height;
    }
  }
  if (bestPoints == 0 || TTF_SetFontSize(font, bestPoints) != 0) {
    TTF_CloseFont(font);
    return;
  }
  sized.font = font;
  sized.lineHeight = bestHeight;
}

void CopyCoverage(const SDL_Surface& surface, GlyphMask& glyph) {
  glyph.width = surface.w;
  glyph.height = surface.h;
  glyph.coverage.assign(static_cast<std::size_t>(surface.w) * surface.h, 0);
  const auto* pixels = static_cast<const std::uint8_t*>(surface.pixels);
  const bool argb = surface.format->BytesPerPixel == 4;
  constexpr int kAlphaShift = 24;
  for (int y = 0; y < surface.h; ++y) {
    const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * surface.pitch;
    for (int x = 0; x < surface.w; ++x) {
      std::uint8_t coverage = 0;
      if (argb) {
        std::uint32_t pixel = 0;
        std::copy_n(row + sizeof pixel * x, sizeof pixel, reinterpret_cast<std::uint8_t*>(&pixel));
        coverage = static_cast<std::uint8_t>(pixel >> kAlphaShift);
      } else {
        coverage = row[x] != 0 ? kFullCoverage : 0;  // solid: index 1 is ink
      }
      glyph.coverage[static_cast<std::size_t>(y) * surface.w + x] = coverage;
    }
  }
}

// Renders a glyph the first time it is asked for: hard-edged in palette
// windows, anti-aliased in true colour.
const GlyphMask& Glyph(GlyphFace& sized, unsigned char byte) {
  GlyphMask& glyph = sized.glyphs[byte];
  if (glyph.built) return glyph;
  glyph.built = true;
  if (TTF_GlyphIsProvided32(sized.font, byte) == 0) return glyph;
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  if (TTF_GlyphMetrics32(sized.font, byte, &minX, &maxX, &minY, &maxY, &advance) != 0) {
    return glyph;
  }
  glyph.advance = advance;
  glyph.originX = std::max(0, -minX);
  const SDL_Color ink{255, 255, 255, 255};
  SDL_Surface* surface = device.trueColor ? TTF_RenderGlyph32_Blended(sized.font, byte, ink)
                                          : TTF_RenderGlyph32_Solid(sized.font, byte, ink);
  if (surface == nullptr) return glyph;  // blank glyphs such as space
  CopyCoverage(*surface, glyph);
  SDL_FreeSurface(surface);
  return glyph;
}

}  // namespace

void StartGlyphs() {
  StopGlyphs();
  LookUpFaces();
  const bool monoFound = glyphs.faces[kMonoFace].found;
  const bool sansFound = glyphs.faces[kSansFace].found;
  if (!monoFound && !sansFound) {
    std::fprintf(stderr, "graphics: no font found (%s, %s); text will not be drawn\n",
                 kFamilyNames[kMonoFace], kFamilyNames[kSansFace]);
    return;
  }
  if (!monoFound || !sansFound) {
    const int missing = monoFound ? kSansFace : kMonoFace;
    std::fprintf(stderr, "graphics: font \"%s\" not found; using \"%s\" instead\n",
                 kFamilyNames[missing], kFamilyNames[1 - missing]);
  }
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "graphics: cannot start the font renderer: %s; text will not be drawn\n",
                 TTF_GetError());
    return;
  }
  glyphs.ttfStarted = true;
}

void StopGlyphs() {
  for (auto& face : glyphs.fonts) {
    for (GlyphFace& sized : face) {
      if (sized.font != nullptr) TTF_CloseFont(sized.font);
      sized = GlyphFace{};
    }
  }
  if (glyphs.ttfStarted) TTF_Quit();
  glyphs.ttfStarted = false;
}

GlyphFace* CurrentFace() {
  if (!glyphs.ttfStarted) return nullptr;
  const int face = FaceForFont(device.font);
  if (face < 0) return nullptr;
  GlyphFace& sized = glyphs.fonts[face][ClampedTextSize() - 1];
  if (!sized.opened) OpenSizedFont(sized, glyphs.faces[face], TextBoxHeight());
  return sized.font != nullptr ? &sized : nullptr;
}

int LineHeight(const GlyphFace& face) {
  return face.lineHeight;
}

GlyphView GlyphOf(GlyphFace& face, unsigned char byte) {
  const GlyphMask& mask = Glyph(face, byte);
  return GlyphView{mask.advance, mask.originX, mask.width, mask.height, mask.coverage.data()};
}

}  // namespace gfx
