#pragma once

#include <cmath>
#include <cstdint>
#include <span>

#include "platform/colour.h"

namespace prank::painter {

inline std::uint8_t Red(Pixel p) {
  return static_cast<std::uint8_t>(p >> 16);
}
inline std::uint8_t Green(Pixel p) {
  return static_cast<std::uint8_t>(p >> 8);
}
inline std::uint8_t Blue(Pixel p) {
  return static_cast<std::uint8_t>(p);
}

// `from` moved the fraction `t` (0 to 1) of the way towards `to`, each channel rounded.
inline Pixel Mix(Pixel from, Pixel to, double t) {
  const auto channel = [t](std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
  };
  return MakePixel(channel(Red(from), Red(to)), channel(Green(from), Green(to)),
                   channel(Blue(from), Blue(to)));
}

// A colour fixed at one row (or column) of a gradient.
struct ColourStop {
  int at = 0;
  Pixel colour = 0;
};

// The gradient through `stops` (in increasing order) at `at`: the stops' own colours where given,
// straight lines between them, and the end colours beyond the ends.
inline Pixel GradientAt(std::span<const ColourStop> stops, int at) {
  if (at <= stops.front().at) return stops.front().colour;
  for (std::size_t i = 1; i < stops.size(); ++i) {
    if (at <= stops[i].at) {
      const ColourStop& a = stops[i - 1];
      const ColourStop& b = stops[i];
      return Mix(a.colour, b.colour, static_cast<double>(at - a.at) / (b.at - a.at));
    }
  }
  return stops.back().colour;
}

}  // namespace prank::painter
