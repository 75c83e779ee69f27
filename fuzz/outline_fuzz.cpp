// The window's outline cut from any bytes, as the popup cuts it from its background picture:
// DecodePicture picks the decoder by the first bytes, then OutlineRuns. The key is the top-left
// pixel's colour, which is what a picture with cut corners has there. The runs must cover exactly
// the pixels whose colour is not the key, each run as long as it can be, in order.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/picture_checks.h"
#include "platform/colour.h"
#include "platform/picture/outline.h"
#include "platform/picture/picture.h"

namespace {

using prank::fuzz::Require;

void CheckRuns(const prank::Bitmap& picture, prank::Colour key,
               const std::vector<prank::Rect>& runs) {
  const prank::Pixel keyPixel = prank::PixelFromColour(key);
  const auto inside = [&](int x, int y) { return picture.At(x, y) != keyPixel; };
  std::size_t covered = 0;
  const prank::Rect* previous = nullptr;
  for (const prank::Rect& run : runs) {
    Require(run.height == 1 && run.width >= 1, "a run is one row high and not empty");
    Require(run.y >= 0 && run.y < picture.Height(), "a run lies on a row of the picture");
    Require(run.x >= 0 && run.x + run.width <= picture.Width(), "a run lies inside its row");
    if (previous) {
      Require(
          run.y > previous->y || (run.y == previous->y && run.x > previous->x + previous->width),
          "runs go top down, left to right, apart from each other");
    }
    Require(run.x == 0 || !inside(run.x - 1, run.y), "a run starts at a key pixel or the edge");
    const int end = run.x + run.width;
    Require(end == picture.Width() || !inside(end, run.y), "a run ends at a key pixel or the edge");
    for (int x = run.x; x < end; ++x) Require(inside(x, run.y), "a run holds no key pixel");
    covered += static_cast<std::size_t>(run.width);
    previous = &run;
  }
  std::size_t outside = 0;
  for (const prank::Pixel p : picture.Pixels()) outside += p != keyPixel;
  Require(covered == outside, "the runs cover every pixel that is not the key");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const prank::Bitmap picture = prank::DecodePicture(std::span(data, size));
  prank::fuzz::CheckDecoded(picture);
  const prank::Colour key =
      picture.Empty() ? prank::ColourFromRef(0x00FF00FF) : prank::ColourFromPixel(picture.At(0, 0));
  const std::vector<prank::Rect> runs = prank::OutlineRuns(picture, key);
  CheckRuns(picture, key, runs);
  return 0;
}
