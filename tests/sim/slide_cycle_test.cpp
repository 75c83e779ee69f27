#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/sim/popup_fixture.h"

namespace prank {
namespace {

using testing::PopupFixture;

class SlideCycle : public PopupFixture {
 protected:
  explicit SlideCycle(SimConfig config = {}) : PopupFixture(config) {}
};

// On 1024 × 768 the hold starts with the 21st rise tick at 1,470 ms, lasts 1,000,000 ms plus the
// one millisecond by which a wait always overshoots, and so on.
constexpr std::uint64_t HoldStart = 1470;
constexpr std::uint64_t FallStart = HoldStart + 1'000'001;
constexpr std::uint64_t ParkStart = FallStart + 21 * 70;
constexpr std::uint64_t NextRise = ParkStart + 100'000'001;

TEST_F(SlideCycle, UndisturbedCycleOnA1024By768Screen) {
  struct Periods {
    std::uint64_t at;
    int rise = -1;
    int fall = -1;
  };
  std::vector<Periods> watched = {{HoldStart - 1}, {HoldStart + 1}, {FallStart + 1},
                                  {ParkStart + 1}, {NextRise - 1},  {NextRise + 1}};
  for (Periods& p : watched) WatchTimers(p.at, p.rise, p.fall);
  ASSERT_EQ(RunUntilClose(NextRise + 2 * 70), 0);

  EXPECT_EQ(PositionAt(0), (Point{754, 768}));
  EXPECT_TRUE(VisibleAt(0));
  for (int tick = 1; tick <= 20; ++tick) {
    EXPECT_EQ(PositionAt(70 * tick), (Point{754, 768 - 10 * tick})) << "rise tick " << tick;
    EXPECT_EQ(PositionAt(FallStart + 70 * tick), (Point{754, 568 + 10 * tick}))
        << "fall tick " << tick;
  }
  EXPECT_EQ(PositionAt(FallStart - 1), (Point{754, 568}));
  EXPECT_EQ(PositionAt(NextRise + 69), (Point{754, 768}));
  EXPECT_EQ(PositionAt(NextRise + 70), (Point{754, 758}));

  const std::vector<std::pair<int, int>> expected = {{70, 0}, {0, 0}, {0, 70},
                                                     {0, 0},  {0, 0}, {70, 0}};
  for (std::size_t i = 0; i < watched.size(); ++i) {
    EXPECT_EQ(std::make_pair(watched[i].rise, watched[i].fall), expected[i])
        << "at " << watched[i].at;
  }
  // Shown once, by start-up: the cycle itself never takes the focus.
  EXPECT_EQ(sim.Activations(), 1);
}

TEST(SlideCycleScale, TheCycleCountsInTheProgramsPixelsAtAnyScale) {
  for (const int scale : {2, 3}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    testing::PopupRun run(SimConfig{.displayScale = scale});
    run.DragBy(FallStart - 100, 0, -30);  // a vertical drag by 30 of the program's pixels
    ASSERT_EQ(run.RunUntilClose(FallStart + 30 * 70), 0);
    EXPECT_EQ(run.PositionAt(0), (Point{754, 768}));
    EXPECT_EQ(run.PositionAt(70), (Point{754, 758}));
    EXPECT_EQ(run.PositionAt(HoldStart), (Point{754, 568}));
    EXPECT_EQ(run.PositionAt(FallStart - 90), (Point{754, 538}));
    // Down from the dropped place in steps of 10, to the bottom edge in 23 ticks.
    EXPECT_EQ(run.PositionAt(FallStart + 70), (Point{754, 548}));
    EXPECT_EQ(run.PositionAt(FallStart + 23 * 70), (Point{754, 768}));
    EXPECT_EQ(run.PositionAt(FallStart + 30 * 70), (Point{754, 768}));
    EXPECT_EQ(run.sim.Screen().Width(), 254 * scale);
  }
}

struct ScreenChangeCase {
  std::string name;
  int width, height;        // at start
  int newWidth, newHeight;  // from the middle of the first park on
  std::vector<std::pair<std::uint64_t, Point>> positions;
  std::uint64_t watchAt;
  int rise, fall;  // the timers' periods at watchAt
};

// Names the case in test output instead of dumping its bytes, unused ones included.
void PrintTo(const ScreenChangeCase& c, std::ostream* os) {
  *os << c.name;
}

class ScreenChange : public ::testing::TestWithParam<ScreenChangeCase> {};

TEST_P(ScreenChange, WhileParked) {
  const ScreenChangeCase& c = GetParam();
  testing::PopupRun run(SimConfig{.screenWidth = c.width, .screenHeight = c.height});
  run.sim.At(ParkStart + 1000, [&] { run.sim.SetScreenSize(c.newWidth, c.newHeight); });
  int rise = -1, fall = -1;
  run.WatchTimers(c.watchAt, rise, fall);
  std::uint64_t end = c.watchAt;
  for (const auto& position : c.positions) end = std::max(end, position.first);
  ASSERT_EQ(run.RunUntilClose(end + 1), 0);
  for (const auto& [at, position] : c.positions) {
    EXPECT_EQ(run.PositionAt(at), position) << "at " << at;
  }
  EXPECT_EQ(std::make_pair(rise, fall), std::make_pair(c.rise, c.fall));
}

INSTANTIATE_TEST_SUITE_P(
    SlideCycle, ScreenChange,
    ::testing::Values(
        // Rises 40 ticks from 800 to 400, holds, falls to the new bottom and parks.
        ScreenChangeCase{"TallerToShorter",
                         1024,
                         800,
                         1024,
                         600,
                         {{NextRise + 40 * 70, {754, 400}},
                          {NextRise + 41 * 70 + 1'000'001 + 20 * 70, {754, 600}}},
                         NextRise + 41 * 70 + 1'000'001 + 21 * 70 + 1,
                         0,
                         0},
        // The first rise tick finds the top already at the new height - 200 and holds at once.
        ScreenChangeCase{
            "ShorterToTaller",
            1024,
            600,
            1024,
            800,
            {{NextRise + 70, {754, 600}}, {NextRise + 70 + 1'000'001 + 70, {754, 610}}},
            NextRise + 71,
            0,
            0},
        // The target 824 lies below the popup: it rises across the screen, off the top, and is
        // held at the clamp while the rise timer keeps ticking.
        ScreenChangeCase{"TallerPassesItsTarget",
                         1024,
                         768,
                         1024,
                         1024,
                         {{NextRise + 3339 * 70, {754, -32622}},
                          {NextRise + 3340 * 70, {754, -32627}},
                          {NextRise + 3400 * 70, {754, -32627}}},
                         NextRise + 3400 * 70 + 1,
                         70,
                         0},
        // A wider screen makes the left edge wrong: one hold without moving, then a stall, in
        // plain view inside the larger screen.
        ScreenChangeCase{
            "WiderStalls",
            1024,
            768,
            1280,
            1024,
            {{NextRise + 70, {754, 768}}, {NextRise + 70 + 1'000'001 + 140, {754, 768}}},
            NextRise + 70 + 1'000'001 + 140,
            0,
            0}),
    [](const auto& test) { return test.param.name; });

TEST_F(SlideCycle, AHorizontalDragStallsTheCycleAfterTheHold) {
  DragBy(500'000, -30, 0);
  int rise = -1, fall = -1;
  WatchTimers(FallStart + 71, rise, fall);
  ASSERT_EQ(RunUntilClose(FallStart + 1000), 0);
  EXPECT_EQ(PositionAt(500'010), (Point{724, 568}));
  EXPECT_EQ(PositionAt(FallStart + 1000), (Point{724, 568}));
  EXPECT_EQ(std::make_pair(rise, fall), std::make_pair(0, 0));
}

TEST_F(SlideCycle, AVerticalDragFollowsTheMultipleOfTenRule) {
  struct Case {
    int dy;
    std::uint64_t at;
    Point expected;
    int fall;
  };
  const std::vector<Case> cases = {
      {50, FallStart + 15 * 70, {754, 768}, 70},  // 618 falls to 768 in 15 ticks
      {50, FallStart + 16 * 70 + 1, {754, 768}, 0},
      {5, FallStart + 21 * 70, {754, 783}, 70},  // 573 never meets 768
      {5, FallStart + 3300 * 70, {754, 32627}, 70},
  };
  for (const Case& c : cases) {
    testing::PopupRun run;
    run.DragBy(500'000, 0, c.dy);
    int rise = -1, fall = -1;
    run.WatchTimers(c.at + 1, rise, fall);
    ASSERT_EQ(run.RunUntilClose(c.at + 2), 0);
    EXPECT_EQ(run.PositionAt(c.at), c.expected) << "drag by " << c.dy << " at " << c.at;
    EXPECT_EQ(fall, c.fall) << "drag by " << c.dy << " at " << c.at;
  }
}

TEST(SlideCycleEnd, ClosingTheWindowEndsTheProgramAtOnceInEveryPhase) {
  struct Case {
    std::string phase;
    std::uint64_t closeAt;
  };
  const std::vector<Case> cases = {
      {"Rising", 735}, {"Holding", 500'000}, {"Falling", FallStart + 735}, {"Parked", 50'000'000}};
  for (const Case& c : cases) {
    testing::PopupRun run;
    EXPECT_EQ(run.RunUntilClose(c.closeAt), 0) << c.phase;
    EXPECT_EQ(run.sim.Now(), c.closeAt) << c.phase;
    EXPECT_FALSE(run.sim.WindowExists()) << c.phase;
  }
}

}  // namespace
}  // namespace prank
