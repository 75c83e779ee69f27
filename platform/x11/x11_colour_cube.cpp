#include "platform/x11/x11_colour_cube.h"

#include <bit>
#include <cstddef>

namespace prank {

namespace {

// Finer cubes first; a shared map of 256 cells usually has room for 216 of them.
constexpr int kLevelsTried[] = {6, 5, 4, 3, 2};

// Level 0..levels-1 of a channel to the 16-bit intensity X asks for.
unsigned short Intensity(int level, int levels) {
  return static_cast<unsigned short>(level * 65535 / (levels - 1));
}

// The nearest of `levels` evenly spaced levels to an 8-bit channel.
int NearestLevel(unsigned int value, int levels) {
  return static_cast<int>((value * static_cast<unsigned int>(levels - 1) + 127) / 255);
}

}  // namespace

ColourCube::ColourCube(Display* display, int screen)
    : display_(display), colormap_(DefaultColormap(display, screen)) {
  for (const int levels : kLevelsTried) {
    if (Allocate(levels)) return;
  }
  // Not even eight cells free: the screen's own black and white, whichever is nearer.
  levels_ = 2;
  for (int corner = 0; corner < 8; ++corner) {
    cells_.push_back(std::popcount(static_cast<unsigned int>(corner)) >= 2
                         ? WhitePixel(display, screen)
                         : BlackPixel(display, screen));
  }
}

ColourCube::~ColourCube() {
  Free();
}

bool ColourCube::Allocate(int levels) {
  for (int r = 0; r < levels; ++r) {
    for (int g = 0; g < levels; ++g) {
      for (int b = 0; b < levels; ++b) {
        XColor colour{};
        colour.red = Intensity(r, levels);
        colour.green = Intensity(g, levels);
        colour.blue = Intensity(b, levels);
        colour.flags = DoRed | DoGreen | DoBlue;
        if (!XAllocColor(display_, colormap_, &colour)) {
          Free();
          return false;
        }
        allocated_ = true;
        cells_.push_back(colour.pixel);
      }
    }
  }
  levels_ = levels;
  return true;
}

void ColourCube::Free() {
  if (allocated_) {
    XFreeColors(display_, colormap_, cells_.data(), static_cast<int>(cells_.size()), 0);
  }
  allocated_ = false;
  cells_.clear();
}

unsigned long ColourCube::Nearest(Pixel pixel) const {
  const int r = NearestLevel((pixel >> 16) & 0xFF, levels_);
  const int g = NearestLevel((pixel >> 8) & 0xFF, levels_);
  const int b = NearestLevel(pixel & 0xFF, levels_);
  return cells_[static_cast<std::size_t>((r * levels_ + g) * levels_ + b)];
}

}  // namespace prank
