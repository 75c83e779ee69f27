#include "platform/text/raster_advances.h"

#include <cmath>
#include <map>
#include <memory>

namespace prank {
namespace {

struct AttrListUnref {
  void operator()(PangoAttrList* list) const { pango_attr_list_unref(list); }
};

struct GlyphFix {
  int correction = 0;     // raster advance minus outline advance, in Pango units
  int rasterAdvance = 0;  // in Pango units
  int xOffset = 0;        // the offset shaping gave the glyph, before any letter spacing
};

// Every glyph of the layout as laid out now, with the first byte of its character.
template <typename Visit>
void ForEachGlyph(GSList* lines, Visit visit) {
  for (GSList* l = lines; l; l = l->next) {
    for (GSList* r = static_cast<PangoLayoutLine*>(l->data)->runs; r; r = r->next) {
      auto* run = static_cast<PangoGlyphItem*>(r->data);
      for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
        visit(*run, run->glyphs->glyphs[i], run->item->offset + run->glyphs->log_clusters[i]);
      }
    }
  }
}

int RasterAdvance(const PangoGlyphItem& run, const PangoGlyphInfo& glyph) {
  cairo_scaled_font_t* font =
      pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run.item->analysis.font));
  const cairo_glyph_t cairoGlyph{glyph.glyph, 0, 0};
  cairo_text_extents_t extents;
  cairo_scaled_font_glyph_extents(font, &cairoGlyph, 1, &extents);
  return static_cast<int>(std::lround(extents.x_advance * PANGO_SCALE));
}

}  // namespace

void LayOutAtRasterAdvances(PangoLayout* layout, int width) {
  pango_layout_set_attributes(layout, nullptr);
  pango_layout_set_width(layout, -1);

  std::map<int, GlyphFix> fixes;  // by the character's first byte
  ForEachGlyph(pango_layout_get_lines_readonly(layout),
               [&fixes](const PangoGlyphItem& run, const PangoGlyphInfo& glyph, int byte) {
                 // Empty and missing glyphs are drawn by Pango itself, at its own widths.
                 if (glyph.glyph == PANGO_GLYPH_EMPTY || (glyph.glyph & PANGO_GLYPH_UNKNOWN_FLAG)) {
                   return;
                 }
                 const int advance = RasterAdvance(run, glyph);
                 if (advance != glyph.geometry.width) {
                   fixes[byte] = {advance - glyph.geometry.width, advance, glyph.geometry.x_offset};
                 }
               });

  if (!fixes.empty()) {
    const std::unique_ptr<PangoAttrList, AttrListUnref> spacing(pango_attr_list_new());
    const char* text = pango_layout_get_text(layout);
    for (const auto& [byte, fix] : fixes) {
      PangoAttribute* attribute = pango_attr_letter_spacing_new(fix.correction);
      attribute->start_index = static_cast<guint>(byte);
      attribute->end_index = static_cast<guint>(g_utf8_next_char(text + byte) - text);
      pango_attr_list_insert(spacing.get(), attribute);
    }
    pango_layout_set_attributes(layout, spacing.get());
  }
  pango_layout_set_width(layout, width);

  // Pango trims letter spacing at the ends of lines and zeroes whitespace there; what is left is
  // put back to the raster advance, which moves a line's end by a pixel at most.
  if (fixes.empty()) return;
  ForEachGlyph(pango_layout_get_lines(layout),
               [&fixes](const PangoGlyphItem&, PangoGlyphInfo& glyph, int byte) {
                 const auto fix = fixes.find(byte);
                 if (fix == fixes.end()) return;
                 glyph.geometry.x_offset = fix->second.xOffset;
                 if (glyph.geometry.width != 0) glyph.geometry.width = fix->second.rasterAdvance;
               });
}

}  // namespace prank
