// Desktop keys: SDL keyboard events turned into key-queue bytes, and the key
// state read from SDL's keyboard state.

#include <SDL2/SDL.h>

#include <array>

#include "backend.h"
#include "graphics.h"
#include "key_translation.h"

namespace gfx {
namespace {

// ---------------------------------------------------------- translation --

struct ExtendedKey {
  SDL_Keycode key;
  unsigned char code;
};

// Keys that put two bytes in the queue. `code` is the second byte, which follows a 0.
constexpr std::array<ExtendedKey, 22> kExtendedKeys = {{
    {SDLK_UP, 72},   {SDLK_DOWN, 80},   {SDLK_LEFT, 75},     {SDLK_RIGHT, 77},  {SDLK_HOME, 71},
    {SDLK_END, 79},  {SDLK_PAGEUP, 73}, {SDLK_PAGEDOWN, 81}, {SDLK_INSERT, 82}, {SDLK_DELETE, 83},
    {SDLK_F1, 59},   {SDLK_F2, 60},     {SDLK_F3, 61},       {SDLK_F4, 62},     {SDLK_F5, 63},
    {SDLK_F6, 64},   {SDLK_F7, 65},     {SDLK_F8, 66},       {SDLK_F9, 67},     {SDLK_F10, 68},
    {SDLK_F11, 133}, {SDLK_F12, 134},
}};

// Keypad keys act as the editing and cursor keys while Num Lock is off
// (with Num Lock on they type digits through text input).
constexpr std::array<ExtendedKey, 10> kKeypadKeys = {{
    {SDLK_KP_8, 72},
    {SDLK_KP_2, 80},
    {SDLK_KP_4, 75},
    {SDLK_KP_6, 77},
    {SDLK_KP_7, 71},
    {SDLK_KP_1, 79},
    {SDLK_KP_9, 73},
    {SDLK_KP_3, 81},
    {SDLK_KP_0, 82},
    {SDLK_KP_PERIOD, 83},
}};

// One plain byte with no prefix, for control characters and text.
KeyBytes OneByte(unsigned char code) {
  return KeyBytes{1, false, code};
}
KeyBytes ExtendedBytes(unsigned char code) {
  return KeyBytes{2, true, code};
}

// Key-down events give only control bytes and extended keys. Printable characters arrive
// separately as text events, so a letter without Ctrl returns nothing here.
KeyBytes TranslateKeyDown(const SDL_Keysym& keysym) {
  const SDL_Keycode key = keysym.sym;
  const bool ctrl = (keysym.mod & KMOD_CTRL) != 0;
  const bool alt = (keysym.mod & KMOD_ALT) != 0;
  // Ctrl+letter gives its control code: Ctrl+C is 'c' - 'a' + 1 = 3. With Alt also held, the key
  // falls through to the cases below.
  if (ctrl && !alt && key >= SDLK_a && key <= SDLK_z) {
    return OneByte(static_cast<unsigned char>(key - SDLK_a + 1));
  }
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return OneByte(13);
    case SDLK_ESCAPE:
      return OneByte(27);
    case SDLK_BACKSPACE:
      return OneByte(8);
    case SDLK_TAB:
      return OneByte(9);
    default:
      break;
  }
  for (const ExtendedKey& extended : kExtendedKeys) {
    if (extended.key == key) return ExtendedBytes(extended.code);
  }
  // With Num Lock on, keypad keys fall through to the empty result, and their digits come from
  // text input instead.
  if ((keysym.mod & KMOD_NUM) == 0) {
    for (const ExtendedKey& keypad : kKeypadKeys) {
      if (keypad.key == key) return ExtendedBytes(keypad.code);
    }
  }
  // No bytes for this key.
  return KeyBytes{};
}

// The first character of the UTF-8 text if it is a printable Latin-1 one.
KeyBytes TranslateText(const char* text) {
  unsigned char character = 0;
  int length = 0;
  // Only one byte is returned, so any further characters in the same text event are dropped.
  if (!LeadingLatin1Character(text, character, length)) return KeyBytes{};
  return OneByte(character);
}

// ------------------------------------------------------------- key state --

struct VirtualKeyScancodes {
  int virtualKey;
  SDL_Scancode first;
  SDL_Scancode second;
};

// Each virtual key is down when either scancode is down. SDL_SCANCODE_UNKNOWN marks that there is
// no second one.
constexpr std::array<VirtualKeyScancodes, 18> kVirtualKeys = {{
    {VK_BACK, SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_UNKNOWN},
    {VK_TAB, SDL_SCANCODE_TAB, SDL_SCANCODE_UNKNOWN},
    {VK_RETURN, SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER},
    {VK_SHIFT, SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT},
    {VK_CONTROL, SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL},
    {VK_MENU, SDL_SCANCODE_LALT, SDL_SCANCODE_RALT},
    {VK_ESCAPE, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_UNKNOWN},
    {VK_SPACE, SDL_SCANCODE_SPACE, SDL_SCANCODE_UNKNOWN},
    {VK_PRIOR, SDL_SCANCODE_PAGEUP, SDL_SCANCODE_UNKNOWN},
    {VK_NEXT, SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_UNKNOWN},
    {VK_END, SDL_SCANCODE_END, SDL_SCANCODE_UNKNOWN},
    {VK_HOME, SDL_SCANCODE_HOME, SDL_SCANCODE_UNKNOWN},
    {VK_LEFT, SDL_SCANCODE_LEFT, SDL_SCANCODE_UNKNOWN},
    {VK_UP, SDL_SCANCODE_UP, SDL_SCANCODE_UNKNOWN},
    {VK_RIGHT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_UNKNOWN},
    {VK_DOWN, SDL_SCANCODE_DOWN, SDL_SCANCODE_UNKNOWN},
    {VK_INSERT, SDL_SCANCODE_INSERT, SDL_SCANCODE_UNKNOWN},
    {VK_DELETE, SDL_SCANCODE_DELETE, SDL_SCANCODE_UNKNOWN},
}};

bool ScancodeDown(const Uint8* state, SDL_Scancode scancode) {
  // The UNKNOWN check keeps the placeholder scancode from being read as a real key.
  return scancode != SDL_SCANCODE_UNKNOWN && state[scancode] != 0;
}

}  // namespace

// Letters and digits follow the keyboard layout: the key that types 'a' is
// virtual key 'A'.
bool WindowKeyDown(int virtualKey) {
  // SDL's array, indexed by scancode, reflects the events pumped so far.
  const Uint8* state = SDL_GetKeyboardState(nullptr);
  if (virtualKey >= 'A' && virtualKey <= 'Z') {
    // Keycode to scancode follows the current layout: 'C' becomes SDLK_a + 2 = SDLK_c, and then
    // whatever physical key types 'c'.
    return ScancodeDown(state, SDL_GetScancodeFromKey(SDLK_a + (virtualKey - 'A')));
  }
  if (virtualKey >= '0' && virtualKey <= '9') {
    return ScancodeDown(state, SDL_GetScancodeFromKey(SDLK_0 + (virtualKey - '0')));
  }
  if (virtualKey >= VK_F1 && virtualKey <= VK_F12) {
    // Relies on VK_F1..VK_F12 and SDL's F1..F12 scancodes both being contiguous: VK_F5 maps to
    // SDL_SCANCODE_F1 + 4.
    return ScancodeDown(state, static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (virtualKey - VK_F1)));
  }
  for (const VirtualKeyScancodes& entry : kVirtualKeys) {
    if (entry.virtualKey == virtualKey) {
      return ScancodeDown(state, entry.first) || ScancodeDown(state, entry.second);
    }
  }
  // Virtual keys outside the ranges and the table always read as up.
  return false;
}

KeyBytes TranslateKeyEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      return TranslateKeyDown(event.key.keysym);
    case SDL_TEXTINPUT:
      return TranslateText(event.text.text);
    // Key-up and all other events give no bytes, so releases queue nothing.
    default:
      return KeyBytes{};
  }
}

}  // namespace gfx
