#pragma once

#include <cstdint>

namespace prank {

// A colour as the program stores and compares it: 0x00BBGGRR, red in the low byte.
using Colour = std::uint32_t;

// A pixel as every buffer of ours holds it: 0x00RRGGBB, the layout of a 32-bit X11 TrueColor image,
// a Cairo RGB24 surface and a Windows top-down 32-bit DIB alike.
using Pixel = std::uint32_t;

constexpr Colour MakeColour(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return Colour{r} | (Colour{g} << 8) | (Colour{b} << 16);
}

constexpr Pixel PixelFromColour(Colour c) {
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

constexpr Colour ColourFromPixel(Pixel p) {
  return PixelFromColour(p & 0xFFFFFFu);
}

constexpr Pixel MakePixel(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (Pixel{r} << 16) | (Pixel{g} << 8) | Pixel{b};
}

}  // namespace prank
