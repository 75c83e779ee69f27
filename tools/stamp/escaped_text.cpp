/*
 * Escapes control characters one byte at a time and copies every other byte unchanged. Only the C1
 * characters need a second byte, since UTF-8 encodes them as C2 followed by 80 to 9F.
 */
#include "tools/stamp/escaped_text.h"

#include <cstdio>

namespace prank {

std::string EscapeControls(std::string_view utf8) {
  std::string escaped;
  escaped.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    char code[8];
    if (byte == '\\') {
      escaped += "\\\\";
    } else if (byte == '\r') {
      escaped += "\\r";
    } else if (byte == '\n') {
      escaped += "\\n";
    } else if (byte == '\t') {
      escaped += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      // For example, ESC (0x1B) becomes \x1b and DEL becomes \x7f.
      std::snprintf(code, sizeof code, "\\x%02x", byte);
      escaped += code;
    } else if (byte == 0xC2 && i + 1 < utf8.size() &&
               static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
      // U+0080 to U+009F, encoded as C2 80 to C2 9F.
      std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned char>(utf8[++i]));
      escaped += code;
    } else {
      // A C2 not followed by 80 to 9F, and any other byte from 0x80 up, lands here, so invalid
      // UTF-8 passes through.
      escaped += static_cast<char>(byte);
    }
  }
  return escaped;
}

}  // namespace prank
