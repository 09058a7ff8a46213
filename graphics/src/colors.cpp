// Colours: the 256-entry palette of palette windows, the nearest-entry
// mapping, the named colours, and pixels turned into screen RGB.

#include <algorithm>
#include <array>
#include <cstdint>

#include "device.h"

namespace gfx {

namespace {

// Palette levels are 6-bit (0..63); the screen shows them times 4.
constexpr std::uint32_t FromLevels(int r, int g, int b) {
  // Levels run 0..63, so full level 63 shows as 252 (0xFC), not 255, and level 42 shows as 168
  // (0xA8); the kBasic entries below use the same steps.
  return std::uint32_t(r * 4) << 16 | std::uint32_t(g * 4) << 8 | std::uint32_t(b * 4);
}

// One ramp of 24 hues around the colour circle, from blue through magenta,
// red, yellow and green back towards blue, with the component levels
// low <= l1 <= l2 <= l3 <= high.
void FillRamp(std::array<std::uint32_t, 256>& palette, int start, std::array<int, 5> level) {
  // Each step picks, for red, green and blue, an index into `level` (0 = low, 4 = high). With
  // levels {0, 16, 31, 47, 63}, step {4, 0, 2} gives (252, 0, 124).
  static constexpr std::array<std::array<int, 3>, 24> kHueSteps = {{
      {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
      {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
      {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
  }};
  // Writes entries start..start+23, so callers must keep start + 23 below 256.
  for (int i = 0; i < 24; ++i) {
    const auto& step = kHueSteps[std::size_t(i)];
    palette[std::size_t(start + i)] = FromLevels(level[std::size_t(step[0])],
                                                 level[std::size_t(step[1])],
                                                 level[std::size_t(step[2])]);
  }
}

std::array<std::uint32_t, 256> BuildPalette() {
  std::array<std::uint32_t, 256> palette{};
  static constexpr std::array<std::uint32_t, 16> kBasic = {
      0x000000, 0x0000A8, 0x00A800, 0x00A8A8, 0xA80000, 0xA800A8, 0xA85400, 0xA8A8A8,
      0x545454, 0x8484FC, 0x54FC54, 0x54FCFC, 0xFC5454, 0xFC54FC, 0xFCFC54, 0xFCFCFC,
  };
  std::copy(kBasic.begin(), kBasic.end(), palette.begin());
  // These become entries 16..31, from black (level 0) up to 0xFCFCFC (level 63).
  static constexpr std::array<int, 16> kGreyLevels = {0,  5,  8,  11, 14, 17, 20, 24,
                                                      28, 32, 36, 40, 45, 50, 56, 63};
  for (int i = 0; i < 16; ++i) {
    const int level = kGreyLevels[std::size_t(i)];
    palette[std::size_t(16 + i)] = FromLevels(level, level, level);
  }
  // Three brightnesses, each in three saturations; 248..255 stay black.
  static constexpr std::array<std::array<int, 5>, 9> kRampLevels = {{
      {0, 16, 31, 47, 63}, {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
      {0, 7, 14, 21, 28},  {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
      {0, 4, 8, 12, 16},   {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16},
  }};
  // The nine ramps start at 32, 56, ..., 224. The last one ends at 32 + 24 * 9 - 1 = 247, so
  // 248..255 keep the zeros from the value-initialised array.
  for (int ramp = 0; ramp < 9; ++ramp) FillRamp(palette, 32 + 24 * ramp, kRampLevels[std::size_t(ramp)]);
  return palette;
}

// Built once during static initialisation and never changed afterwards.
const std::array<std::uint32_t, 256> kPalette = BuildPalette();

// The entry nearest in squared RGB distance; the lowest index wins a tie.
Color NearestEntry(int red, int green, int blue) {
  Color best = 0;
  // Larger than any real distance (at most 3 * 255 * 255 = 195075), so entry 0 is always taken
  // first. The strict < then keeps the lowest index, so pure black maps to 0 rather than to
  // 248..255.
  int bestDistance = 1 << 30;
  for (int i = 0; i < 256; ++i) {
    const std::uint32_t entry = kPalette[std::size_t(i)];
    const int dr = int(entry >> 16) - red;
    const int dg = int((entry >> 8) & 0xFFu) - green;
    const int db = int(entry & 0xFFu) - blue;
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = Color(i);
    }
  }
  return best;
}

}  // namespace

const std::array<std::uint32_t, 256>& Palette() { return kPalette; }

std::uint32_t ToRgb(Color color) {
  // Palette windows use only the low byte of the colour, so values above 255 wrap around.
  if (!device.trueColor) return kPalette[color & 0xFFu];
  return TrueColorToRgb(color);
}

void PageToArgb(int page, std::uint32_t* out) {
  // `out` must hold width * height values. Every pixel is given alpha 0xFF.
  const std::size_t count = std::size_t(device.width) * std::size_t(device.height);
  if (device.trueColor) {
    const Color* pixels = PagePixels<Color>(page);
    for (std::size_t i = 0; i < count; ++i) out[i] = 0xFF000000u | TrueColorToRgb(pixels[i]);
  } else {
    const PaletteIndex* pixels = PagePixels<PaletteIndex>(page);
    for (std::size_t i = 0; i < count; ++i) out[i] = 0xFF000000u | kPalette[pixels[i]];
  }
}

}  // namespace gfx

Color RGBColor(int red, int green, int blue) {
  red = std::clamp(red, 0, 255);
  green = std::clamp(green, 0, 255);
  blue = std::clamp(blue, 0, 255);
  // In true colour, red goes in the low byte and blue in bits 16..23, so RGBColor(255, 0, 0) is
  // 0x0000FF.
  if (gfx::device.trueColor) return Color(red) | Color(green) << 8 | Color(blue) << 16;
  // For (255, 0, 0), basic entry 12 (0xFC5454) lies at distance 9 + 7056 + 7056 = 14121. Entry 40
  // (ramp 0, step {4, 0, 0}, giving 252, 0, 0) lies at distance 9, so the result is 40.
  return gfx::NearestEntry(red, green, blue);
}

// The named colours go through RGBColor, so in palette windows they become the nearest entries.
// For example, LightGrayColor's 168 = 0xA8 matches entry 7 exactly.
Color WhiteColor() { return RGBColor(255, 255, 255); }
Color YellowColor() { return RGBColor(255, 255, 0); }
Color GreenColor() { return RGBColor(0, 128, 0); }
Color RedColor() { return RGBColor(255, 0, 0); }
Color LightRedColor() { return RGBColor(255, 128, 128); }
Color LightGreenColor() { return RGBColor(144, 238, 144); }
Color LightGrayColor() { return RGBColor(168, 168, 168); }
