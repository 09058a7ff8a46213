// Turns one SDL keyboard event into the bytes it puts into the key queue.
// Kept apart from the event loop so it can be checked without a window.
#pragma once

#include <SDL2/SDL_events.h>

#include "key_bytes.h"

namespace gfx {

// Printable characters come from SDL_TEXTINPUT (layout and Shift applied,
// Latin-1 only); Enter, Esc, Backspace, Tab, Ctrl+letter and the extended
// keys come from SDL_KEYDOWN. Every other event queues nothing.
KeyBytes TranslateKeyEvent(const SDL_Event& event);

}  // namespace gfx
