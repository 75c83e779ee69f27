#pragma once

#include "platform/bitmap.h"
#include "platform/colour.h"
#include "platform/platform.h"

namespace prank {

// Cuts the window's outline from the already decoded background picture: every pixel whose colour
// is not exactly `key` belongs to it. False, with the outline left as it was, when the picture is
// empty (it could not be decoded).
bool SetOutlineFromPicture(Platform& platform, const Bitmap& picture, Colour key);

}  // namespace prank
