#pragma once

#include "platform/bitmap.h"

namespace prank::painter {

// The strip under the title, 189 × 25: every column the same sky-blue gradient that continues the
// window's title band, with a faint divider at columns 184–187 that never shows.
Bitmap PaintTitleBar();

}  // namespace prank::painter
