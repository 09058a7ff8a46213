// One X error that must not end the program.
#pragma once

namespace gfx {

// SDL wakes a thread waiting for events by sending a message to the window
// over a second connection to the X server. The server may take that
// message only after CloseGraph has destroyed the window, and the BadWindow
// error it then reports would go to Xlib's default handler, which ends the
// program with status 1. Installs, once and before SDL starts, a handler
// that drops exactly that error (BadWindow on SendEvent; the layer sends no
// event of its own) and passes every other error on to the handler before
// it. Does nothing without X11.
void IgnoreLateWakeupErrors();

}  // namespace gfx
