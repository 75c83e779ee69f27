#pragma once

#include <cstdint>
#include <vector>

namespace prank::painter {

// Appends little-endian header fields.
inline void AppendU16(std::vector<std::uint8_t>& out, unsigned value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  AppendU16(out, value & 0xFFFFu);
  AppendU16(out, value >> 16);
}

// The 40-byte BITMAPINFOHEADER that BMP files and icon images share.
inline void AppendInfoHeader(std::vector<std::uint8_t>& out, int width, int storedHeight, int bits,
                             std::uint32_t imageBytes, std::uint32_t paletteEntries) {
  constexpr std::uint32_t kPixelsPerMetre = 2835;  // 72 dots per inch
  AppendU32(out, 40);
  AppendU32(out, static_cast<std::uint32_t>(width));
  AppendU32(out, static_cast<std::uint32_t>(storedHeight));
  AppendU16(out, 1);  // planes
  AppendU16(out, static_cast<unsigned>(bits));
  AppendU32(out, 0);  // uncompressed
  AppendU32(out, imageBytes);
  AppendU32(out, kPixelsPerMetre);
  AppendU32(out, kPixelsPerMetre);
  AppendU32(out, paletteEntries);
  AppendU32(out, 0);  // every colour is important
}

}  // namespace prank::painter
