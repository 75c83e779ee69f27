#pragma once

#include <cstdint>

namespace prank {

// A colour as the program stores and compares it: 0x00BBGGRR, red in the low byte, as Windows'
// COLORREF. A type of its own, so that it is never taken for a Pixel, whose red and blue lie the
// other way round: the two convert only through the functions below.
enum class Colour : std::uint32_t {};

// A pixel as every buffer of ours holds it: 0x00RRGGBB, the layout of a 32-bit X11 TrueColor image,
// a Cairo RGB24 surface and a Windows top-down 32-bit DIB alike.
using Pixel = std::uint32_t;

constexpr Colour MakeColour(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return Colour{static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) |
                (static_cast<std::uint32_t>(b) << 16)};
}

constexpr std::uint8_t RedOf(Colour c) {
  return static_cast<std::uint8_t>(static_cast<std::uint32_t>(c) & 0xFFu);
}
constexpr std::uint8_t GreenOf(Colour c) {
  return static_cast<std::uint8_t>((static_cast<std::uint32_t>(c) >> 8) & 0xFFu);
}
constexpr std::uint8_t BlueOf(Colour c) {
  return static_cast<std::uint8_t>((static_cast<std::uint32_t>(c) >> 16) & 0xFFu);
}

// A colour written as Windows writes a COLORREF, 0x00BBGGRR.
constexpr Colour ColourFromRef(std::uint32_t bgr) {
  return Colour{bgr & 0xFFFFFFu};
}

// The 0x00BBGGRR value, for the system calls that take a COLORREF.
constexpr std::uint32_t ColourRefOf(Colour c) {
  return static_cast<std::uint32_t>(c);
}

constexpr Pixel MakePixel(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (Pixel{r} << 16) | (Pixel{g} << 8) | Pixel{b};
}

constexpr Pixel PixelFromColour(Colour c) {
  return MakePixel(RedOf(c), GreenOf(c), BlueOf(c));
}

constexpr Colour ColourFromPixel(Pixel p) {
  return MakeColour(static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                    static_cast<std::uint8_t>(p));
}

}  // namespace prank
