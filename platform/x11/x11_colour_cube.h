#pragma once

#include <vector>

#include <X11/Xlib.h>

#include "platform/colour.h"

namespace prank {

// The colours of a display without true colour (8-bit pseudo colour, grey scales, fixed maps): a
// cube of evenly spaced colours taken from the screen's shared colour map, as large as the map
// has room for, and for each of the face's colours the nearest of them. The cells are shared
// with other programs and given back when the cube goes.
class ColourCube {
 public:
  ColourCube(Display* display, int screen);
  ~ColourCube();
  ColourCube(const ColourCube&) = delete;
  ColourCube& operator=(const ColourCube&) = delete;

  unsigned long Nearest(Pixel pixel) const;

 private:
  bool Allocate(int levels);
  void Free();

  Display* display_;
  Colormap colormap_;
  int levels_ = 0;                    // along each of red, green and blue
  std::vector<unsigned long> cells_;  // red-major, then green, then blue
  bool allocated_ = false;            // cells_ taken from the map, rather than its black and white
};

}  // namespace prank
