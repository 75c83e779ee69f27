#pragma once

#include <string>
#include <string_view>

namespace prank {

// Where the executable lives: split once at start-up, where the program context keeps both
// halves, and joined again by the creation step, which reads the texts appended to the file.
struct ExecutablePath {
  std::string directory;  // without a trailing separator; empty when the path has none
  std::string fileName;   // extension included
};

// Whether a byte opens a double-byte character in the code page a path is written in. The second
// byte of such a character may equal the separator without being one.
using LeadBytePredicate = bool (*)(unsigned char byte);

// For paths without double-byte characters, such as UTF-8 ones, where no byte of a character
// ever equals an ASCII separator.
constexpr bool NoLeadBytes(unsigned char) {
  return false;
}
constexpr bool IsGbkLeadByte(unsigned char byte) {
  return byte >= 0x81 && byte <= 0xFE;
}

// Splits a path at its last separator, never at the second byte of a double-byte character. The
// path is taken whole, however long.
ExecutablePath SplitExecutablePath(std::string_view path, char separator,
                                   LeadBytePredicate isLeadByte = NoLeadBytes);

// The path that the text reader opens: directory, separator, file name.
std::string JoinExecutablePath(const ExecutablePath& path, char separator);

}  // namespace prank
