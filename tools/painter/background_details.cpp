/*
 * Paints the drawings on the background's panel into a given bitmap: a segmented emblem, a
 * magnifier with a word, and a sample title, close mark and message. Round and smooth shapes go
 * through Cairo on a CairoCanvas made over the picture, and text goes through DrawBitmapText
 * within a bounding rectangle. The close sample's divider is set pixel by pixel from the bands
 * already in the picture, so these functions run after the bands are painted.
 */
#include "tools/painter/background_details.h"

#include <array>
#include <cstddef>
#include <numbers>
#include <string_view>

#include "tools/painter/bitmap_text.h"
#include "tools/painter/cairo_canvas.h"
#include "tools/painter/colour_mix.h"
#include "tools/painter/cross_mark.h"

namespace prank::painter {
namespace {

constexpr double kPi = std::numbers::pi;
const Pixel kWhite = MakePixel(255, 255, 255);

// Starts a new path first, so the circle is not joined to whatever point the context was left at.
void FillCircle(CairoCanvas& canvas, double cx, double cy, double radius, Pixel colour) {
  cairo_t* cr = canvas.Context();
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
  canvas.SetColour(colour);
  cairo_fill(cr);
}

void PaintCloseSample(Bitmap& picture) {
  // A divider down the left edge of the button, darker with a light line beside it.
  for (int y = 3; y <= 20; ++y) {
    // Each row takes its colours from the band at column 216, just right of the divider, so the
    // divider follows the band's gradient from row 3 to row 20.
    const Pixel band = picture.At(216, y);
    picture.Set(214, y, Mix(band, MakePixel(30, 100, 150), 0.45));
    picture.Set(215, y, Mix(band, kWhite, 0.5));
  }
  PaintCrossMark(picture, {227, 6, 11, 10},
                 {.strokeHalfWidth = 1.1, .fill = kWhite, .outline = MakePixel(90, 150, 190)});
}

void PaintMessageSample(CairoCanvas& canvas) {
  // Covers x 12–232, y 33–130. The clip and each text's bound keep every drawing inside it.
  const Rect area = {12, 33, 221, 98};
  cairo_t* cr = canvas.Context();
  canvas.Clip(area);

  // A red picture with a white label, as a notification's sender picture.
  cairo_new_path(cr);
  cairo_rectangle(cr, 16, 37, 32, 32);
  // The gradient runs from the square's top to its bottom, y 37 to 69, so the two stops fall on
  // its edges. cairo_set_source takes its own reference, so the pattern can be released after the
  // fill.
  cairo_pattern_t* red = cairo_pattern_create_linear(0, 37, 0, 69);
  cairo_pattern_add_color_stop_rgb(red, 0, 236 / 255.0, 76 / 255.0, 60 / 255.0);
  cairo_pattern_add_color_stop_rgb(red, 1, 196 / 255.0, 28 / 255.0, 28 / 255.0);
  cairo_set_source(cr, red);
  cairo_fill(cr);
  cairo_pattern_destroy(red);
  const Rect labelInk = TextInk("通知");
  // Centred on the square's middle, (32, 53), since the square spans x 16–47 and y 37–68.
  DrawBitmapText(canvas, "通知", {32 - labelInk.width / 2, 53 - labelInk.height / 2}, kWhite, area);

  const Pixel ink = MakePixel(0, 51, 128);
  constexpr std::array<std::string_view, 2> kBesidePicture = {"您好！这是一条示例消息，",
                                                              "展示通知窗口的排版效果。"};
  constexpr std::array<std::string_view, 4> kBelowPicture = {
      "正文可以写上好几行字，超出的", "部分会被挡住。把鼠标移到正文", "上，文字会换一种颜色显示。",
      "祝您使用愉快！"};
  // Lines beside the picture start at x 56, 8 past its right edge, and are 16 apart. Lines below
  // start at y 74 and are 15 apart: 74, 89, 104, 119.
  int top = 38;
  for (const std::string_view line : kBesidePicture) {
    DrawBitmapText(canvas, line, {56, top}, ink, area);
    top += 16;
  }
  top = 74;
  for (const std::string_view line : kBelowPicture) {
    DrawBitmapText(canvas, line, {16, top}, ink, area);
    top += 15;
  }
  canvas.Unclip();
}

}  // namespace

void PaintEmblem(Bitmap& picture) {
  CairoCanvas canvas(picture);
  cairo_t* cr = canvas.Context();
  constexpr double kCx = 17.0;  // the emblem covers x 9–24 and y 8–23
  constexpr double kCy = 16.0;
  // The outer ring in eight bright segments. Each segment is drawn from its start all the way
  // round, over the ones before it, so that neighbours meet without an antialiasing seam.
  const std::array kSegments = {
      MakePixel(255, 204, 0), MakePixel(255, 136, 20), MakePixel(232, 48, 40),
      MakePixel(60, 180, 60), MakePixel(255, 204, 0),  MakePixel(255, 136, 20),
      MakePixel(232, 48, 40), MakePixel(60, 180, 60),
  };
  const double step = 2 * kPi / static_cast<double>(kSegments.size());
  for (std::size_t i = 0; i < kSegments.size(); ++i) {
    // Eight segments make a step of π/4, and every segment ends at 11π/8. Segment 0 starts at
    // −5π/8 and fills the whole ring, while the last starts at 9π/8 and fills one step. Each
    // visible slice is therefore one step wide, and the first is centred at the top.
    const double start = -kPi / 2 + step * static_cast<double>(i) - step / 2;
    cairo_new_path(cr);
    cairo_move_to(cr, kCx, kCy);
    cairo_arc(cr, kCx, kCy, 8.0, start, -kPi / 2 - step / 2 + 2 * kPi);
    cairo_close_path(cr);
    canvas.SetColour(kSegments[i]);
    cairo_fill(cr);
  }
  // Leaves the outer 2.8 of the segments as a ring. The blue centre and a lighter spot, one pixel
  // up and left, go on top.
  FillCircle(canvas, kCx, kCy, 5.2, kWhite);
  FillCircle(canvas, kCx, kCy, 3.6, MakePixel(30, 110, 220));
  FillCircle(canvas, kCx - 1.0, kCy - 1.0, 1.2, MakePixel(120, 180, 250));
}

void PaintViewLink(Bitmap& picture) {
  {
    CairoCanvas canvas(picture);
    cairo_t* cr = canvas.Context();
    // The magnifier's box, x 199–215, y 148–163.
    canvas.Clip({199, 148, 17, 16});
    // The handle first, so that the glass's rim lies over its end.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 2.6);
    cairo_move_to(cr, 204.5, 159.5);
    cairo_line_to(cr, 200.7, 163.3);
    canvas.SetColour(MakePixel(24, 64, 140));
    cairo_stroke(cr);

    cairo_new_path(cr);
    cairo_arc(cr, 209.0, 155.0, 6.2, 0, 2 * kPi);
    canvas.SetColour(MakePixel(182, 226, 250));
    // Keeps the circle's path so the rim is stroked along the same outline as the fill.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 1.4);
    canvas.SetColour(MakePixel(52, 132, 204));
    cairo_stroke(cr);

    // A glint on the glass.
    cairo_new_path(cr);
    // Angles from 1.05π to 1.45π lie in the upper-left quarter, because y grows downwards.
    cairo_arc(cr, 209.0, 155.0, 3.8, 1.05 * kPi, 1.45 * kPi);
    cairo_set_line_width(cr, 1.2);
    canvas.SetColour(kWhite);
    cairo_stroke(cr);
    // Unclipped before the word, which is bounded by its own rectangle, x 220–242, y 150–160.
    canvas.Unclip();

    DrawBitmapText(canvas, "查看", {220, 150}, MakePixel(0, 28, 48), {220, 150, 23, 11});
  }
}

void PaintCoveredSamples(Bitmap& picture) {
  PaintCloseSample(picture);
  CairoCanvas canvas(picture);
  // The title text is bounded to x 35–117, y 10–20.
  DrawBitmapText(canvas, "系统消息示例", {35, 10}, MakePixel(0, 0, 0), {35, 10, 83, 11});
  PaintMessageSample(canvas);
}

}  // namespace prank::painter
