// What a window backend gives the shared core of the layer. A program links
// exactly one backend, chosen by the build: the desktop one (desktop_*.cpp:
// an SDL2 window, glyphs from SDL2_ttf and fontconfig) or the web one
// (web_*.cpp: a page's canvas, glyphs from a generated table).
#pragma once

#include <cstdint>

#include "window_math.h"

namespace gfx {

// ---- the window
// Opens the window for the drawing area in `device`; on failure prints one
// line naming the reason on stderr and exits with status 1.
void OpenWindow(const char* caption);
void CloseWindow();
bool WindowOpen();
// Shows the visual page, scaled into the window by LetterboxRect.
void ShowVisualPage();
// Handles pending window events: fills the key queue and the key state,
// records the mouse through RecordPointer.
void PumpEvents();
// Waits up to `milliseconds` for input to arrive (ReadKey on an empty queue).
void WaitForInput(int milliseconds);
// Returns at `wakeUp` or at once if it has passed; the web backend lets the
// page paint and take input even then.
void WaitUntil(FlipClock::time_point wakeUp);
// Whether the key with this virtual-key code is down now.
bool WindowKeyDown(int virtualKey);

// ---- glyphs
// One glyph of the current face, size and colour mode.
struct GlyphView {
  int advance = 0;
  int originX = 0;  // columns the mask reaches left of the pen position
  int width = 0;
  int height = 0;
  const std::uint8_t* coverage = nullptr;  // width * height values 0..255, row by row
};

struct GlyphFace;  // a face at one size, as the backend keeps it

// At InitGraph: finds the faces; warns once on stderr when there are none.
void StartGlyphs();
// At CloseGraph.
void StopGlyphs();
// The face for device.font at device.textSize (clamped to 1..kMaxTextSize)
// in the colour mode of the device: hard-edged glyphs in palette windows,
// anti-aliased ones in true colour. Null when there is none.
GlyphFace* CurrentFace();
int LineHeight(const GlyphFace& face);
GlyphView GlyphOf(GlyphFace& face, unsigned char byte);

}  // namespace gfx
