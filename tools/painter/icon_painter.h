#pragma once

#include "tools/painter/indexed_image.h"

namespace prank::painter {

// The program's icon, 32 × 32 in 256 colours: a red seal-style square on white, its border and
// character cut out in white, the ink a little worn as a stamp's is. Every colour is a blend of
// the paper and the ink, so the palette is the ramp between the two and a pixel's index is how
// much ink it carries.
IndexedImage PaintIcon();

}  // namespace prank::painter
