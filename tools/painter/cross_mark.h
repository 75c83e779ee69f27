#pragma once

#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace prank::painter {

struct CrossMarkStyle {
  double strokeHalfWidth = 1.0;  // half a stroke's thickness, across the stroke
  Pixel fill = 0;
  Pixel outline = 0;
};

// A close mark: an × whose two strokes join the corners of `box` shrunk by one pixel, in pixel art
// (no antialiasing), ringed by a one-pixel outline; the mark fills out `box`.
void PaintCrossMark(Bitmap& target, const Rect& box, const CrossMarkStyle& style);

}  // namespace prank::painter
