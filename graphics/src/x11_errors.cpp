// The X error handler that drops SDL's late wakeup messages.

#include "x11_errors.h"

#include <SDL2/SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xproto.h>
#endif

namespace gfx {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

XErrorHandler previousHandler = nullptr;
bool installed = false;

// Returning 0 drops this one error; any other goes to the handler that was installed before, which
// may be Xlib's default.
int DropLateWakeup(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
  return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

}  // namespace

void IgnoreLateWakeupErrors() {
  // A second install would set previousHandler to DropLateWakeup itself, so every other error
  // would be passed round in a loop.
  if (installed) return;
  installed = true;
  previousHandler = XSetErrorHandler(DropLateWakeup);
}

#else

void IgnoreLateWakeupErrors() {}

#endif

}  // namespace gfx
