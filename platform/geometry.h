#pragma once

#include <algorithm>

namespace prank {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// A rectangle of pixels: x and y of its top-left pixel, then its size. Empty when either side is
// zero or negative.
struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  int Right() const { return x + width; }  // one past the last column
  int Bottom() const { return y + height; }
  bool Empty() const { return width <= 0 || height <= 0; }
  bool Contains(Point p) const { return p.x >= x && p.x < Right() && p.y >= y && p.y < Bottom(); }
  Rect Offset(int dx, int dy) const { return {x + dx, y + dy, width, height}; }

  Rect Intersect(const Rect& o) const {
    const int left = std::max(x, o.x);
    const int top = std::max(y, o.y);
    const int right = std::min(Right(), o.Right());
    const int bottom = std::min(Bottom(), o.Bottom());
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
  }

  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace prank
