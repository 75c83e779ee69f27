#pragma once

#include <cstddef>
#include <vector>

#include "platform/colour.h"
#include "platform/geometry.h"

namespace prank {

// A top-down buffer of 0x00RRGGBB pixels. A default-constructed Bitmap is empty: it stands for a
// picture that could not be decoded, which is simply not drawn.
class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, Pixel fill = 0);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return pixels_.empty(); }
  Rect Bounds() const { return {0, 0, width_, height_}; }

  Pixel At(int x, int y) const { return pixels_[Index(x, y)]; }
  void Set(int x, int y, Pixel p) { pixels_[Index(x, y)] = p; }
  Pixel* Row(int y) { return pixels_.data() + Index(0, y); }
  const Pixel* Row(int y) const { return pixels_.data() + Index(0, y); }
  const std::vector<Pixel>& Pixels() const { return pixels_; }

  // Fills the part of `area` that lies inside the bitmap.
  void Fill(const Rect& area, Pixel p);
  // Copies `source` at its own size with its top-left pixel at `at`, writing only inside `clip`
  // (and inside this bitmap).
  void Blit(const Bitmap& source, Point at, const Rect& clip);
  // The same with `source` enlarged `scale` times, each of its pixels a square of that side: hard
  // edges, as a picture enlarged without blur.
  void Blit(const Bitmap& source, Point at, const Rect& clip, int scale);

  friend bool operator==(const Bitmap&, const Bitmap&) = default;

 private:
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
           static_cast<std::size_t>(x);
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel> pixels_;
};

}  // namespace prank
