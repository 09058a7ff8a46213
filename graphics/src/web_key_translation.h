// Turns one browser keyboard event (the page's keydown and keyup) into the
// bytes it queues and the key state it changes. Kept apart from the page's
// event handling so that it can be checked natively.
#pragma once

#include "key_bytes.h"

namespace gfx {

// The fields of a browser KeyboardEvent that matter here.
struct BrowserKeyEvent {
  const char* key = "";   // KeyboardEvent.key: "a", "A", "ArrowUp", "Shift", ...
  const char* code = "";  // KeyboardEvent.code: "KeyA", "ArrowUp", "ShiftLeft", ...
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
};

struct BrowserKeyResult {
  KeyBytes bytes;          // what a keydown queues (a keyup queues nothing)
  int virtualKey = 0;      // the GetAsyncKeyState code it holds or releases; 0: none
  bool swallow = false;    // the page keeps the browser from acting on it
};

// Arrows, Home, End, PgUp, PgDn, Ins, Del and F1..F12 queue their extended
// codes; Enter, Esc, Backspace and Tab their control codes; a character key
// its character with Shift (and the layout) applied; Ctrl+letter 1..26;
// modifiers alone nothing. The page swallows what the toys use, but leaves
// the browser its F-keys and its Ctrl and Meta shortcuts.
BrowserKeyResult TranslateBrowserKey(const BrowserKeyEvent& event, bool keyDown);

}  // namespace gfx
