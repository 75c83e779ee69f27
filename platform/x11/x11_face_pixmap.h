#pragma once

#include <memory>

#include "platform/bitmap.h"
#include "platform/geometry.h"
#include "platform/x11/x11_colour_cube.h"

#include <X11/Xlib.h>

namespace prank {

// The window's face as last presented, held by the server in a pixmap of the window's size. Set
// as the window's background, it lets the server itself repaint whatever part shows again (an
// exposure, a move inside the parent) at once and without asking the program.
class FacePixmap {
 public:
  // Of the screen's default visual, or of `visual` (with its `depth`) when given: with an alpha
  // channel, every pixel is stored opaque.
  FacePixmap(Display* display, Drawable sameScreen, int width, int height, Pixel fill,
             Visual* visual = nullptr, int depth = 0);
  ~FacePixmap();
  FacePixmap(const FacePixmap&) = delete;
  FacePixmap& operator=(const FacePixmap&) = delete;

  // Converts `area` of `face` (0x00RRGGBB) into the server's pixel format, or the nearest colours
  // of its colour map, and stores it.
  // `area` lies inside both.
  void Update(const Bitmap& face, const Rect& area);
  Pixmap Id() const { return pixmap_; }
  Rect Bounds() const { return {0, 0, image_->width, image_->height}; }

 private:
  bool SameLayoutAsPixels() const;
  unsigned long AlphaBits() const;

  Display* display_;
  XImage* image_;  // the conversion buffer, the pixmap's size
  Pixmap pixmap_;
  GC gc_;
  std::unique_ptr<ColourCube> cube_;  // on a colour-mapped visual
};

}  // namespace prank
