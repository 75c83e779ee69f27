#pragma once

#include "platform/bitmap.h"
#include "platform/geometry.h"

#include <windows.h>

namespace prank {

// The window's face as last presented, in a 32-bit top-down DIB section of the window's size,
// whose pixel layout is our Pixel's. The window repaints any part of itself from it at once, on
// a present or whenever the system asks (WM_PAINT).
class FaceDib {
 public:
  // A face filled with `fill`. Valid() is false when the system has no memory for it.
  FaceDib(int width, int height, Pixel fill);
  ~FaceDib();
  FaceDib(const FaceDib&) = delete;
  FaceDib& operator=(const FaceDib&) = delete;

  bool Valid() const { return pixels_ != nullptr; }
  Rect Bounds() const { return {0, 0, width_, height_}; }
  // Stores `area` of `face`; `area` lies inside both.
  void Update(const Bitmap& face, const Rect& area);
  // Copies `area` of the face onto `target` at the same place.
  void Paint(HDC target, const Rect& area) const;

 private:
  int width_;
  int height_;
  HDC dc_;
  HBITMAP dib_ = nullptr;
  HGDIOBJ initialBitmap_ = nullptr;
  Pixel* pixels_ = nullptr;
};

}  // namespace prank
