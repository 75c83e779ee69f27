#pragma once

#include <cairo.h>

#include "platform/bitmap.h"
#include "platform/geometry.h"

namespace prank::painter {

// Lets Cairo draw straight into a Bitmap: an RGB24 pixel is a native-endian 0x??RRGGBB word, the
// layout of our Pixel. On destruction the drawing is flushed and the byte above the colour, which
// Cairo may set, is cleared again.
class CairoCanvas {
 public:
  explicit CairoCanvas(Bitmap& target);
  ~CairoCanvas();
  CairoCanvas(const CairoCanvas&) = delete;
  CairoCanvas& operator=(const CairoCanvas&) = delete;

  cairo_t* Context() const { return cr_; }

  // Restricts drawing to `area` until the matching Unclip.
  void Clip(const Rect& area);
  void Unclip();
  void SetColour(Pixel colour);

 private:
  Bitmap& target_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

}  // namespace prank::painter
