// Draws text in the test mode and prints, per text style, how many pixels it
// lit, a hash of the whole page and the measured widths. Built natively and
// for the web, its output must be the same in both: the glyph parity test.
//
//   text_probe STYLE...      STYLE: mono|sans:SIZE:palette|truecolor

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "graphics.h"
#include "graphics_headless.h"

namespace {

// Programs' own texts, digits and signs, and Latin-1 letters.
constexpr const char* kSamples[] = {
    "INALTIME: 190 - PREA JOS !",
    "Tractiune: integral 4x4",
    "0123456789 .,:;!?+-=()/%",
    "Hjgy Ok WMW iil",
    "\xC0\xC9\xCE\xD5\xDC \xE0\xE9\xEE\xF5\xFC \xDF\xFF",
};

struct Justify {
  int horizontal;
  int vertical;
};
constexpr Justify kJustifications[] = {
    {kLeftText, kTopText}, {kCenterText, kBottomText}, {kRightText, kTopText}};

constexpr int kBarRight = 399;

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

std::uint64_t Hash(const headless::Picture& page) {
  std::uint64_t hash = kFnvOffset;
  for (const std::uint32_t pixel : page.rgb) {
    for (int shift = 0; shift < 32; shift += 8) {
      hash = (hash ^ ((pixel >> shift) & 0xFFu)) * kFnvPrime;
    }
  }
  return hash;
}

bool DrawStyle(const char* style) {
  char face[8] = {};
  char mode[16] = {};
  int size = 0;
  if (std::sscanf(style, "%7[a-z]:%d:%15[a-z]", face, &size, mode) != 3) return false;
  const bool trueColor = std::strcmp(mode, "truecolor") == 0;
  const int font = std::strcmp(face, "mono") == 0 ? kMonoFont : kSansFont;

  InitGraph(trueColor ? kTrueColorDriver : kPaletteDriver, kMode800x600, "text probe");
  // A background bar under part of the text, so anti-aliased edges are
  // mixed over a colour as well as over black.
  const Color background = trueColor ? RGBColor(20, 60, 140) : 1;
  const Color ink = trueColor ? RGBColor(250, 200, 40) : 14;
  SetFillStyle(kSolidFill, background);
  Bar(0, 0, kBarRight, GetMaxY());
  SetColor(ink);
  SetTextStyle(font, kHorizDir, size);

  std::printf("%s widths", style);
  int y = 10;
  for (const Justify& justify : kJustifications) {
    SetTextJustify(justify.horizontal, justify.vertical);
    for (const char* sample : kSamples) {
      OutTextXY(kBarRight + 1, y, sample);
      std::printf(" %d", TextWidth(sample));
      y += TextHeight(sample) + 2;
    }
  }
  // Pixels the text changed: all that differ from the bar or the black.
  const headless::Picture page = headless::ReadActivePage();
  const std::uint32_t barRgb = page.At(0, 0);
  int lit = 0;
  for (int py = 0; py < page.height; ++py) {
    for (int px = 0; px < page.width; ++px) {
      if (page.At(px, py) != (px <= kBarRight ? barRgb : 0u)) ++lit;
    }
  }
  std::printf(" lit %d hash %016llx\n", lit, static_cast<unsigned long long>(Hash(page)));
  CloseGraph();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  headless::Enable();
  for (int i = 1; i < argc; ++i) {
    if (!DrawStyle(argv[i])) {
      std::fprintf(stderr, "text_probe: not a text style: \"%s\"\n", argv[i]);
      return 2;
    }
  }
  headless::Disable();
  return 0;
}
