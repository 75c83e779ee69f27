#pragma once

#include "platform/bitmap.h"

namespace prank {

// The popup's pictures, decoded once at start from the copies built into the executable. A
// picture that cannot be decoded stays empty and is not drawn.
struct Pictures {
  Bitmap background;
  Bitmap titleBar;
  Bitmap closeNormal;
  Bitmap closeHover;
  Bitmap closePressed;
  Bitmap icon;

  static Pictures DecodeEmbedded();
};

}  // namespace prank
