#pragma once

#include "platform/bitmap.h"

// The close button's three faces. Only their top-left 38 × 19 pixels show; the columns past that
// carry the edge of the strip they were cut from.
namespace prank::painter {

Bitmap PaintCloseNormal();   // 40 × 19, light sky blue with a pale ×
Bitmap PaintCloseHover();    // 40 × 20, red fading to light blue, with a white ×
Bitmap PaintClosePressed();  // 39 × 21, darker, its × one pixel lower and to the right

}  // namespace prank::painter
