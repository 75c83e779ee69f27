#include "tools/painter/background_painter.h"

#include <algorithm>
#include <array>

#include "tools/painter/background_details.h"
#include "tools/painter/colour_mix.h"

namespace prank::painter {
namespace {

constexpr int kWidth = 257;
constexpr int kHeight = 175;
// Panel columns inside the frame, and the last row above the bottom frame line.
constexpr int kInnerLeft = 2;
constexpr int kInnerRight = 251;
constexpr int kLastInnerRow = 171;

const Pixel kKey = MakePixel(255, 0, 255);
const Pixel kWhite = MakePixel(255, 255, 255);
const Pixel kFrame = MakePixel(34, 108, 138);
const Pixel kFrameLight = MakePixel(47, 115, 143);  // column 252 beside the title band's top
const Pixel kTopCorner = MakePixel(65, 149, 184);
const Pixel kBottomCorner = MakePixel(123, 170, 189);

// The title band, strongest just below its highlight row and paling to white by row 31.
constexpr std::array kTitleBand = {
    ColourStop{2, MakePixel(107, 204, 244)},  ColourStop{3, MakePixel(62, 189, 241)},
    ColourStop{9, MakePixel(103, 203, 244)},  ColourStop{14, MakePixel(147, 218, 247)},
    ColourStop{20, MakePixel(198, 235, 251)}, ColourStop{26, MakePixel(228, 246, 253)},
    ColourStop{27, MakePixel(241, 250, 254)}, ColourStop{28, MakePixel(248, 252, 254)},
    ColourStop{29, MakePixel(251, 254, 255)}, ColourStop{30, MakePixel(253, 255, 255)},
    ColourStop{31, MakePixel(255, 255, 255)},
};
constexpr int kBodyTop = 31;
constexpr int kBodyBottom = 141;
const Pixel kBodyBottomColour = MakePixel(238, 249, 254);
constexpr std::array kBottomBand = {
    ColourStop{144, MakePixel(237, 249, 254)},
    ColourStop{170, MakePixel(233, 247, 253)},
};
const Pixel kLastRowColour = MakePixel(238, 249, 254);

constexpr int kSeparatorRow = 142;
constexpr int kSeparatorLeft = 5;
constexpr int kSeparatorRight = 248;
constexpr int kSeparatorFade = 4;  // pixels at each end that blend into the band
const Pixel kSeparator = MakePixel(179, 222, 246);

// The body stays white for most of its height and only pales into blue near the bottom band.
Pixel BodyColour(int y) {
  const double t = static_cast<double>(y - kBodyTop) / (kBodyBottom - kBodyTop);
  return Mix(kWhite, kBodyBottomColour, t * t);
}

Pixel RowColour(int y) {
  if (y < kBodyTop) return GradientAt(kTitleBand, y);
  if (y <= kSeparatorRow) return BodyColour(std::min(y, kBodyBottom));
  if (y == kLastInnerRow) return kLastRowColour;
  return GradientAt(kBottomBand, y);
}

void PaintBands(Bitmap& picture) {
  for (int y = 2; y <= kLastInnerRow; ++y) {
    const Pixel colour = RowColour(y);
    picture.Fill({kInnerLeft, y, kInnerRight - kInnerLeft + 1, 1}, colour);
    // A thin inner highlight down both sides of the panel.
    if (y > 2 && y < kLastInnerRow) {
      const Pixel highlight = Mix(colour, kWhite, 0.3);
      picture.Set(kInnerLeft, y, highlight);
      picture.Set(kInnerRight, y, highlight);
    }
  }
}

void PaintSeparator(Bitmap& picture) {
  for (int x = kSeparatorLeft; x <= kSeparatorRight; ++x) {
    const int fromEnd = std::min(x - kSeparatorLeft, kSeparatorRight - x);
    const double strength =
        fromEnd >= kSeparatorFade ? 1.0 : (fromEnd + 1.0) / (kSeparatorFade + 1.0);
    picture.Set(x, kSeparatorRow, Mix(picture.At(x, kSeparatorRow), kSeparator, strength));
    picture.Set(x, kSeparatorRow + 1, kWhite);
  }
}

void PaintFrame(Bitmap& picture) {
  picture.Fill({3, 1, 248, 1}, kFrame);
  picture.Fill({3, 172, 248, 1}, kFrame);
  picture.Fill({1, 3, 1, 168}, kFrame);
  picture.Fill({252, 3, 1, 168}, kFrame);
  picture.Fill({252, 3, 1, 16}, kFrameLight);
  picture.Set(2, 2, kTopCorner);
  picture.Set(251, 2, kTopCorner);
  picture.Set(2, 171, kBottomCorner);
  picture.Set(251, 171, kBottomCorner);
}

}  // namespace

Bitmap PaintBackground() {
  Bitmap picture(kWidth, kHeight, kKey);
  PaintBands(picture);
  PaintSeparator(picture);
  PaintFrame(picture);
  PaintEmblem(picture);
  PaintViewLink(picture);
  PaintCoveredSamples(picture);
  return picture;
}

}  // namespace prank::painter
