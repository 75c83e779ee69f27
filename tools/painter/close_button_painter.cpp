/*
 * Paints the close button's three faces pixel by pixel. Each face gets a row-indexed gradient
 * across its body columns and a separately graded edge column on the right. The normal and hover
 * faces also get a flat fill in their last two columns. A cross mark is drawn last, over
 * everything. The hover and pressed bodies start at column 2, leaving columns 0 and 1 to
 * PaintLeftEdge. Every row colour comes from GradientAt, so rows between the listed stops are
 * interpolated.
 */
#include "tools/painter/close_button_painter.h"

#include <array>
#include <span>

#include "tools/painter/colour_mix.h"
#include "tools/painter/cross_mark.h"

namespace prank::painter {
namespace {

const Pixel kMagentaPurple = MakePixel(200, 40, 200);

void PaintRows(Bitmap& face, int fromColumn, int toColumn, std::span<const ColourStop> rows) {
  for (int y = 0; y < face.Height(); ++y) {
    // toColumn is inclusive: 0 to 36 fills 37 columns.
    face.Fill({fromColumn, y, toColumn - fromColumn + 1, 1}, GradientAt(rows, y));
  }
}

void PaintColumn(Bitmap& face, int x, std::span<const ColourStop> rows) {
  // One colour per row, from the same kind of row-indexed stops as the body.
  for (int y = 0; y < face.Height(); ++y) face.Set(x, y, GradientAt(rows, y));
}

// The hover and pressed faces share their two left columns: a pale edge, then a dark line that
// pales downwards.
void PaintLeftEdge(Bitmap& face) {
  // The stops are placed from the face's own height, so the 20-row and 21-row faces each get the
  // full ramp.
  const int bottom = face.Height() - 1;
  // The line's middle stop sits at bottom / 2, which is row 9 on the hover face (bottom 19) and
  // row 10 on the pressed face (bottom 20), by integer division.
  const std::array edge = {ColourStop{0, MakePixel(172, 171, 202)},
                           ColourStop{bottom, MakePixel(200, 237, 253)}};
  const std::array line = {ColourStop{0, MakePixel(59, 22, 39)},
                           ColourStop{bottom / 2, MakePixel(112, 112, 150)},
                           ColourStop{bottom, MakePixel(184, 226, 250)}};
  PaintColumn(face, 0, edge);
  PaintColumn(face, 1, line);
}

}  // namespace

Bitmap PaintCloseNormal() {
  Bitmap face(40, 19);
  constexpr std::array kRows = {
      ColourStop{0, MakePixel(102, 207, 252)},
      ColourStop{1, MakePixel(91, 196, 241)},
      ColourStop{9, MakePixel(129, 212, 244)},
      ColourStop{18, MakePixel(197, 236, 253)},
  };
  // The row stops are 0, 1, 9 and 18. Row 5 lies halfway between 1 and 9, so each of its channels
  // is the rounded average of those two stops.
  PaintRows(face, 0, 36, kRows);
  constexpr std::array kEdge = {
      ColourStop{0, MakePixel(97, 132, 200)},
      ColourStop{1, MakePixel(156, 191, 255)},
      ColourStop{18, MakePixel(225, 228, 255)},
  };
  // Column 37 is the right edge, graded by row like the body.
  PaintColumn(face, 37, kEdge);
  // Columns 38 and 39 lie past the 38 visible columns and get one flat colour.
  face.Fill({38, 0, 2, face.Height()}, kMagentaPurple);
  // An 11 × 10 box at (15, 3), with thicker strokes than the marks on the other two faces.
  PaintCrossMark(face, {15, 3, 11, 10},
                 {.strokeHalfWidth = 1.1,
                  .fill = MakePixel(200, 250, 255),
                  .outline = MakePixel(113, 162, 194)});
  return face;
}

Bitmap PaintCloseHover() {
  Bitmap face(40, 20);
  constexpr std::array kRows = {
      ColourStop{0, MakePixel(245, 108, 76)},   ColourStop{1, MakePixel(199, 68, 38)},
      ColourStop{3, MakePixel(171, 62, 41)},    ColourStop{5, MakePixel(142, 64, 54)},
      ColourStop{7, MakePixel(128, 75, 81)},    ColourStop{9, MakePixel(134, 105, 125)},
      ColourStop{11, MakePixel(142, 136, 162)}, ColourStop{13, MakePixel(153, 167, 194)},
      ColourStop{15, MakePixel(171, 201, 227)}, ColourStop{19, MakePixel(202, 239, 255)},
  };
  // The body starts at column 2 because PaintLeftEdge paints columns 0 and 1 right after.
  PaintRows(face, 2, 36, kRows);
  PaintLeftEdge(face);
  constexpr std::array kEdge = {
      ColourStop{0, MakePixel(255, 99, 120)},
      ColourStop{9, MakePixel(196, 150, 200)},
      ColourStop{19, MakePixel(229, 231, 255)},
  };
  PaintColumn(face, 37, kEdge);
  face.Fill({38, 0, 2, face.Height()}, kMagentaPurple);
  // The hover mark's box is 9 × 8 at (16, 4).
  PaintCrossMark(face, {16, 4, 9, 8},
                 {.strokeHalfWidth = 0.75,
                  .fill = MakePixel(255, 242, 232),
                  .outline = MakePixel(84, 26, 30)});
  return face;
}

Bitmap PaintClosePressed() {
  Bitmap face(39, 21);
  constexpr std::array kRows = {
      ColourStop{0, MakePixel(176, 53, 45)},    ColourStop{1, MakePixel(126, 14, 0)},
      ColourStop{2, MakePixel(114, 22, 7)},     ColourStop{3, MakePixel(114, 38, 25)},
      ColourStop{5, MakePixel(123, 60, 55)},    ColourStop{8, MakePixel(146, 103, 112)},
      ColourStop{12, MakePixel(160, 162, 181)}, ColourStop{16, MakePixel(184, 208, 230)},
      ColourStop{20, MakePixel(212, 241, 255)},
  };
  // This face is 39 wide, so the body runs to column 37 and column 38 is its edge, with no flat
  // columns after it.
  PaintRows(face, 2, 37, kRows);
  PaintLeftEdge(face);
  constexpr std::array kEdge = {
      ColourStop{0, MakePixel(110, 20, 24)},
      ColourStop{3, MakePixel(104, 24, 28)},
      ColourStop{6, MakePixel(30, 84, 92)},
      ColourStop{20, MakePixel(36, 96, 104)},
  };
  PaintColumn(face, 38, kEdge);
  // Same size as the hover mark, one pixel to the right and one lower.
  PaintCrossMark(face, {17, 5, 9, 8},
                 {.strokeHalfWidth = 0.75,
                  .fill = MakePixel(253, 214, 209),
                  .outline = MakePixel(70, 16, 20)});
  return face;
}

}  // namespace prank::painter
