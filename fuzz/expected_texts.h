#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace prank::fuzz {

// The three texts the popup must read from a file of these bytes, worked out from the bytes alone:
// the last four name where the first text starts, as a signed little-endian number; a file shorter
// than that reads from its start. Each text ends at a zero byte or at the end of the file; a
// negative offset or one at or past the end leaves every text from there on empty. Of a text
// longer than `mostKept` bytes only its first `mostKept` are kept, as the popup keeps them.
inline std::array<std::string, 3> ExpectedTexts(std::string_view bytes,
                                                std::size_t mostKept = std::string_view::npos) {
  const auto size = static_cast<std::int64_t>(bytes.size());
  std::int64_t position = 0;
  if (size >= 4) {
    std::uint32_t offset = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      offset |= std::uint32_t{static_cast<unsigned char>(bytes[bytes.size() - 4 + i])} << (8 * i);
    }
    position = static_cast<std::int32_t>(offset);
    if (position < 0) return {};
  }
  std::array<std::string, 3> texts;
  for (std::string& text : texts) {
    if (position >= size) break;
    const std::size_t from = static_cast<std::size_t>(position);
    const std::size_t zero = bytes.find('\0', from);
    if (zero == std::string_view::npos) {
      text = bytes.substr(from, std::min(mostKept, bytes.size() - from));
      position = size;
    } else {
      text = bytes.substr(from, std::min(mostKept, zero - from));
      position = static_cast<std::int64_t>(zero) + 1;
    }
  }
  return texts;
}

}  // namespace prank::fuzz
