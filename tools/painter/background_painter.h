#pragma once

#include "platform/bitmap.h"

namespace prank::painter {

// The window's background, 257 × 175: a notched light-blue panel with a dark frame on the key
// colour magenta, whose non-key pixels make the window's outline.
Bitmap PaintBackground();

}  // namespace prank::painter
