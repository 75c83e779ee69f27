#pragma once

#include <string_view>

#include "platform/geometry.h"
#include "tools/painter/cairo_canvas.h"

namespace prank::painter {

// Text in the 12-pixel bitmap strike of a CJK interface font, drawn without antialiasing, as small
// interface text shows on the screen.

// The pixels `utf8` inks, relative to the point where drawing starts.
Rect TextInk(std::string_view utf8);

// Draws `utf8` in `colour` with the top-left of its ink at `inkTopLeft`, writing only inside
// `clip`.
void DrawBitmapText(CairoCanvas& canvas, std::string_view utf8, Point inkTopLeft, Pixel colour,
                    const Rect& clip);

}  // namespace prank::painter
