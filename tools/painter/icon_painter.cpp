/*
 * Draws the icon as a coverage mask and then turns it into a palette image. An A8 Cairo surface is
 * filled with a rounded square. The CLEAR operator then removes a thinner rounded outline and a
 * centred character from it. Each pixel's coverage, scaled down at fixed spots by Wear, becomes
 * that pixel's palette index. The palette runs from paper at index 0 to ink at index 255.
 */
#include "tools/painter/icon_painter.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstddef>
#include <numbers>

#include "tools/painter/colour_mix.h"

namespace prank::painter {
namespace {

constexpr int kSide = 32;
const Pixel kPaper = MakePixel(255, 255, 255);
const Pixel kInk = MakePixel(200, 30, 36);

// Four quarter arcs, with the straight sides that Cairo adds between them, running clockwise on
// screen (y down) from the top right corner.
void RoundedSquare(cairo_t* cr, double left, double top, double side, double radius) {
  constexpr double kQuarter = std::numbers::pi / 2;
  const double right = left + side;
  const double bottom = top + side;
  cairo_new_path(cr);
  cairo_arc(cr, right - radius, top + radius, radius, -kQuarter, 0);
  cairo_arc(cr, right - radius, bottom - radius, radius, 0, kQuarter);
  cairo_arc(cr, left + radius, bottom - radius, radius, kQuarter, 2 * kQuarter);
  cairo_arc(cr, left + radius, top + radius, radius, 2 * kQuarter, 3 * kQuarter);
  cairo_close_path(cr);
}

// Cuts the character out of the ink, centred on (cx, cy).
void CutCharacter(cairo_t* cr, const char* utf8, double cx, double cy) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("WenQuanYi Zen Hei Bold");
  pango_font_description_set_absolute_size(font, 16 * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_font_description_free(font);
  pango_layout_set_text(layout, utf8, -1);
  PangoRectangle ink;
  pango_layout_get_pixel_extents(layout, &ink, nullptr);
  // Subtracts the ink offset and half the ink size, so the ink box's centre lands on (cx, cy).
  cairo_move_to(cr, cx - ink.x - ink.width / 2.0, cy - ink.y - ink.height / 2.0);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
}

// How much of the ink a stamp leaves at a pixel: a fixed scatter of thinner spots, the same on
// every run.
double Wear(int x, int y) {
  // Each coordinate is multiplied by a constant and the two results are XORed; only the remainder
  // modulo 23 is used.
  const unsigned hash =
      (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u);
  // A remainder of 0 gives 0.55 and a remainder of 1 or 2 gives 0.8; the other 20 of the 23
  // remainders leave full ink.
  switch (hash % 23u) {
    case 0:
      return 0.55;
    case 1:
    case 2:
      return 0.8;
    default:
      return 1.0;
  }
}

}  // namespace

IndexedImage PaintIcon() {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kSide, kSide);
  cairo_t* cr = cairo_create(surface);
  // A square from 3 to 29 with corner radius 3, filled at full coverage.
  RoundedSquare(cr, 3, 3, 26, 3);
  cairo_fill(cr);

  // From here on, drawing removes coverage, so the stroke and the character come out as paper.
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  RoundedSquare(cr, 5.5, 5.5, 21, 1.5);
  cairo_set_line_width(cr, 1.3);
  cairo_stroke(cr);
  CutCharacter(cr, "乐", 16.0, 16.0);
  cairo_destroy(cr);
  // The surface is flushed before its bytes are read directly.
  cairo_surface_flush(surface);

  IndexedImage icon{kSide, kSide, {}, {}};
  // Index i lies i/255 of the way from paper to ink, so an index equals the coverage it stands
  // for.
  for (int i = 0; i < 256; ++i) icon.palette.push_back(Mix(kPaper, kInk, i / 255.0));
  const unsigned char* coverage = cairo_image_surface_get_data(surface);
  // Rows of an A8 surface may be padded, so the stride, not kSide, is the step between rows.
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      // Full coverage of 255 at a 0.55 spot gives 140.25.
      const double ink = coverage[static_cast<std::size_t>(y * stride + x)] * Wear(x, y);
      // Adding 0.5 before truncation rounds to the nearest index: 140.25 becomes 140.
      icon.indices.push_back(static_cast<std::uint8_t>(ink + 0.5));
    }
  }
  cairo_surface_destroy(surface);
  return icon;
}

}  // namespace prank::painter
