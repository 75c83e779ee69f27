/*
 * Checks OutlineRuns, which turns a picture and a key colour into one-row Rects covering the runs
 * of pixels that do not match the key, ordered top-down and left to right. The pictures are drawn
 * as text by Draw.
 */
#include "platform/picture/outline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace prank {
namespace {

const Colour kMagenta = ColourFromRef(0x00FF00FF);
const Pixel kKeyPixel = MakePixel(255, 0, 255);

// Rows drawn as text: '.' is the key, any other letter a colour of its own.
Bitmap Draw(const std::vector<std::string>& rows) {
  // The first row sets the width, so every row must be at least that long. Each letter's character
  // code becomes red, with green 10 and blue 20 keeping it apart from the key.
  Bitmap picture(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), kKeyPixel);
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      if (c != '.') picture.Set(x, y, MakePixel(static_cast<std::uint8_t>(c), 10, 20));
    }
  }
  return picture;
}

TEST(OutlineRuns, GivesEveryMaximalRunOfEachRowTopDownLeftToRight) {
  const Bitmap picture = Draw({
      "......",
      "ab..c.",
      "abcdef",
      ".a.a.a",
  });
  // Any key pixel breaks a run whatever the colours around it, while "abcdef" of six colours is
  // one run.
  const std::vector<Rect> expected = {
      {0, 1, 2, 1}, {4, 1, 1, 1}, {0, 2, 6, 1}, {1, 3, 1, 1}, {3, 3, 1, 1}, {5, 3, 1, 1},
  };
  EXPECT_EQ(OutlineRuns(picture, kMagenta), expected);
}

TEST(OutlineRuns, IsEmptyForAPictureOfOnlyTheKeyOrNoPicture) {
  EXPECT_TRUE(OutlineRuns(Bitmap(7, 3, kKeyPixel), kMagenta).empty());
  // A default Bitmap with no pixels also gives no runs.
  EXPECT_TRUE(OutlineRuns(Bitmap(), kMagenta).empty());
}

TEST(OutlineRuns, CountsAPixelOneUnitOffTheKeyInAnyChannelAsInside) {
  const std::vector<Pixel> nearKey = {
      MakePixel(254, 0, 255),
      MakePixel(255, 1, 255),
      MakePixel(255, 0, 254),
  };
  for (const Pixel p : nearKey) {
    Bitmap picture(5, 1, kKeyPixel);
    // One pixel one unit off the key in one channel must still give its own run, so the match
    // against the key is exact.
    picture.Set(2, 0, p);
    const std::vector<Rect> expected = {{2, 0, 1, 1}};
    EXPECT_EQ(OutlineRuns(picture, kMagenta), expected) << std::hex << p;
  }
}

TEST(OutlineRuns, ReadsTheKeyAsRedInTheLowByte) {
  // 0x00FF0000 stores blue 255: only pure blue pixels are outside.
  Bitmap picture(3, 1, MakePixel(255, 0, 0));
  picture.Set(1, 0, MakePixel(0, 0, 255));
  const std::vector<Rect> expected = {{0, 0, 1, 1}, {2, 0, 1, 1}};
  EXPECT_EQ(OutlineRuns(picture, ColourFromRef(0x00FF0000)), expected);
}

}  // namespace
}  // namespace prank
