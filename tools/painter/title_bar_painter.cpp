/*
 * Fills a 189 × 25 strip with one row gradient. It then blends four columns, two towards white and
 * two towards a blue, in rows 0 to 15, more weakly lower down.
 */
#include "tools/painter/title_bar_painter.h"

#include <array>

#include "tools/painter/colour_mix.h"

namespace prank::painter {

Bitmap PaintTitleBar() {
  constexpr std::array kRows = {
      ColourStop{0, MakePixel(96, 208, 255)},   ColourStop{1, MakePixel(72, 187, 234)},
      ColourStop{2, MakePixel(72, 187, 234)},   ColourStop{5, MakePixel(87, 198, 243)},
      ColourStop{10, MakePixel(130, 213, 247)}, ColourStop{15, MakePixel(175, 227, 249)},
      ColourStop{20, MakePixel(212, 240, 251)}, ColourStop{24, MakePixel(227, 246, 253)},
  };
  Bitmap strip(189, 25);
  for (int y = 0; y < strip.Height(); ++y) {
    strip.Fill({0, y, strip.Width(), 1}, GradientAt(kRows, y));
  }
  // The divider: a darker pair of columns between lighter ones, fading out towards its foot.
  for (int y = 0; y <= 15; ++y) {
    // Strength falls from 1 at row 0 to 0.25 at row 15.
    const double strength = 1.0 - y / 20.0;
    const auto shade = [&](int x, Pixel towards, double amount) {
      // Blends with the pixel already there, so the gradient underneath still shows through.
      strip.Set(x, y, Mix(strip.At(x, y), towards, amount * strength));
    };
    // At row 0 this column moves 18% of the way to white; at row 15 it moves 4.5%.
    shade(184, MakePixel(255, 255, 255), 0.18);
    shade(185, MakePixel(30, 110, 160), 0.16);
    shade(186, MakePixel(30, 110, 160), 0.16);
    shade(187, MakePixel(255, 255, 255), 0.18);
  }
  return strip;
}

}  // namespace prank::painter
