// The helper shared by the desktop and the browser key translations.

#include "key_bytes.h"

namespace gfx {

bool LeadingLatin1Character(const char* utf8, unsigned char& character, int& length) {
  if (utf8 == nullptr) return false;
  const auto lead = static_cast<unsigned char>(utf8[0]);
  unsigned codePoint = 0;
  if (lead < 0x80) {
    codePoint = lead;
    length = 1;
  } else if ((lead & 0xE0) == 0xC0) {
    const auto next = static_cast<unsigned char>(utf8[1]);
    if ((next & 0xC0) != 0x80) return false;
    codePoint = ((lead & 0x1Fu) << 6) | (next & 0x3Fu);
    length = 2;
  } else {
    return false;  // beyond U+07FF: not Latin-1
  }
  const bool printableAscii = codePoint >= 0x20 && codePoint <= 0x7E;
  const bool printableLatin1 = codePoint >= 0xA0 && codePoint <= 0xFF;
  if (!printableAscii && !printableLatin1) return false;
  character = static_cast<unsigned char>(codePoint);
  return true;
}

}  // namespace gfx
