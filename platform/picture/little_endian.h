#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace prank::picture_format {

// Little-endian fields of picture headers. Callers check that the field lies inside `bytes` first.
inline std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

inline std::uint32_t ReadU32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} | (std::uint32_t{bytes[at + 1]} << 8) |
         (std::uint32_t{bytes[at + 2]} << 16) | (std::uint32_t{bytes[at + 3]} << 24);
}

inline std::int32_t ReadI32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::int32_t>(ReadU32(bytes, at));
}

// True when `count` bytes from `at` lie inside a buffer of `size` bytes, without overflowing.
inline bool Fits(std::size_t size, std::uint64_t at, std::uint64_t count) {
  return at <= size && count <= size - at;
}

}  // namespace prank::picture_format
