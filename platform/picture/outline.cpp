/*
 * Builds a window outline from a picture, one rectangle for each row run that differs from the key
 * colour.
 */
#include "platform/picture/outline.h"

namespace prank {

std::vector<Rect> OutlineRuns(const Bitmap& picture, Colour key) {
  // Both sides are masked to the low 24 bits, so higher bits never decide whether a pixel joins a
  // run.
  constexpr Pixel kRgb = 0xFFFFFF;
  const Pixel keyPixel = PixelFromColour(key) & kRgb;
  std::vector<Rect> runs;
  for (int y = 0; y < picture.Height(); ++y) {
    const Pixel* row = picture.Row(y);
    int x = 0;
    while (x < picture.Width()) {
      if ((row[x] & kRgb) == keyPixel) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < picture.Width() && (row[x] & kRgb) != keyPixel) ++x;
      runs.push_back({start, y, x - start, 1});
    }
  }
  return runs;
}

}  // namespace prank
