/*
 * Lays out UTF-8 text with Pango in one fixed font at 12 pixels, with antialiasing off and full
 * hinting. It can either measure the text's ink box or draw the text onto a CairoCanvas.
 * MakeLayout builds the layout for whichever Cairo context it is given. TextInk measures on a
 * throwaway 1 × 1 surface. DrawBitmapText measures on the canvas's own context, then shifts the
 * drawing so that the ink's top-left, not the layout origin, lands on the requested point.
 */
#include "tools/painter/bitmap_text.h"

#include <pango/pangocairo.h>

#include <memory>

namespace prank::painter {
namespace {

constexpr const char* kFamily = "WenQuanYi Zen Hei Sharp";
// Set as an absolute size, so this counts device pixels, not points; it is multiplied by
// PANGO_SCALE because Pango sizes are in 1/PANGO_SCALE units.
constexpr int kFontPixels = 12;

struct GObjectUnref {
  // Lets unique_ptr release the layout by dropping its GObject reference.
  void operator()(void* object) const { g_object_unref(object); }
};
using LayoutPtr = std::unique_ptr<PangoLayout, GObjectUnref>;

LayoutPtr MakeLayout(cairo_t* cr, std::string_view utf8) {
  LayoutPtr layout(pango_cairo_create_layout(cr));
  PangoContext* context = pango_layout_get_context(layout.get());

  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_FULL);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
  pango_cairo_context_set_font_options(context, options);
  cairo_font_options_destroy(options);
  pango_context_set_language(context, pango_language_from_string("zh-cn"));
  // The layout must be told its context changed so that the new font options and language take
  // effect.
  pango_layout_context_changed(layout.get());

  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, kFamily);
  pango_font_description_set_absolute_size(font, kFontPixels * PANGO_SCALE);
  pango_layout_set_font_description(layout.get(), font);
  pango_font_description_free(font);

  pango_layout_set_text(layout.get(), utf8.data(), static_cast<int>(utf8.size()));
  return layout;
}

Rect InkOf(PangoLayout* layout) {
  PangoRectangle ink;
  // The ink rectangle in whole pixels, relative to the layout origin; the logical extents are not
  // asked for.
  pango_layout_get_pixel_extents(layout, &ink, nullptr);
  return {ink.x, ink.y, ink.width, ink.height};
}

}  // namespace

Rect TextInk(std::string_view utf8) {
  // Measuring needs only a context carrying the font settings, so a single pixel of surface is
  // enough and nothing is drawn on it.
  cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  cairo_t* cr = cairo_create(scratch);
  const Rect ink = InkOf(MakeLayout(cr, utf8).get());
  cairo_destroy(cr);
  cairo_surface_destroy(scratch);
  return ink;
}

void DrawBitmapText(CairoCanvas& canvas, std::string_view utf8, Point inkTopLeft, Pixel colour,
                    const Rect& clip) {
  cairo_t* cr = canvas.Context();
  const LayoutPtr layout = MakeLayout(cr, utf8);
  const Rect ink = InkOf(layout.get());
  // Clip saves the Cairo state, so Unclip also undoes the colour set after it.
  canvas.Clip(clip);
  canvas.SetColour(colour);
  // Subtracting the ink offset puts the ink's corner on inkTopLeft: ink at (1, 3) drawn for (10,
  // 20) starts the layout at (9, 17).
  cairo_move_to(cr, inkTopLeft.x - ink.x, inkTopLeft.y - ink.y);
  pango_cairo_show_layout(cr, layout.get());
  canvas.Unclip();
}

}  // namespace prank::painter
