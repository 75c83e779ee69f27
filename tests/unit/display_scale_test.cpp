/*
 * Tests the three steps of choosing a display scale. ScaleFromCount reads a forced whole count,
 * ScaleFromFontDpi turns a font density into a whole scale, and FitScaleToMonitor lowers a wanted
 * scale to what the monitor's size allows. Every case whose input cannot be used expects a scale
 * of 1.
 */
#include "platform/x11/x11_display_scale.h"

#include <gtest/gtest.h>

#include <string_view>

namespace prank {
namespace {

struct AskedScale {
  std::string_view text;
  int scale;
};

TEST(DisplayScaleTest, ForcedCountsThatAreNotWholeNumbersKeepScaleOne) {
  // Blanks around the number are accepted. A zero, a sign, a fraction, trailing letters or a count
  // too big to hold all fall back to 1.
  for (const AskedScale& c : {AskedScale{"2", 2},
                              {" 3 ", 3},
                              {"8", 8},
                              {"0", 1},
                              {"-2", 1},
                              {"", 1},
                              {"two", 1},
                              {"2x", 1},
                              {"2.5", 1},
                              {"99999999999999999999", 1}}) {
    EXPECT_EQ(ScaleFromCount(c.text), c.scale) << "PRANK_POPUP_SCALE=" << c.text;
  }
}

TEST(DisplayScaleTest, FontDensityRoundsToWholeScalesAndIgnoresWhatIsNotANumber) {
  // Each 96 is one unit of scale, with halves rounded up: 144 is 1.5 and gives 2, while 143 gives
  // 1. A huge density stops at 1000.
  for (const AskedScale& c : {AskedScale{"96", 1},
                              {"192", 2},
                              {"144", 2},
                              {"143", 1},
                              {"288.0", 3},
                              {"1e9", 1000},
                              {"1e300", 1000},
                              {"-192", 1},
                              {"0", 1},
                              {"nan", 1},
                              {"inf", 1},
                              {"", 1},
                              {"high", 1},
                              {"192dpi", 1}}) {
    EXPECT_EQ(ScaleFromFontDpi(c.text), c.scale) << "Xft.dpi: " << c.text;
  }
}

TEST(DisplayScaleTest, TheScaleNeverPutsTheRisenPopupOffTheMonitor) {
  struct Case {
    int wanted, width, height, scale;
  };
  // The monitor caps the scale: 1920x1080 allows 5 of a wanted 8 and 3840x2160 allows 10 of 20,
  // while a monitor 399 pixels high allows only 1. The result never drops below 1, even for a
  // wanted 0.
  for (const Case& c : {Case{1000, 1024, 768, 3},
                        {8, 1024, 768, 3},
                        {2, 1024, 768, 2},
                        {8, 3840, 2160, 8},
                        {20, 3840, 2160, 10},
                        {4, 1920, 1080, 4},
                        {8, 1920, 1080, 5},
                        {8, 2000, 399, 1},
                        {3, 200, 150, 1},
                        {0, 1024, 768, 1}}) {
    EXPECT_EQ(FitScaleToMonitor(c.wanted, c.width, c.height), c.scale)
        << c.wanted << " on " << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace prank
