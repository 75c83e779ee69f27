#pragma once

namespace prank::picture_format {

// The widest and tallest picture we decode. Our pictures are tiny; the cap keeps a header's
// claimed size from turning into a huge allocation before the data has been checked.
constexpr int kMaxPictureSide = 16384;

inline bool SideInRange(long long side) {
  return side >= 1 && side <= kMaxPictureSide;
}

}  // namespace prank::picture_format
