#pragma once

#include <vector>

#include "platform/bitmap.h"
#include "platform/colour.h"
#include "platform/geometry.h"

namespace prank {

// Every maximal run of pixels in each row whose colour differs from `key` in any channel, as
// one-pixel-high rectangles, top row first and left to right within a row. The comparison is
// exact.
std::vector<Rect> OutlineRuns(const Bitmap& picture, Colour key);

}  // namespace prank
