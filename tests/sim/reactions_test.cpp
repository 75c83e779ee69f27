#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "popup/layout.h"
#include "tests/sim/popup_fixture.h"

namespace prank {
namespace {

using testing::PopupFixture;

constexpr std::uint64_t HoldStart = 1470;
constexpr std::uint64_t FallStart = HoldStart + 1'000'001;
constexpr std::uint64_t ParkStart = FallStart + 21 * 70;

constexpr Point CloseButton = {230, 10};
constexpr Point Title = {60, 14};
constexpr Point Body = {40, 60};
constexpr Point Frame = {1, 100};  // the window's own area
constexpr Point BoxMargin = {14, 40};
constexpr Point Signature = {200, 125};

// "你也想这样整蛊你的朋友吗？" in GBK, the first line of the prank message.
constexpr std::string_view PrankFirstLine =
    "\xC4\xE3\xD2\xB2\xCF\xEB\xD5\xE2\xD1\xF9\xD5\xFB\xB9\xC6\xC4\xE3\xB5\xC4\xC5\xF3\xD3\xD1\xC2"
    "\xF0\xA3\xBF\r\n";
constexpr std::string_view PrankCaption = "\xD0\xC5\xCF\xA2\xA3\xBA";  // "信息："

class Reactions : public PopupFixture {
 protected:
  Colour BodyColour() const { return popup.GetFace().TextColour(ControlName::透明标签_内容); }
};

TEST_F(Reactions, TheBodyLightsUpUnderThePointerAndDarkensOverTheBareWindow) {
  struct Step {
    Point at;
    Colour expected;
    bool redraws;
  };
  const std::vector<Step> steps = {
      {Frame, BodyNormalColour, false},  // already normal: nothing is written
      {Body, BodyHoverColour, true},       {{Body.x + 5, Body.y + 3}, BodyHoverColour, false},
      {BoxMargin, BodyHoverColour, false}, {Signature, BodyHoverColour, false},
      {Title, BodyHoverColour, false},     {CloseButton, BodyHoverColour, false},
      {{240, 40}, BodyHoverColour, false},  // the hand spot on the box's edge
      {Frame, BodyNormalColour, true},
  };
  std::vector<Colour> colours;
  std::vector<int> presents;
  std::uint64_t t = HoldStart + 100;
  for (const Step& step : steps) {
    PointAt(t, step.at);
    // Leave the close button again at once, so its own redraws do not count.
    if (step.at == CloseButton) PointAt(t + 1, Title);
    sim.At(t + 5, [&] {
      colours.push_back(BodyColour());
      presents.push_back(sim.Presents());
    });
    t += 10;
  }
  ASSERT_EQ(RunUntilClose(t), 0);
  int before = presents.front();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(colours[i], steps[i].expected) << "step " << i;
    const bool redrew = presents[i] != before;
    if (steps[i].at != CloseButton) {
      EXPECT_EQ(redrew, steps[i].redraws) << "step " << i;
    }
    before = presents[i];
  }
}

TEST_F(Reactions, APressOnTheTitleOrBodyOpensTheBoxAndThePopupIgnoresThePointerMeanwhile) {
  sim.DismissBoxesAfter(5000);
  PointAt(HoldStart + 100, Title);
  Press(HoldStart + 100);
  Release(HoldStart + 101);
  ClickAt(HoldStart + 200, Body);  // ignored: the box is open
  PointAt(HoldStart + 300, Body);  // no hover while the box is open
  Colour colourDuringBox{};
  sim.At(HoldStart + 400, [&] { colourDuringBox = BodyColour(); });
  ClickAt(HoldStart + 6000, Body);
  PointAt(HoldStart + 12'000, Title);
  Press(HoldStart + 12'000, PointerButton::Right);  // right and middle presses do nothing
  Press(HoldStart + 12'001, PointerButton::Middle);
  ASSERT_EQ(RunUntilClose(HoldStart + 20'000), 0);

  ASSERT_EQ(sim.MessageBoxes().size(), 2u);
  EXPECT_EQ(sim.MessageBoxes()[0].shownAt, HoldStart + 100);
  EXPECT_EQ(sim.MessageBoxes()[1].shownAt, HoldStart + 6000);
  for (const SimMessageBox& box : sim.MessageBoxes()) {
    EXPECT_EQ(box.caption, PrankCaption);
    EXPECT_TRUE(box.text.starts_with(PrankFirstLine));
    EXPECT_FALSE(box.text.ends_with("\n"));
  }
  EXPECT_EQ(colourDuringBox, BodyNormalColour);
}

TEST_F(Reactions, TheCycleGoesOnBehindAnOpenBox) {
  sim.DismissBoxesAfter(3000);
  ClickAt(700, Title);  // during the rise
  ASSERT_EQ(RunUntilClose(5000), 0);
  EXPECT_EQ(PositionAt(1400), (Point{754, 568}));
  EXPECT_EQ(sim.MessageBoxes().at(0).dismissedAt, 3700u);
}

struct ClosePhaseCase {
  std::string name;
  std::uint64_t clickAt;
  std::uint64_t boxShownAt;
  std::uint64_t hiddenAt;  // a moment the popup must be hidden
  std::uint64_t watchAt;
  int rise, fall;  // the timers' periods at watchAt
  std::uint64_t boxOpenMs = 1000;
};

// Names the case in test output instead of dumping its bytes, unused ones included.
void PrintTo(const ClosePhaseCase& c, std::ostream* os) {
  *os << c.name;
}

class CloseButtonPhase : public ::testing::TestWithParam<ClosePhaseCase> {};

TEST_P(CloseButtonPhase, HidesWaitsRestartsTheRiseAndShowsTheBox) {
  const ClosePhaseCase& c = GetParam();
  testing::PopupRun run;
  run.sim.DismissBoxesAfter(c.boxOpenMs);
  if (c.name == "Stalled") run.DragBy(500'000, -30, 0);
  run.ClickAt(c.clickAt, CloseButton);
  int rise = -1, fall = -1;
  run.WatchTimers(c.watchAt, rise, fall);
  ASSERT_EQ(run.RunUntilClose(c.watchAt + 1), 0);

  ASSERT_EQ(run.sim.MessageBoxes().size(), 1u);
  EXPECT_EQ(run.sim.MessageBoxes()[0].shownAt, c.boxShownAt);
  EXPECT_FALSE(run.VisibleAt(c.hiddenAt));
  EXPECT_EQ(std::make_pair(rise, fall), std::make_pair(c.rise, c.fall));
}

INSTANTIATE_TEST_SUITE_P(
    Reactions, CloseButtonPhase,
    ::testing::Values(
        // The running rise timer brings it back at the next tick and holds inside the click's
        // wait; afterwards both timers run.
        ClosePhaseCase{"Rising", 735, 2170 + 1'000'001, 736, 2170 + 1'000'001 + 35, 70, 70},
        // Nothing runs, so it stays away for a whole hold; the box is dismissed before the new
        // hold, so the interrupted hold then starts the fall timer too.
        ClosePhaseCase{"Holding", 500'000, 1'500'001, 1'000'000, 1'500'001 + 1200, 70, 70},
        // The same, but the box stays open past the new hold: that hold runs inside the box and
        // the cycle goes on normally with the fall.
        ClosePhaseCase{"HoldingBoxKeptOpen", 500'000, 1'500'001, 1'000'000,
                       1'500'001 + 1470 + 1'000'001 + 100, 0, 70, 10'000},
        // The fall timer parks it inside the click's wait: it stays away for a whole park.
        ClosePhaseCase{"Falling", FallStart + 735, FallStart + 770 + 100'000'001, 50'000'000,
                       FallStart + 770 + 100'000'001 + 100, 70, 0},
        ClosePhaseCase{"Parked", 50'000'000, 51'000'001, 50'500'000, 51'000'001 + 100, 70, 0},
        ClosePhaseCase{"Stalled", 2'000'000, 3'000'001, 2'500'000, 3'000'001 + 100, 70, 0}),
    [](const auto& test) { return test.param.name; });

TEST_F(Reactions, TheClosePassPutsThePopupBackAtTheStartAndRisesFromThere) {
  sim.DismissBoxesAfter(1000);
  DragBy(500'000, -30, 0);
  ClickAt(2'000'000, CloseButton);
  ASSERT_EQ(RunUntilClose(3'000'001 + 2 * 70 + 1), 0);
  EXPECT_EQ(PositionAt(2'000'000), (Point{754, 768}));
  EXPECT_FALSE(VisibleAt(3'000'001 + 69));
  EXPECT_TRUE(VisibleAt(3'000'001 + 70));
  EXPECT_EQ(PositionAt(3'000'001 + 140), (Point{754, 748}));
  EXPECT_EQ(sim.Activations(), 2);  // the rise tick that found it hidden showed it again
}

TEST_F(Reactions, TwoClicksDuringARiseGiveTwoBoxesTheLaterFirst) {
  sim.DismissBoxesAfter(1000);
  ClickAt(735, CloseButton);
  ClickAt(1085, CloseButton);  // shown again by the next tick, clicked again
  ASSERT_EQ(RunUntilClose(1'010'000), 0);
  // The second pass's wait holds the new rise's hold, so its box comes first; the first pass's box
  // follows once that one is dismissed.
  ASSERT_EQ(sim.MessageBoxes().size(), 2u);
  EXPECT_EQ(sim.MessageBoxes()[0].shownAt, 1120 + 1400 + 1'000'001);
  EXPECT_EQ(sim.MessageBoxes()[1].shownAt, 1120 + 1400 + 1'000'001 + 1000);
}

TEST_F(Reactions, ClosingTheWindowDuringTheClosePassEndsAtOnceWithoutABox) {
  ClickAt(500'000, CloseButton);
  ASSERT_EQ(RunUntilClose(600'000), 0);
  EXPECT_EQ(sim.Now(), 600'000u);
  EXPECT_TRUE(sim.MessageBoxes().empty());
}

TEST_F(Reactions, ClosingTheWindowWithABoxOpenEndsAtOnce) {
  ClickAt(HoldStart + 100, Title);
  ASSERT_EQ(RunUntilClose(HoldStart + 5000), 0);
  EXPECT_EQ(sim.Now(), HoldStart + 5000);
  ASSERT_EQ(sim.MessageBoxes().size(), 1u);
}

TEST_F(Reactions, ABoxOpenedDuringAHoldLengthensTheHoldUntilItIsDismissed) {
  constexpr std::uint64_t Dismissed = 2'000'000;
  sim.DismissBoxesAfter(Dismissed - (HoldStart + 100));
  ClickAt(HoldStart + 100, Title);
  ASSERT_EQ(RunUntilClose(Dismissed + 200), 0);
  EXPECT_EQ(PositionAt(Dismissed + 69), (Point{754, 568}));
  EXPECT_EQ(PositionAt(Dismissed + 70), (Point{754, 578}));
}

TEST_F(Reactions, TheHoverColourOutlastsHidingShowingABoxAndLeavingThePopup) {
  sim.DismissBoxesAfter(1000);
  PointAt(HoldStart + 100, Body);
  ClickAt(HoldStart + 200, CloseButton);  // hides it; it comes back with the box a hold later
  // Leave the popup straight from the body, without crossing the bare window.
  PointAt(HoldStart + 200 + 1'000'001 + 2000, Body);
  sim.At(HoldStart + 200 + 1'000'001 + 2001, [this] { sim.MovePointer(10, 10); });
  std::vector<Colour> seen;
  for (std::uint64_t t : {HoldStart + 150, HoldStart + 300, HoldStart + 200 + 1'000'001 + 500,
                          HoldStart + 200 + 1'000'001 + 1500, HoldStart + 200 + 1'000'001 + 2500}) {
    sim.At(t, [&] { seen.push_back(BodyColour()); });
  }
  ASSERT_EQ(RunUntilClose(HoldStart + 200 + 1'000'001 + 3000), 0);
  EXPECT_EQ(seen, std::vector<Colour>(5, BodyHoverColour));
  EXPECT_EQ(sim.MessageBoxes().size(), 1u);
}

TEST_F(Reactions, ThePopupTakesNoPointerInputUntilTheBoxCallHasReturned) {
  // A close pass during the hold shows its box as the new rise starts; the box stays open past the
  // new hold's start, so that hold runs inside the box call, which returns only when it ends.
  constexpr std::uint64_t BoxShown = 1'500'001;
  constexpr std::uint64_t InnerHoldEnds = BoxShown + 1470 + 1'000'001;
  sim.DismissBoxesAfter(10'000);
  ClickAt(500'000, CloseButton);
  ClickAt(2'000'000, Title);  // box dismissed, but its call has not returned
  PointAt(2'000'100, Body);
  Colour colourWhileDisabled{};
  sim.At(2'000'200, [&] { colourWhileDisabled = BodyColour(); });
  ClickAt(InnerHoldEnds + 1000, Title);
  ASSERT_EQ(RunUntilClose(InnerHoldEnds + 20'000), 0);

  ASSERT_EQ(sim.MessageBoxes().size(), 2u);
  EXPECT_EQ(sim.MessageBoxes()[0].shownAt, BoxShown);
  EXPECT_EQ(sim.MessageBoxes()[0].dismissedAt, BoxShown + 10'000);
  EXPECT_EQ(sim.MessageBoxes()[0].returnedAt, InnerHoldEnds);
  EXPECT_EQ(sim.MessageBoxes()[1].shownAt, InnerHoldEnds + 1000);
  EXPECT_EQ(colourWhileDisabled, BodyNormalColour);
}

}  // namespace
}  // namespace prank
