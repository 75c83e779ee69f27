#pragma once

#include "fuzz/fuzz_check.h"
#include "platform/bitmap.h"
#include "platform/picture/picture_limits.h"

namespace prank::fuzz {

// What any decoder may return: nothing at all, or a picture within the size cap whose pixels fill
// it exactly and leave the top byte clear.
inline void CheckDecoded(const Bitmap& picture) {
  if (picture.Empty()) {
    Require(picture.Width() == 0 && picture.Height() == 0, "an empty picture has no size");
    return;
  }
  Require(picture_format::SideInRange(picture.Width()), "the width is within the cap");
  Require(picture_format::SideInRange(picture.Height()), "the height is within the cap");
  Require(picture.Pixels().size() == static_cast<std::size_t>(picture.Width()) *
                                         static_cast<std::size_t>(picture.Height()),
          "the pixels fill the picture");
  for (const Pixel p : picture.Pixels()) Require(p >> 24 == 0, "pixels leave the top byte clear");
}

}  // namespace prank::fuzz
