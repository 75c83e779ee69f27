#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace prank {

// The last four bytes of a stamped executable: where its first text starts, as a signed 32-bit
// little-endian number. Signed, so a block can only start within the first 2^31 - 1 bytes.
constexpr std::int32_t DecodeTextOffset(std::span<const char, 4> bytes) {
  std::uint32_t value = 0;
  for (std::size_t i = bytes.size(); i-- > 0;) {
    value = value << 8 | static_cast<unsigned char>(bytes[i]);
  }
  return static_cast<std::int32_t>(value);
}

constexpr std::array<char, 4> EncodeTextOffset(std::int32_t offset) {
  const auto value = static_cast<std::uint32_t>(offset);
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF),
          static_cast<char>(value >> 16 & 0xFF), static_cast<char>(value >> 24 & 0xFF)};
}

}  // namespace prank
