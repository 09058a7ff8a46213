// The web window: the page's canvas shows the visual page, scaled by the
// layer itself (scaled_page.h) with its aspect kept and sharp pixels; the
// page's key and mouse events reach the key queue, the key state and the
// mouse through the functions exported below (web_canvas.js calls them).
// Waits sleep through Asyncify, so the programs' blocking frame loops let
// the page paint and take input.

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "backend.h"
#include "device.h"
#include "scaled_page.h"
#include "web_key_translation.h"
#include "window_math.h"

extern "C" {
// web_canvas.js
void gfx_canvas_open(int areaWidth, int areaHeight, const char* caption);
void gfx_canvas_close();
void gfx_canvas_show(const std::uint32_t* rgba, int width, int height);
void gfx_canvas_woke();
int gfx_canvas_width();
int gfx_canvas_height();
}

namespace gfx {
namespace {

// A program that polls the keys or the mouse again and again between two
// flips (waiting for a key to come up, say) gets the page's events by
// sleeping a moment after this many polls.
constexpr int kPollsBeforeYield = 256;
constexpr int kYieldMs = 1;
// ReadKey on an empty queue looks again this often.
constexpr int kInputPollMs = 4;
// The longest wait for a flip: a whole period at one flip per second.
constexpr int kMaxWaitMs = 1000;

constexpr std::size_t kKeyTextSize = 32;

enum ModifierBits { kShiftBit = 1, kCtrlBit = 2, kAltBit = 4, kMetaBit = 8 };

// The canvas's pixels as it takes them: bytes red, green, blue, alpha.
constexpr int kBytesPerPixel = 4;
constexpr PixelFormat kCanvasFormat{kBytesPerPixel, 0, 8, 16, 0, 0, 0, 0xFF000000u};

struct WebWindow {
  bool open = false;
  int canvasWidth = 0;
  int canvasHeight = 0;
  // The whole canvas, picture and borders; resized with the canvas only.
  std::vector<std::uint32_t> canvas;
  PageScaler scaler;
  int pollsSinceYield = 0;
};

WebWindow web;

// KeyboardEvent.key and .code of the event being handed over, as UTF-8.
struct KeyText {
  std::array<char, kKeyTextSize> key{};
  std::array<char, kKeyTextSize> code{};
};

KeyText keyText;

void FitCanvas(int width, int height) {
  web.canvasWidth = std::max(1, width);
  web.canvasHeight = std::max(1, height);
  web.canvas.assign(static_cast<std::size_t>(web.canvasWidth) * web.canvasHeight, 0);
}

void Yield(int milliseconds) {
  web.pollsSinceYield = 0;
  emscripten_sleep(static_cast<unsigned>(milliseconds));
}

}  // namespace

void OpenWindow(const char* caption) {
  gfx_canvas_open(device.width, device.height, caption != nullptr ? caption : "");
  if (gfx_canvas_width() <= 0 || gfx_canvas_height() <= 0) {
    std::fputs("graphics: cannot open the window: the page has no canvas to draw in\n", stderr);
    std::exit(1);
  }
  FitCanvas(gfx_canvas_width(), gfx_canvas_height());
  PrepareScaler(web.scaler, kCanvasFormat);
  web.open = true;
  ShowVisualPage();
}

void CloseWindow() {
  gfx_canvas_close();
  web.open = false;
}

bool WindowOpen() {
  return web.open;
}

// Shows the visual page as it stands; a resize shows it again.
void ShowVisualPage() {
  const PageView page = ViewOfPage(device.visualPage);
  const PixelBuffer target{web.canvas.data(), web.canvasWidth * kBytesPerPixel, web.canvasWidth,
                           web.canvasHeight};
  DrawScaledPage(web.scaler, page, target);
  gfx_canvas_show(web.canvas.data(), web.canvasWidth, web.canvasHeight);
}

void PumpEvents() {
  if (!web.open) return;
  if (++web.pollsSinceYield >= kPollsBeforeYield) Yield(kYieldMs);
}

void WaitForInput(int milliseconds) {
  for (int waited = 0; waited < milliseconds && KeyQueueEmpty(); waited += kInputPollMs) {
    Yield(kInputPollMs);
  }
}

void WaitUntil(FlipClock::time_point wakeUp) {
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(wakeUp - FlipClock::now());
  // Even a flip that is due at once lets the page paint and take input.
  Yield(static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, kMaxWaitMs)));
  gfx_canvas_woke();
}

bool WindowKeyDown(int virtualKey) {
  return HeldKey(virtualKey);
}

}  // namespace gfx

// ----------------------------------------------- called by web_canvas.js --

extern "C" {

// Where the page writes the next key event's KeyboardEvent.key (which 0) and
// .code (which 1) as UTF-8, each at most 31 bytes.
EMSCRIPTEN_KEEPALIVE char* gfx_web_key_text(int which) {
  return which == 0 ? gfx::keyText.key.data() : gfx::keyText.code.data();
}

// The key event whose key and code were just written to gfx_web_key_text():
// queues its bytes and sets its key state. Returns 1 when the page should
// keep the browser from acting on the key.
EMSCRIPTEN_KEEPALIVE int gfx_web_key(int down, int modifiers) {
  gfx::keyText.key.back() = '\0';
  gfx::keyText.code.back() = '\0';
  gfx::BrowserKeyEvent event;
  event.key = gfx::keyText.key.data();
  event.code = gfx::keyText.code.data();
  event.shift = (modifiers & gfx::kShiftBit) != 0;
  event.ctrl = (modifiers & gfx::kCtrlBit) != 0;
  event.alt = (modifiers & gfx::kAltBit) != 0;
  event.meta = (modifiers & gfx::kMetaBit) != 0;
  const gfx::BrowserKeyResult result = gfx::TranslateBrowserKey(event, down != 0);
  if (!gfx::web.open) return 0;
  if (result.bytes.count > 0) gfx::QueueKey(result.bytes.code, result.bytes.extended);
  if (result.virtualKey != 0) gfx::SetHeldKey(result.virtualKey, down != 0);
  return result.swallow ? 1 : 0;
}

// The page lost the focus: it hears no key come up, so none stays held.
EMSCRIPTEN_KEEPALIVE void gfx_web_blur() {
  gfx::ClearHeldKeys();
}

// A mouse event at canvas pixel (x, y), with the button bits of the event
// (left 1, right 2, middle 4) and the modifier bits.
EMSCRIPTEN_KEEPALIVE void gfx_web_mouse(int x, int y, int buttons, int modifiers) {
  if (!gfx::web.open) return;
  int state = buttons & (kMouseLeft | kMouseRight | kMouseMiddle);
  if ((modifiers & gfx::kShiftBit) != 0) state |= kMouseShift;
  if ((modifiers & gfx::kCtrlBit) != 0) state |= kMouseCtrl;
  gfx::RecordPointer(x, y, gfx::web.canvasWidth, gfx::web.canvasHeight, state);
}

// The canvas now has this many pixels: the picture is fitted again.
EMSCRIPTEN_KEEPALIVE void gfx_web_resize(int width, int height) {
  if (!gfx::web.open) return;
  gfx::FitCanvas(width, height);
  gfx::ShowVisualPage();
}

}  // extern "C"
