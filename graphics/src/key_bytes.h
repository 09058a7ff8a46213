// What one key event puts into the key queue, shared by the desktop and the
// browser key translations.
#pragma once

namespace gfx {

// Nothing, one character code, or an extended key (0 followed by `code`).
struct KeyBytes {
  int count = 0;          // 0, 1 or 2 bytes
  bool extended = false;  // true: the bytes are 0 and `code`
  unsigned char code = 0;
};

// The code point that the UTF-8 text starts with, if it is a printable
// Latin-1 character (0x20..0x7E or 0xA0..0xFF); `length` is set to the
// number of bytes it takes. False for anything else, broken UTF-8 included.
bool LeadingLatin1Character(const char* utf8, unsigned char& character, int& length);

}  // namespace gfx
