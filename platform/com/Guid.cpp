/*
 * Writes an identifier as upper-case hex in braces, with a dash before bytes 4, 6, 8 and 10.
 */
#include "Guid.h"

namespace com {

std::string Guid::Text() const {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "{";
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
    out += kDigits[bytes[i] >> 4];
    out += kDigits[bytes[i] & 0xF];
  }
  return out + "}";
}

}  // namespace com
