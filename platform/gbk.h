#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace prank {

// GBK (code page 936) to UTF-8. A byte sequence that is not GBK becomes U+FFFD, so every text can
// be shown.
std::string GbkToUtf8(std::string_view gbk);

// Why a UTF-8 text could not be written in GBK, and where.
struct GbkEncodingFault {
  enum class Kind { Unencodable, InvalidUtf8 };
  Kind kind;
  std::size_t byteOffset;  // where the character starts in the UTF-8 text
  char32_t codePoint;      // the character GBK lacks; 0 for invalid UTF-8
  std::string utf8;        // that character's own bytes; empty for invalid UTF-8
};

// UTF-8 to GBK as Windows' code page 936 has it. Nothing is ever substituted: either the whole
// text is converted or the fault names the first character that stopped it. Throws
// std::runtime_error when the system offers no such conversion.
struct GbkEncoding {
  std::string gbk;
  std::optional<GbkEncodingFault> fault;
};
GbkEncoding Utf8ToGbk(std::string_view utf8);

}  // namespace prank
