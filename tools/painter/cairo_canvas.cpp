/*
 * Wraps a Bitmap's own pixel memory in a Cairo RGB24 surface, so that drawing lands straight in
 * the Bitmap. Clipping and colour go through the same context. The destructor flushes the surface
 * and clears the top byte of every pixel.
 */
#include "tools/painter/cairo_canvas.h"

#include "tools/painter/colour_mix.h"

namespace prank::painter {

CairoCanvas::CairoCanvas(Bitmap& target)
    : target_(target),
      surface_(cairo_image_surface_create_for_data(
          reinterpret_cast<unsigned char*>(target.Row(0)), CAIRO_FORMAT_RGB24, target.Width(),
          target.Height(), target.Width() * static_cast<int>(sizeof(Pixel)))),
      cr_(cairo_create(surface_)) {}

CairoCanvas::~CairoCanvas() {
  // The context is destroyed and the surface flushed first, so every pending write reaches the
  // Bitmap before its pixels are masked.
  cairo_destroy(cr_);
  cairo_surface_flush(surface_);
  cairo_surface_destroy(surface_);
  for (int y = 0; y < target_.Height(); ++y) {
    Pixel* row = target_.Row(y);
    for (int x = 0; x < target_.Width(); ++x) row[x] &= 0xFFFFFFu;
  }
}

void CairoCanvas::Clip(const Rect& area) {
  cairo_save(cr_);
  cairo_rectangle(cr_, area.x, area.y, area.width, area.height);
  cairo_clip(cr_);
}

void CairoCanvas::Unclip() {
  cairo_restore(cr_);
}

void CairoCanvas::SetColour(Pixel colour) {
  cairo_set_source_rgb(cr_, Red(colour) / 255.0, Green(colour) / 255.0, Blue(colour) / 255.0);
}

}  // namespace prank::painter
