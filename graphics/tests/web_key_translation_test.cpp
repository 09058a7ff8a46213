// Browser key events to key-queue bytes, virtual keys, and whether the page
// keeps the browser from acting on them.

#include "web_key_translation.h"

#include <gtest/gtest.h>

#include <string>

#include "graphics.h"

namespace {

// Bit flags that the table combines with |; EventOf splits them into the event's four booleans.
enum Modifiers { kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4, kMeta = 8 };

// One keydown: key and code are the browser event's fields, count and byte describe what is
// queued, virtualKey is the key held down (0 for none) and swallow says whether the page stops the
// browser from acting on it.
struct BrowserKeyCase {
  const char* name;
  const char* key;
  const char* code;
  int modifiers;
  // For extended keys, the code that follows the 0 prefix.
  int count;  // bytes queued by the keydown: 0, 1, or 2 (0 then `byte`)
  unsigned char byte;
  int virtualKey;
  bool swallow;
};

gfx::BrowserKeyEvent EventOf(const BrowserKeyCase& c) {
  gfx::BrowserKeyEvent event;
  event.key = c.key;
  event.code = c.code;
  event.shift = (c.modifiers & kShift) != 0;
  event.ctrl = (c.modifiers & kCtrl) != 0;
  event.alt = (c.modifiers & kAlt) != 0;
  event.meta = (c.modifiers & kMeta) != 0;
  return event;
}

class BrowserKeyTest : public testing::TestWithParam<BrowserKeyCase> {};

TEST_P(BrowserKeyTest, KeyDownQueuesHoldsAndSwallows) {
  const BrowserKeyCase& expected = GetParam();
  const gfx::BrowserKeyResult result = gfx::TranslateBrowserKey(EventOf(expected), true);
  // ASSERT stops the test before the byte checks when the count is wrong; the extended flag must
  // be set only for two-byte results.
  ASSERT_EQ(result.bytes.count, expected.count);
  if (expected.count > 0) {
    EXPECT_EQ(result.bytes.extended, expected.count == 2);
    EXPECT_EQ(result.bytes.code, expected.byte);
  }
  EXPECT_EQ(result.virtualKey, expected.virtualKey);
  EXPECT_EQ(result.swallow, expected.swallow);
}

// The keyup of the same key releases the virtual key its keydown held and
// queues nothing.
TEST_P(BrowserKeyTest, KeyUpReleasesTheSameKeyAndQueuesNothing) {
  const BrowserKeyCase& expected = GetParam();
  // The same event with false as the second argument is the keyup.
  const gfx::BrowserKeyResult result = gfx::TranslateBrowserKey(EventOf(expected), false);
  EXPECT_EQ(result.bytes.count, 0);
  EXPECT_EQ(result.virtualKey, expected.virtualKey);
}

// The byte follows the character the browser gives: UTF-8 é queues the single byte 0xE9, while
// anything beyond Latin-1 queues nothing. The virtual key follows a Latin letter, or otherwise the
// physical code: Ф on KeyA holds 'A'. Ctrl turns a letter into its control code even on a
// non-Latin layout, so KeyC gives 3 and Z gives 26. Ctrl combinations, Meta, F keys, Ctrl alone
// and unknown keys are left to the browser.
const BrowserKeyCase kCases[] = {
    // Characters, with Shift and the layout applied by the browser.
    {"Letter", "a", "KeyA", kNone, 1, 'a', 'A', true},
    {"ShiftedLetter", "A", "KeyA", kShift, 1, 'A', 'A', true},
    {"Digit", "7", "Digit7", kNone, 1, '7', '7', true},
    {"ShiftedDigitTypesItsSymbol", "&", "Digit7", kShift, 1, '&', '7', true},
    {"LetterOnAnotherLayout", "z", "KeyY", kNone, 1, 'z', 'Z', true},
    {"Space", " ", "Space", kNone, 1, 32, VK_SPACE, true},
    {"Latin1Letter", "\xC3\xA9", "Digit2", kNone, 1, 0xE9, '2', true},
    {"BeyondLatin1", "\xE2\x82\xAC", "KeyE", kAlt | kCtrl, 0, 0, 'E', true},
    {"NonLatinLetterHeldByPlace", "\xD1\x84", "KeyA", kNone, 0, 0, 'A', true},
    {"AltLetterStillTypes", "a", "KeyA", kAlt, 1, 'a', 'A', true},
    {"AltGraphCharacter", "@", "KeyQ", kCtrl | kAlt, 1, '@', 'Q', true},
    {"KeypadDigitNumLockOn", "8", "Numpad8", kNone, 1, '8', 0, true},
    // Control codes.
    {"Enter", "Enter", "Enter", kNone, 1, 13, VK_RETURN, true},
    {"KeypadEnter", "Enter", "NumpadEnter", kNone, 1, 13, VK_RETURN, true},
    {"Escape", "Escape", "Escape", kNone, 1, 27, VK_ESCAPE, true},
    {"Backspace", "Backspace", "Backspace", kNone, 1, 8, VK_BACK, true},
    {"Tab", "Tab", "Tab", kNone, 1, 9, VK_TAB, true},
    {"CtrlA", "a", "KeyA", kCtrl, 1, 1, 'A', false},
    {"CtrlShiftZ", "Z", "KeyZ", kCtrl | kShift, 1, 26, 'Z', false},
    {"CtrlLetterOnNonLatinLayout", "\xD1\x81", "KeyC", kCtrl, 1, 3, 'C', false},
    {"CtrlDigitQueuesNothing", "1", "Digit1", kCtrl, 0, 0, '1', false},
    {"MetaLetterIsTheBrowsers", "r", "KeyR", kMeta, 1, 'r', 'R', false},
    // Extended keys.
    {"Up", "ArrowUp", "ArrowUp", kNone, 2, 72, VK_UP, true},
    {"Down", "ArrowDown", "ArrowDown", kNone, 2, 80, VK_DOWN, true},
    {"Left", "ArrowLeft", "ArrowLeft", kNone, 2, 75, VK_LEFT, true},
    {"Right", "ArrowRight", "ArrowRight", kNone, 2, 77, VK_RIGHT, true},
    {"ShiftedArrowStaysArrow", "ArrowRight", "ArrowRight", kShift, 2, 77, VK_RIGHT, true},
    {"Home", "Home", "Home", kNone, 2, 71, VK_HOME, true},
    {"End", "End", "End", kNone, 2, 79, VK_END, true},
    {"PageUp", "PageUp", "PageUp", kNone, 2, 73, VK_PRIOR, true},
    {"PageDown", "PageDown", "PageDown", kNone, 2, 81, VK_NEXT, true},
    {"Insert", "Insert", "Insert", kNone, 2, 82, VK_INSERT, true},
    {"Delete", "Delete", "Delete", kNone, 2, 83, VK_DELETE, true},
    {"KeypadUpNumLockOff", "ArrowUp", "Numpad8", kNone, 2, 72, VK_UP, true},
    {"KeypadDeleteNumLockOff", "Delete", "NumpadDecimal", kNone, 2, 83, VK_DELETE, true},
    {"F1", "F1", "F1", kNone, 2, 59, VK_F1, false},
    {"F10", "F10", "F10", kNone, 2, 68, VK_F1 + 9, false},
    {"F11", "F11", "F11", kNone, 2, 133, VK_F1 + 10, false},
    {"F12", "F12", "F12", kNone, 2, 134, VK_F12, false},
    {"CtrlArrowIsTheBrowsers", "ArrowLeft", "ArrowLeft", kCtrl, 2, 75, VK_LEFT, false},
    // Modifiers alone are held but queue nothing; unknown keys do nothing.
    {"ShiftAlone", "Shift", "ShiftLeft", kShift, 0, 0, VK_SHIFT, true},
    {"RightShiftAlone", "Shift", "ShiftRight", kShift, 0, 0, VK_SHIFT, true},
    {"CtrlAlone", "Control", "ControlRight", kCtrl, 0, 0, VK_CONTROL, false},
    {"AltAlone", "Alt", "AltLeft", kAlt, 0, 0, VK_MENU, true},
    {"AltGraphAlone", "AltGraph", "AltRight", kNone, 0, 0, VK_MENU, true},
    {"DeadKey", "Dead", "BracketLeft", kNone, 0, 0, 0, false},
    {"Unidentified", "Unidentified", "", kNone, 0, 0, 0, false},
    {"CapsLock", "CapsLock", "CapsLock", kNone, 0, 0, 0, false},
};

// Each case's name becomes its test name, so the names must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, BrowserKeyTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<BrowserKeyCase>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
