/*
 * Writes extended keys as 0/scan code, visible characters in quotes and other keys as numbers, a
 * space being 32.
 */
#include "base/dos_key.h"

#include <ostream>

namespace quillmark {

std::ostream& operator<<(std::ostream& out, DosKey key) {
  if (key.IsExtended()) return out << "0/" << static_cast<int>(key.ScanCode());
  const std::uint8_t c = key.Character();
  if (c > 32 && c < 127) return out << '\'' << static_cast<char>(c) << '\'';
  return out << static_cast<int>(c);
}

}  // namespace quillmark
