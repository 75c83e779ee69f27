#pragma once

#include "platform/bitmap.h"

// The drawings on the background's panel, painted over its bands.
namespace prank::painter {

// A round many-coloured emblem in the title band, at x 9–24, y 8–23.
void PaintEmblem(Bitmap& picture);

// A magnifier (x 199–215, y 148–163) and the word 查看 (x 220–242, y 150–160) in the bottom band.
void PaintViewLink(Bitmap& picture);

// Sample title, close mark and message where the window's controls always cover the background,
// so that the picture also stands on its own.
void PaintCoveredSamples(Bitmap& picture);

}  // namespace prank::painter
