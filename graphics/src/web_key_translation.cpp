// Browser key events to key-queue bytes and virtual-key codes.

#include "web_key_translation.h"

#include <array>
#include <cstring>

#include "graphics.h"

namespace gfx {
namespace {

constexpr unsigned char kEnterCode = 13;
constexpr unsigned char kEscapeCode = 27;
constexpr unsigned char kBackspaceCode = 8;
constexpr unsigned char kTabCode = 9;

// A key the browser names (KeyboardEvent.key), with what it queues and the
// virtual key it holds.
struct NamedKey {
  const char* name;
  bool extended;
  unsigned char code;
  int virtualKey;
};

// With Num Lock off the keypad's keys carry these names too, so they act as
// the cursor and editing keys, as on the desktop.
constexpr std::array<NamedKey, 26> kNamedKeys = {{
    {"ArrowUp", true, 72, VK_UP},         {"ArrowDown", true, 80, VK_DOWN},
    {"ArrowLeft", true, 75, VK_LEFT},     {"ArrowRight", true, 77, VK_RIGHT},
    {"Home", true, 71, VK_HOME},          {"End", true, 79, VK_END},
    {"PageUp", true, 73, VK_PRIOR},       {"PageDown", true, 81, VK_NEXT},
    {"Insert", true, 82, VK_INSERT},      {"Delete", true, 83, VK_DELETE},
    {"F1", true, 59, VK_F1},              {"F2", true, 60, VK_F1 + 1},
    {"F3", true, 61, VK_F1 + 2},          {"F4", true, 62, VK_F1 + 3},
    {"F5", true, 63, VK_F1 + 4},          {"F6", true, 64, VK_F1 + 5},
    {"F7", true, 65, VK_F1 + 6},          {"F8", true, 66, VK_F1 + 7},
    {"F9", true, 67, VK_F1 + 8},          {"F10", true, 68, VK_F1 + 9},
    {"F11", true, 133, VK_F1 + 10},       {"F12", true, 134, VK_F12},
    {"Enter", false, kEnterCode, VK_RETURN},
    {"Escape", false, kEscapeCode, VK_ESCAPE},
    {"Backspace", false, kBackspaceCode, VK_BACK},
    {"Tab", false, kTabCode, VK_TAB},
}};

// Keys held by their place on the keyboard (KeyboardEvent.code) whatever
// they type. The keypad's digits (Num Lock on) stand for no virtual key, as
// on the desktop; with Num Lock off they are named as the cursor keys above.
struct PlacedKey {
  const char* code;
  int virtualKey;
};

constexpr std::array<PlacedKey, 7> kPlacedKeys = {{
    {"ShiftLeft", VK_SHIFT},
    {"ShiftRight", VK_SHIFT},
    {"ControlLeft", VK_CONTROL},
    {"ControlRight", VK_CONTROL},
    {"AltLeft", VK_MENU},
    {"AltRight", VK_MENU},
    {"Space", VK_SPACE},
}};

bool Same(const char* a, const char* b) {
  return std::strcmp(a, b) == 0;
}

bool IsAsciiLetter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

unsigned char UpperCase(unsigned char c) {
  return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// The one character that `key` holds, if it is a printable Latin-1 one and
// nothing follows it ("Shift" or "Dead" are names, not characters).
bool SingleCharacter(const char* key, unsigned char& character) {
  int length = 0;
  return LeadingLatin1Character(key, character, length) && key[length] == '\0';
}

// "KeyA".."KeyZ" gives 'A'..'Z', "Digit0".."Digit9" gives '0'..'9'.
unsigned char LetterOrDigitFromCode(const char* code) {
  constexpr std::size_t kKeyPrefix = 3;    // "Key"
  constexpr std::size_t kDigitPrefix = 5;  // "Digit"
  if (std::strncmp(code, "Key", kKeyPrefix) == 0 && code[kKeyPrefix] >= 'A' &&
      code[kKeyPrefix] <= 'Z' && code[kKeyPrefix + 1] == '\0') {
    return static_cast<unsigned char>(code[kKeyPrefix]);
  }
  if (std::strncmp(code, "Digit", kDigitPrefix) == 0 && code[kDigitPrefix] >= '0' &&
      code[kDigitPrefix] <= '9' && code[kDigitPrefix + 1] == '\0') {
    return static_cast<unsigned char>(code[kDigitPrefix]);
  }
  return 0;
}

// Letters follow the layout (the key that types 'a' is 'A'), like the
// desktop; a key whose character is no Latin letter is taken by its place.
// Digits are taken by their place, since Shift changes what they type.
int LetterOrDigitVirtualKey(const BrowserKeyEvent& event) {
  unsigned char character = 0;
  if (SingleCharacter(event.key, character) && IsAsciiLetter(character)) {
    return UpperCase(character);
  }
  return LetterOrDigitFromCode(event.code);
}

int PlacedVirtualKey(const char* code) {
  for (const PlacedKey& placed : kPlacedKeys) {
    if (Same(placed.code, code)) return placed.virtualKey;
  }
  return 0;
}

}  // namespace

BrowserKeyResult TranslateBrowserKey(const BrowserKeyEvent& event, bool keyDown) {
  BrowserKeyResult result;
  // Ctrl and Meta combinations stay the browser's shortcuts.
  const bool shortcut = (event.ctrl && !event.alt) || event.meta;

  for (const NamedKey& named : kNamedKeys) {
    if (!Same(named.name, event.key)) continue;
    result.virtualKey = named.virtualKey;
    if (keyDown) result.bytes = KeyBytes{named.extended ? 2 : 1, named.extended, named.code};
    // F-keys reload, go full screen or open tools: the browser keeps them.
    const bool functionKey = named.virtualKey >= VK_F1 && named.virtualKey <= VK_F12;
    result.swallow = !functionKey && !shortcut;
    return result;
  }

  result.virtualKey = PlacedVirtualKey(event.code);
  if (result.virtualKey == 0) result.virtualKey = LetterOrDigitVirtualKey(event);

  unsigned char character = 0;
  const bool typesCharacter = SingleCharacter(event.key, character);
  if (keyDown && event.ctrl && !event.alt) {
    // Ctrl+letter is its control code, by the letter the key types or,
    // on layouts without Latin letters, by its place.
    const unsigned char letter = typesCharacter && IsAsciiLetter(character) ? UpperCase(character)
                                                                      : LetterOrDigitFromCode(event.code);
    if (letter >= 'A' && letter <= 'Z') {
      result.bytes = KeyBytes{1, false, static_cast<unsigned char>(letter - 'A' + 1)};
    }
  } else if (keyDown && typesCharacter) {
    result.bytes = KeyBytes{1, false, character};
  }
  result.swallow = !shortcut && (result.bytes.count > 0 || result.virtualKey != 0 || typesCharacter);
  return result;
}

}  // namespace gfx
