// The SDL window: opening and closing it, showing the visual page (through
// present.cpp), pacing page flips, and turning window events into key-queue
// bytes and mouse state.

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "device.h"
#include "key_translation.h"
#include "present.h"
#include "window_math.h"
#include "x11_errors.h"

namespace gfx {

MouseState mouse;

namespace {

constexpr int kDefaultFrameRate = 60;
constexpr int kCloseButtonCode = 107;
constexpr int kMaxFrameRateDigits = 9;  // keeps the parsed value inside int

struct WindowState {
  SDL_Window* window = nullptr;
  int windowWidth = 0;
  int windowHeight = 0;
  // Modifier keys as of the last key event, for the mouse's Shift/Ctrl bits.
  Uint16 modifiers = 0;
  // Mouse buttons held as of the last mouse event.
  int buttons = 0;
  // Whether the pointer of the X event being handled lies inside the window.
  // SDL clamps the positions of a drag that left the window to its edge, so
  // the raw X events tell inside from outside.
  bool pointerInside = true;
};

WindowState windowState;

struct Pacing {
  int programRate = kDefaultFrameRate;  // SetFrameRate
  bool environmentSet = false;          // GRAPHICS_FPS, when set, wins
  int environmentRate = 0;
  FlipSchedule schedule;
};

Pacing pacing;

bool WindowOpen() {
  return windowState.window != nullptr;
}

[[noreturn]] void FailToOpen(const char* reason) {
  std::fprintf(stderr, "graphics: cannot open the window: %s\n", reason);
  SDL_Quit();
  std::exit(1);
}

void ReadFrameRateSetting() {
  pacing.environmentSet = false;
  const char* text = std::getenv("GRAPHICS_FPS");
  int rate = 0;
  switch (ParseFrameRateSetting(text, rate)) {
    case FrameRateSetting::kValid:
      pacing.environmentSet = true;
      pacing.environmentRate = rate;
      break;
    case FrameRateSetting::kInvalid:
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

// Sleeps until the schedule allows the next flip to return.
void PaceFlip() {
  const int rate = EffectiveFrameRate();
  if (rate <= 0) return;
  const auto period =
      std::chrono::duration_cast<FlipClock::duration>(std::chrono::duration<double>(1.0 / rate));
  const FlipClock::time_point wakeUp = ScheduleFlip(pacing.schedule, FlipClock::now(), period);
  std::this_thread::sleep_until(wakeUp);
}

// Shows the visual page as it stands; repaints after an expose or a resize
// read it again, as the window shows whatever the visual page holds.
void ShowVisualPage() {
  PresentPage(device.visualPage);
}

int ButtonBit(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return kMouseLeft;
    case SDL_BUTTON_RIGHT:
      return kMouseRight;
    case SDL_BUTTON_MIDDLE:
      return kMouseMiddle;
    default:
      return 0;
  }
}

int ButtonsFromMask(Uint32 mask) {
  int buttons = 0;
  if ((mask & SDL_BUTTON_LMASK) != 0) buttons |= kMouseLeft;
  if ((mask & SDL_BUTTON_RMASK) != 0) buttons |= kMouseRight;
  if ((mask & SDL_BUTTON_MMASK) != 0) buttons |= kMouseMiddle;
  return buttons;
}

// Notes where the pointer of a raw X pointer event is; the SDL mouse events
// made from it follow it in the queue.
void NoteRawPointerEvent(const SDL_SysWMmsg& message) {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (message.subsystem != SDL_SYSWM_X11) return;
  const XEvent& raw = message.msg.x11.event;
  int x = 0;
  int y = 0;
  switch (raw.type) {
    case MotionNotify:
      x = raw.xmotion.x, y = raw.xmotion.y;
      break;
    case ButtonPress:
    case ButtonRelease:
      x = raw.xbutton.x, y = raw.xbutton.y;
      break;
    case EnterNotify:
    case LeaveNotify:
      x = raw.xcrossing.x, y = raw.xcrossing.y;
      break;
    default:
      return;
  }
  windowState.pointerInside =
      x >= 0 && y >= 0 && x < windowState.windowWidth && y < windowState.windowHeight;
#else
  static_cast<void>(message);
#endif
}

bool PointerOutside(Uint32 windowId, int x, int y) {
  return windowId == 0 || !windowState.pointerInside || x < 0 || y < 0 ||
         x >= windowState.windowWidth || y >= windowState.windowHeight;
}

// Records a mouse event at window position (x, y). Events outside the window
// are dropped so the last position inside stays.
void RecordMouse(Uint32 windowId, int x, int y) {
  if (PointerOutside(windowId, x, y)) return;
  const ScreenRect fit =
      LetterboxRect(device.width, device.height, windowState.windowWidth, windowState.windowHeight);
  const PixelPoint pixel = WindowToDrawingArea(fit, device.width, device.height, x, y);
  int buttons = windowState.buttons;
  if ((windowState.modifiers & KMOD_SHIFT) != 0) buttons |= kMouseShift;
  if ((windowState.modifiers & KMOD_CTRL) != 0) buttons |= kMouseCtrl;
  mouse = MouseState{pixel.x, pixel.y, buttons};
}

// Handles one window event; returns true when the window needs repainting.
bool HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      QueueKey(kCloseButtonCode, true);
      return false;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      windowState.windowWidth = event.data1;
      windowState.windowHeight = event.data2;
      return true;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
      return true;
    default:
      return false;
  }
}

void QueueTranslatedKey(const SDL_Event& event) {
  const KeyBytes bytes = TranslateKeyEvent(event);
  if (bytes.count > 0) QueueKey(bytes.code, bytes.extended);
}

void CloseWindow() {
  ClosePresent();
  if (windowState.window != nullptr) SDL_DestroyWindow(windowState.window);
  SDL_Quit();
  windowState = WindowState{};
}

bool EnvironmentSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0';
}

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// SDL's video drivers that draw nowhere a person can see.
constexpr const char* kInvisibleDrivers[] = {"dummy", "evdev", "offscreen"};

// Whether the socket of the Wayland server named by WAYLAND_DISPLAY exists;
// if not, `why` says what is missing. Looking first keeps the Wayland
// library from printing its own complaint when there is no server.
bool WaylandSocketExists(std::string& why) {
  const std::string name = EnvironmentValue("WAYLAND_DISPLAY");
  std::string path;
  if (name[0] == '/') {
    path = name;
  } else if (EnvironmentSet("XDG_RUNTIME_DIR")) {
    path = EnvironmentValue("XDG_RUNTIME_DIR") + "/" + name;
  } else {
    why = "XDG_RUNTIME_DIR is not set";
    return false;
  }
  struct stat status {};
  if (stat(path.c_str(), &status) == 0 && S_ISSOCK(status.st_mode)) return true;
  why = "no socket at " + path;
  return false;
}

// Only drivers that show a window on a desktop: without one SDL would fall
// back to an invisible off-screen window. SDL_VIDEODRIVER still overrides.
// Returns the settings that name the display, for messages.
std::string ChooseVideoDrivers() {
  if (EnvironmentSet("SDL_VIDEODRIVER")) {
    return "SDL_VIDEODRIVER=" + EnvironmentValue("SDL_VIDEODRIVER");
  }
  const std::string x11Setting = "DISPLAY=" + EnvironmentValue("DISPLAY");
  const std::string waylandSetting = "WAYLAND_DISPLAY=" + EnvironmentValue("WAYLAND_DISPLAY");
  const bool x11 = EnvironmentSet("DISPLAY");
  std::string waylandMissing;
  const bool wayland = EnvironmentSet("WAYLAND_DISPLAY") && WaylandSocketExists(waylandMissing);
  if (!x11 && !wayland) {
    if (!EnvironmentSet("WAYLAND_DISPLAY")) FailToOpen("no display (DISPLAY is not set)");
    FailToOpen(("no Wayland server at " + waylandSetting + " (" + waylandMissing + ")").c_str());
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, x11 && wayland ? "x11,wayland" : x11 ? "x11" : "wayland");
  if (x11 && wayland) return x11Setting + ", " + waylandSetting;
  return x11 ? x11Setting : waylandSetting;
}

void StartVideo() {
  const std::string tried = ChooseVideoDrivers();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    FailToOpen((std::string(SDL_GetError()) + " (" + tried + ")").c_str());
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  for (const char* invisible : kInvisibleDrivers) {
    if (driver != nullptr && std::strcmp(driver, invisible) == 0) {
      FailToOpen(
          ("the video driver " + std::string(driver) + " shows no window (" + tried + ")").c_str());
    }
  }
}

void OpenWindow(const char* caption) {
  // Leave SIGINT and SIGTERM to their default action: the program ends at
  // once instead of getting a quit event it would ignore.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
  PreparePresent();
  IgnoreLateWakeupErrors();
  StartVideo();

  windowState.window = SDL_CreateWindow(caption != nullptr ? caption : "", SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, device.width, device.height,
                                        SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
  if (windowState.window == nullptr) FailToOpen(SDL_GetError());
  if (!OpenPresent(windowState.window)) FailToOpen(SDL_GetError());

  SDL_GetWindowSize(windowState.window, &windowState.windowWidth, &windowState.windowHeight);
  windowState.modifiers = static_cast<Uint16>(SDL_GetModState());
  SDL_StartTextInput();
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  ShowVisualPage();
}

}  // namespace

// ------------------------------------------------------------ arithmetic --

ScreenRect LetterboxRect(int areaWidth, int areaHeight, int windowWidth, int windowHeight) {
  if (areaWidth <= 0 || areaHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) {
    return ScreenRect{};
  }
  // Compare the aspects by cross-multiplying to stay in whole numbers.
  const std::int64_t widthLimited = std::int64_t{windowWidth} * areaHeight;
  const std::int64_t heightLimited = std::int64_t{windowHeight} * areaWidth;
  if (widthLimited <= heightLimited) {
    const int height =
        std::max(1, static_cast<int>(std::int64_t{areaHeight} * windowWidth / areaWidth));
    return ScreenRect{0, (windowHeight - height) / 2, windowWidth, height};
  }
  const int width =
      std::max(1, static_cast<int>(std::int64_t{areaWidth} * windowHeight / areaHeight));
  return ScreenRect{(windowWidth - width) / 2, 0, width, windowHeight};
}

int WindowToAreaAxis(int offset, int pictureSize, int areaSize) {
  if (offset < 0 || pictureSize <= 0) return 0;
  const std::int64_t pixel =
      (2 * std::int64_t{offset} + 1) * areaSize / (2 * std::int64_t{pictureSize});
  return static_cast<int>(std::min<std::int64_t>(pixel, areaSize - 1));
}

PixelPoint WindowToDrawingArea(const ScreenRect& picture, int areaWidth, int areaHeight,
                               int windowX, int windowY) {
  return PixelPoint{WindowToAreaAxis(windowX - picture.x, picture.width, areaWidth),
                    WindowToAreaAxis(windowY - picture.y, picture.height, areaHeight)};
}

FlipClock::time_point ScheduleFlip(FlipSchedule& schedule, FlipClock::time_point now,
                                   FlipClock::duration period) {
  if (!schedule.started || now - schedule.deadline > period) {
    schedule.started = true;
    schedule.deadline = now + period;
    return now;
  }
  const FlipClock::time_point wakeUp = std::max(now, schedule.deadline);
  schedule.deadline += period;
  return wakeUp;
}

FrameRateSetting ParseFrameRateSetting(const char* text, int& flipsPerSecond) {
  if (text == nullptr || text[0] == '\0') return FrameRateSetting::kUnset;
  int value = 0;
  int digits = 0;
  for (const char* cursor = text; *cursor != '\0'; ++cursor) {
    if (*cursor < '0' || *cursor > '9' || ++digits > kMaxFrameRateDigits) {
      return FrameRateSetting::kInvalid;
    }
    value = value * 10 + (*cursor - '0');
  }
  flipsPerSecond = value;
  return FrameRateSetting::kValid;
}

// ---------------------------------------------------------------- events --

void PumpEvents() {
  if (!WindowOpen()) return;
  bool repaint = false;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    switch (event.type) {
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        windowState.modifiers = event.key.keysym.mod;
        QueueTranslatedKey(event);
        break;
      case SDL_TEXTINPUT:
        QueueTranslatedKey(event);
        break;
      case SDL_MOUSEMOTION:
        windowState.buttons = ButtonsFromMask(event.motion.state);
        RecordMouse(event.motion.windowID, event.motion.x, event.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
        windowState.buttons |= ButtonBit(event.button.button);
        RecordMouse(event.button.windowID, event.button.x, event.button.y);
        break;
      case SDL_MOUSEBUTTONUP:
        windowState.buttons &= ~ButtonBit(event.button.button);
        RecordMouse(event.button.windowID, event.button.x, event.button.y);
        break;
      case SDL_MOUSEWHEEL:
        RecordMouse(event.wheel.windowID, event.wheel.mouseX, event.wheel.mouseY);
        break;
      case SDL_WINDOWEVENT:
        repaint = HandleWindowEvent(event.window) || repaint;
        break;
      case SDL_SYSWMEVENT:
        NoteRawPointerEvent(*event.syswm.msg);
        break;
      case SDL_RENDER_TARGETS_RESET:
        repaint = true;
        break;
      default:
        break;  // SDL_QUIT included: only the program decides when to end
    }
  }
  if (repaint) ShowVisualPage();
}

int ProgramFrameRate() {
  return pacing.programRate;
}

}  // namespace gfx

// ---------------------------------------------------------------- window --

void InitGraph(int driver, int mode, const char* caption) {
  constexpr int kWidth640 = 640, kHeight480 = 480;
  constexpr int kWidth800 = 800, kHeight600 = 600;
  const bool large = mode == kMode800x600;
  const int width = large ? kWidth800 : kWidth640;
  const int height = large ? kHeight600 : kHeight480;

  if (gfx::WindowOpen()) gfx::CloseWindow();
  gfx::ResetPages(width, height, driver == kTrueColorDriver);
  gfx::ClearKeyQueue();
  gfx::ClearHeldKeys();
  gfx::mouse = gfx::MouseState{};
  gfx::LoadFonts();
  if (!gfx::HeadlessEnabled()) {
    gfx::ReadFrameRateSetting();
    gfx::pacing.schedule = gfx::FlipSchedule{};
    gfx::OpenWindow(caption);
  }
  gfx::device.open = true;
}

void CloseGraph() {
  if (gfx::WindowOpen()) gfx::CloseWindow();
  gfx::FreeFonts();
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
  gfx::ShowVisualPage();
  gfx::PumpEvents();
  gfx::PaceFlip();
}

void SetFrameRate(int flipsPerSecond) {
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
