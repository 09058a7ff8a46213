// Internal state of the drawing layer's shared core, shared by its source
// files. Each file works on its own part: raster.cpp the pages, colors.cpp
// the palette, text.cpp placing and drawing text, keyboard.cpp the key queue
// and key state, screen.cpp opening and closing, page flips and the mouse,
// window_math.cpp the window's arithmetic, scaled_page.cpp a page scaled
// into a window's pixels, headless.cpp the test mode. What the window
// backends give the core is in backend.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "graphics.h"

namespace gfx {

constexpr int kPageCount = 2;
constexpr int kKeyQueueSize = 32;

// A pixel of a palette page: its palette index.
using PaletteIndex = std::uint8_t;

struct Device {
  bool open = false;
  bool trueColor = false;
  int width = 0;
  int height = 0;

  // Row after row of width * height pixels: a one-byte PaletteIndex each in
  // palette windows, a four-byte 0xBBGGRR Color in true colour. Held in
  // 32-bit words, so true-colour pixels are Colors of their own and a
  // palette page, a quarter of the size, is read and written as bytes; see
  // PagePixels.
  std::array<std::vector<Color>, kPageCount> pages;
  int activePage = 0;
  int visualPage = 0;

  Color color = 15;
  Color fillColor = 15;
  int fillPattern = kSolidFill;
  int currentX = 0;
  int currentY = 0;

  int font = kMonoFont;
  int textSize = 1;
  int justifyHorizontal = kLeftText;
  int justifyVertical = kTopText;
};

extern Device device;

// The pixels of page `page` as `Pixel`: PaletteIndex in palette windows,
// Color in true colour.
template <typename Pixel>
Pixel* PagePixels(int page) {
  static_assert(std::is_same_v<Pixel, PaletteIndex> || std::is_same_v<Pixel, Color>);
  Color* words = device.pages[std::size_t(page)].data();
  if constexpr (std::is_same_v<Pixel, Color>) {
    return words;
  } else {
    return reinterpret_cast<PaletteIndex*>(words);
  }
}

// Calls `use(Pixel{})` with the pixel type of the current mode, so that an
// operation picks its pixel type once and not per pixel.
template <typename Use>
void WithPixelType(Use&& use) {
  if (device.trueColor) {
    use(Color{});
  } else {
    use(PaletteIndex{});
  }
}

// ---- raster.cpp
void ResetPages(int width, int height, bool trueColor);
// Sets one pixel of the active page if it lies in the drawing area.
void PutPixel(int x, int y, Color color);
// Mixes `color` over the pixel with coverage 0..255 (true colour only;
// palette windows set the pixel when coverage >= 128).
void BlendPixel(int x, int y, Color color, int coverage);

// ---- colors.cpp
// The 256 palette entries as 0xRRGGBB.
const std::array<std::uint32_t, 256>& Palette();
std::uint32_t ToRgb(Color color);  // a pixel of the current mode as 0xRRGGBB

// A true-colour pixel, 0xBBGGRR, as 0xRRGGBB.
constexpr std::uint32_t TrueColorToRgb(Color color) {
  return (color & 0xFFu) << 16 | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}
// Writes page `page` as 0xAARRGGBB (alpha 255) pixels, width * height of them.
void PageToArgb(int page, std::uint32_t* out);

// ---- text.cpp
constexpr int kFaceCount = 2;
constexpr int kMonoFace = 0;  // fixed pitch
constexpr int kSansFace = 1;  // proportional
constexpr int kPixelsPerTextSize = 8;  // size n is 8 * n pixels high
constexpr int kMaxTextSize = 10;
constexpr int kGlyphCount = 256;  // text is Latin-1: one byte, one glyph
// Font 0 asks for the fixed-pitch face, every other number the sans face.
int RequestedFace(int font);
int ClampedTextSize();  // device.textSize held to 1..kMaxTextSize
int TextBoxHeight();    // kPixelsPerTextSize * ClampedTextSize()

// ---- keyboard.cpp
void ClearKeyQueue();
// Appends one key (one byte, or 0 and a code for an extended key), dropping
// the oldest whole keys while it does not fit; an extended key whose 0 the
// reader has already taken keeps its code.
void QueueKey(unsigned char code, bool extended);
bool KeyQueueEmpty();
unsigned char TakeKeyByte();
// Key state of the headless mode and the window, by virtual-key code.
void ClearHeldKeys();
void SetHeldKey(int virtualKey, bool down);
bool HeldKey(int virtualKey);

// ---- screen.cpp
struct MouseState {
  int x = 0;
  int y = 0;
  int buttons = 0;
};
extern MouseState mouse;
// Records the pointer at (windowX, windowY) of a window of the given size
// showing the drawing area letterboxed, with the mouse button and modifier
// bits of graphics.h.
void RecordPointer(int windowX, int windowY, int windowWidth, int windowHeight, int buttons);
int ProgramFrameRate();  // as set by SetFrameRate

// ---- random.cpp
void ResetRandom();  // the fixed start seed of a new run

// ---- headless.cpp
bool HeadlessEnabled();
void HeadlessFlip();  // calls the test's hook from SetVisualPage
void HeadlessKeyQuery(int virtualKey);  // calls the test's hook from GetAsyncKeyState

}  // namespace gfx
