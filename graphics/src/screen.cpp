// Opening and closing the drawing area, page flips and their pace, and the
// mouse state; the window itself is the backend's (backend.h).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "backend.h"
#include "device.h"
#include "window_math.h"

namespace gfx {

// Written by RecordPointer in drawing-area pixels; GetMouseX, GetMouseY and GetMouseButtonState
// read it only after PumpEvents, and InitGraph zeroes it.
MouseState mouse;

namespace {

constexpr int kDefaultFrameRate = 60;

// The pace a flip is held to: GRAPHICS_FPS, when valid, overrides whatever SetFrameRate chose; the
// schedule is reset when the program's rate changes or a window opens.
struct Pacing {
  int programRate = kDefaultFrameRate;  // SetFrameRate
  bool environmentSet = false;          // GRAPHICS_FPS, when set, wins
  int environmentRate = 0;
  FlipSchedule schedule;
};

Pacing pacing;

void ReadFrameRateSetting() {
  // Cleared first so a value read by an earlier InitGraph does not linger once the variable is
  // removed or becomes invalid.
  pacing.environmentSet = false;
  const char* text = std::getenv("GRAPHICS_FPS");
  int rate = 0;
  switch (ParseFrameRateSetting(text, rate)) {
    case FrameRateSetting::kValid:
      pacing.environmentSet = true;
      pacing.environmentRate = rate;
      break;
    case FrameRateSetting::kInvalid:
      // An invalid value leaves environmentSet false, so the program's own rate applies.
      std::fprintf(stderr,
                   "graphics: GRAPHICS_FPS=\"%s\" is not a whole number >= 0; using the "
                   "default pace\n",
                   text);
      break;
    case FrameRateSetting::kUnset:
      break;
  }
}

int EffectiveFrameRate() {
  return pacing.environmentSet ? pacing.environmentRate : pacing.programRate;
}

// Waits until the schedule allows the next flip to return; unpaced flips
// return at once.
void PaceFlip() {
  const int rate = EffectiveFrameRate();
  const FlipClock::time_point now = FlipClock::now();
  // A rate of zero or less is unpaced: no period is computed and the schedule is not advanced.
  if (rate <= 0) {
    WaitUntil(now);
    return;
  }
  // For example, 60 flips per second gives 1/60 s, about 16.67 ms, converted to the clock's ticks.
  const auto period =
      std::chrono::duration_cast<FlipClock::duration>(std::chrono::duration<double>(1.0 / rate));
  WaitUntil(ScheduleFlip(pacing.schedule, now, period));
}

}  // namespace

int ProgramFrameRate() {
  return pacing.programRate;
}

void RecordPointer(int windowX, int windowY, int windowWidth, int windowHeight, int buttons) {
  // The same letterbox the picture is drawn with, so a click lands on the page pixel shown under
  // it.
  const ScreenRect fit = LetterboxRect(device.width, device.height, windowWidth, windowHeight);
  const PixelPoint pixel = WindowToDrawingArea(fit, device.width, device.height, windowX, windowY);
  mouse = MouseState{pixel.x, pixel.y, buttons};
}

}  // namespace gfx

void InitGraph(int driver, int mode, const char* caption) {
  constexpr int kWidth640 = 640, kHeight480 = 480;
  constexpr int kWidth800 = 800, kHeight600 = 600;
  const bool large = mode == kMode800x600;
  const int width = large ? kWidth800 : kWidth640;
  const int height = large ? kHeight600 : kHeight480;

  // Reopening replaces any open window rather than adding a second one.
  if (gfx::WindowOpen()) gfx::CloseWindow();
  gfx::ResetPages(width, height, driver == kTrueColorDriver);
  gfx::ClearKeyQueue();
  gfx::ClearHeldKeys();
  gfx::mouse = gfx::MouseState{};
  gfx::StartGlyphs();
  // Headless runs skip the pace setting and the window; the device is marked open either way.
  if (!gfx::HeadlessEnabled()) {
    gfx::ReadFrameRateSetting();
    gfx::pacing.schedule = gfx::FlipSchedule{};
    gfx::OpenWindow(caption);
  }
  gfx::device.open = true;
}

void CloseGraph() {
  if (gfx::WindowOpen()) gfx::CloseWindow();
  gfx::StopGlyphs();
  gfx::device.open = false;
}

int GetMaxX() {
  return gfx::device.width - 1;
}
int GetMaxY() {
  return gfx::device.height - 1;
}

void SetVisualPage(int page) {
  if (page < 0 || page >= gfx::kPageCount) return;
  gfx::device.visualPage = page;
  if (gfx::HeadlessEnabled()) {
    gfx::HeadlessFlip();
    return;
  }
  if (!gfx::WindowOpen()) return;
  // The page is shown first, then pending events are handled, and only then does the flip wait for
  // its slot.
  gfx::ShowVisualPage();
  gfx::PumpEvents();
  gfx::PaceFlip();
}

void SetFrameRate(int flipsPerSecond) {
  // Negative rates become 0, meaning unpaced; the fresh schedule starts the new period from the
  // next flip.
  gfx::pacing.programRate = std::max(0, flipsPerSecond);
  gfx::pacing.schedule = gfx::FlipSchedule{};
}

int GetMouseX() {
  gfx::PumpEvents();
  return gfx::mouse.x;
}

int GetMouseY() {
  gfx::PumpEvents();
  return gfx::mouse.y;
}

int GetMouseButtonState() {
  gfx::PumpEvents();
  return gfx::mouse.buttons;
}
