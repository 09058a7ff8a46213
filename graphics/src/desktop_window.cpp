// The desktop window: an SDL window showing the visual page (through
// present.cpp), its events turned into key-queue bytes and mouse state, and
// the waits.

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

#include "backend.h"
#include "device.h"
#include "key_translation.h"
#include "present.h"
#include "window_math.h"
#include "x11_errors.h"

namespace gfx {
namespace {

constexpr int kCloseButtonCode = 107;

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

[[noreturn]] void FailToOpen(const char* reason) {
  std::fprintf(stderr, "graphics: cannot open the window: %s\n", reason);
  SDL_Quit();
  std::exit(1);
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
  int buttons = windowState.buttons;
  if ((windowState.modifiers & KMOD_SHIFT) != 0) buttons |= kMouseShift;
  if ((windowState.modifiers & KMOD_CTRL) != 0) buttons |= kMouseCtrl;
  RecordPointer(x, y, windowState.windowWidth, windowState.windowHeight, buttons);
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

void OpenSdlWindow(const char* caption) {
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
}

}  // namespace

void OpenWindow(const char* caption) {
  OpenSdlWindow(caption);
  ShowVisualPage();
}

void CloseWindow() {
  ClosePresent();
  if (windowState.window != nullptr) SDL_DestroyWindow(windowState.window);
  SDL_Quit();
  windowState = WindowState{};
}

bool WindowOpen() {
  return windowState.window != nullptr;
}

// Shows the visual page as it stands; repaints after an expose or a resize
// read it again, as the window shows whatever the visual page holds.
void ShowVisualPage() {
  PresentPage(device.visualPage);
}

void WaitForInput(int milliseconds) {
  SDL_WaitEventTimeout(nullptr, milliseconds);
}

void WaitUntil(FlipClock::time_point wakeUp) {
  std::this_thread::sleep_until(wakeUp);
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

}  // namespace gfx
