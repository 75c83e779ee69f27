#include "tools/painter/cross_mark.h"

#include <cmath>

namespace prank::painter {
namespace {

// Distance from (px, py) to the infinite line through (ax, ay) and (bx, by).
double DistanceToLine(double px, double py, double ax, double ay, double bx, double by) {
  const double dx = bx - ax;
  const double dy = by - ay;
  return std::abs(dy * (px - ax) - dx * (py - ay)) / std::hypot(dx, dy);
}

}  // namespace

void PaintCrossMark(Bitmap& target, const Rect& box, const CrossMarkStyle& style) {
  // Pixel centres of the inner box's corners: the strokes run from corner to corner.
  const double left = box.x + 1.5;
  const double top = box.y + 1.5;
  const double right = box.Right() - 1.5;
  const double bottom = box.Bottom() - 1.5;

  const auto inStroke = [&](int x, int y) {
    if (x <= box.x || y <= box.y || x >= box.Right() - 1 || y >= box.Bottom() - 1) return false;
    const double cx = x + 0.5;
    const double cy = y + 0.5;
    return DistanceToLine(cx, cy, left, top, right, bottom) <= style.strokeHalfWidth ||
           DistanceToLine(cx, cy, left, bottom, right, top) <= style.strokeHalfWidth;
  };
  // Only the four side neighbours count, so the outline follows the strokes' steps instead of
  // filling the corners between the arms.
  const auto nextToStroke = [&](int x, int y) {
    return inStroke(x - 1, y) || inStroke(x + 1, y) || inStroke(x, y - 1) || inStroke(x, y + 1);
  };

  for (int y = box.y; y < box.Bottom(); ++y) {
    for (int x = box.x; x < box.Right(); ++x) {
      if (inStroke(x, y)) {
        target.Set(x, y, style.fill);
      } else if (nextToStroke(x, y)) {
        target.Set(x, y, style.outline);
      }
    }
  }
}

}  // namespace prank::painter
