#pragma once

#include <cstdint>
#include <vector>

#include "platform/colour.h"

namespace prank::painter {

// A palette picture, top row first: one palette index per pixel.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<Pixel> palette;
  std::vector<std::uint8_t> indices;
};

}  // namespace prank::painter
