#pragma once

#include <pango/pangocairo.h>

namespace prank {

// Lays out the text `layout` holds, wrapped to `width` Pango units or not at all (-1), with every
// glyph advancing by the width the rasteriser draws it at rather than the width of its outline.
//
// Pango shapes with the outlines' metrics, but at 12 pixels the font's hand-drawn bitmaps have
// advances of their own (an "m" 8 pixels wide where its outline asks for 10), and placing them
// by the outline leaves ragged gaps in Latin text. The difference of each character goes into the
// layout as letter spacing, so that line breaking already counts it; Pango puts half of a
// letter spacing before the glyph, which is taken back afterwards so each glyph starts where its
// pen position is, as the font was drawn.
//
// The glyph positions set here last until the layout is next changed.
void LayOutAtRasterAdvances(PangoLayout* layout, int width);

}  // namespace prank
