/*
 * Holds a pixel buffer and draws into it: Fill and both Blits first cut their target rectangle
 * down with Rect::Intersect, then write row by row, so every index stays inside both buffers.
 */
#include "platform/bitmap.h"

#include <algorithm>

namespace prank {

Bitmap::Bitmap(int width, int height, Pixel fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {
  // A side of zero or below leaves no pixels, and both sides are then zeroed: a 5 by 0 request
  // becomes 0 by 0, as Empty expects.
  if (pixels_.empty()) width_ = height_ = 0;
}

void Bitmap::Fill(const Rect& area, Pixel p) {
  const Rect r = area.Intersect(Bounds());
  for (int y = r.y; y < r.Bottom(); ++y) std::fill_n(Row(y) + r.x, r.width, p);
}

void Bitmap::Blit(const Bitmap& source, Point at, const Rect& clip) {
  const Rect r =
      Rect{at.x, at.y, source.Width(), source.Height()}.Intersect(clip).Intersect(Bounds());
  for (int y = r.y; y < r.Bottom(); ++y) {
    const Pixel* from = source.Row(y - at.y) + (r.x - at.x);
    std::copy_n(from, r.width, Row(y) + r.x);
  }
}

void Bitmap::Blit(const Bitmap& source, Point at, const Rect& clip, int scale) {
  if (scale == 1) {
    Blit(source, at, clip);
    return;
  }
  const Rect r =
      Rect{at.x, at.y, source.Width() * scale, source.Height() * scale}.Intersect(clip).Intersect(
          Bounds());
  for (int y = r.y; y < r.Bottom(); ++y) {
    // Integer division maps each target pixel back to its source: with scale 3 and at.x 10, column
    // 16 reads source column 2.
    const Pixel* from = source.Row((y - at.y) / scale);
    Pixel* to = Row(y);
    for (int x = r.x; x < r.Right(); ++x) to[x] = from[(x - at.x) / scale];
  }
}

}  // namespace prank
