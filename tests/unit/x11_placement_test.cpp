#include "platform/x11/x11_placement.h"

#include <gtest/gtest.h>

namespace prank {
namespace {

constexpr Point kA{754, 768};
constexpr Point kB{754, 758};
constexpr Point kC{754, 748};
constexpr Point kPulledUp{754, 751};  // where openbox puts a window asked to stand at kA

// Without a manager the server answers every move, in order, with the position asked for; the
// program must see its last write until the last answer is in, or "set left, then set top"
// would read a stale edge back.
TEST(WindowPlacement, TheLastWriteStandsUntilEveryMoveIsAnswered) {
  WindowPlacement placement({0, 0});
  placement.Written(kA, 0);
  placement.Written(kB, 1);
  EXPECT_EQ(placement.Reported(kA, 2), std::nullopt);
  EXPECT_TRUE(placement.Settling(2));
  EXPECT_EQ(placement.Position(), kB);
  EXPECT_EQ(placement.Reported(kB, 3), std::nullopt);
  EXPECT_FALSE(placement.Settling(3));
  EXPECT_EQ(placement.Position(), kB);
}

TEST(WindowPlacement, AnAnswerToALaterMoveAnswersTheEarlierOnes) {
  WindowPlacement placement({0, 0});
  placement.Written(kA, 0);
  placement.Written(kB, 0);
  placement.Written(kC, 0);
  EXPECT_EQ(placement.Reported(kB, 1), std::nullopt);
  EXPECT_TRUE(placement.Settling(1));
  EXPECT_EQ(placement.Reported(kC, 2), std::nullopt);
  EXPECT_FALSE(placement.Settling(2));
}

// A manager may put the window elsewhere than asked; its answer to the last move is the truth.
TEST(WindowPlacement, AManagersOwnAnswerIsTakenOnceNothingElseIsOnItsWay) {
  WindowPlacement placement({0, 0});
  placement.Written(kA, 0);
  placement.Written(kB, 0);
  EXPECT_EQ(placement.Reported(kPulledUp, 1), std::nullopt);  // its answer to the move to kA
  EXPECT_EQ(placement.Position(), kB);
  EXPECT_EQ(placement.Reported(kPulledUp, 2), std::nullopt);  // ... and to the move to kB
  EXPECT_FALSE(placement.Settling(2));
  EXPECT_EQ(placement.Position(), kPulledUp);
}

TEST(WindowPlacement, AMoveNeverAnsweredIsGivenUp) {
  WindowPlacement placement({0, 0});
  placement.Written(kA, 100);
  EXPECT_TRUE(placement.Settling(100 + WindowPlacement::kAnswerTimeoutMs));
  EXPECT_FALSE(placement.Settling(101 + WindowPlacement::kAnswerTimeoutMs));
}

TEST(WindowPlacement, TheClockMayWrapWhileAMoveIsOnItsWay) {
  WindowPlacement placement({0, 0});
  placement.Written(kA, 0xFFFFFFF0u);
  EXPECT_TRUE(placement.Settling(5));
  EXPECT_EQ(placement.Reported(kA, 6), std::nullopt);
  EXPECT_FALSE(placement.Settling(6));
}

// With nothing on its way, a report is a move by the user or the manager: it is where the window
// stands.
TEST(WindowPlacement, AReportWithNothingOnItsWayIsFollowed) {
  WindowPlacement placement(kA);
  EXPECT_EQ(placement.Reported(kC, 0), std::nullopt);
  EXPECT_EQ(placement.Position(), kC);
}

TEST(WindowPlacement, APlacementAtMapTimeIsUndoneAFewTimesAtMost) {
  WindowPlacement placement({0, 0});
  placement.Written(kA, 0);
  EXPECT_EQ(placement.Reported(kA, 1), std::nullopt);
  placement.MapRequested(2);
  EXPECT_TRUE(placement.Settling(3));  // the manager has yet to take the window on
  for (int i = 0; i < WindowPlacement::kMaxCorrections; ++i) {
    EXPECT_EQ(placement.Reported(kPulledUp, 3), kA) << "correction " << i;
    EXPECT_EQ(placement.Position(), kA);
  }
  // A manager that insists has its way.
  EXPECT_EQ(placement.Reported(kPulledUp, 4), std::nullopt);
  EXPECT_EQ(placement.Reported(kPulledUp, 5), std::nullopt);
  EXPECT_EQ(placement.Position(), kPulledUp);
}

TEST(WindowPlacement, APlacementThatAgreesEndsTheCorrections) {
  WindowPlacement placement(kA);
  placement.MapRequested(0);
  EXPECT_EQ(placement.Reported(kPulledUp, 1), kA);
  EXPECT_EQ(placement.Reported(kA, 2), std::nullopt);
  placement.MapConfirmed(3);
  EXPECT_TRUE(placement.Settling(3 + WindowPlacement::kMapGraceMs));
  EXPECT_FALSE(placement.Settling(4 + WindowPlacement::kMapGraceMs));
}

// Long after the map, or while hidden, a report is the user's doing and is followed.
TEST(WindowPlacement, NothingIsUndoneOutsideTheMapGrace) {
  struct Case {
    const char* name;
    bool unmap;
    std::uint32_t reportAt;
  };
  for (const Case& c : {Case{"after the grace", false, 10 + WindowPlacement::kMapGraceMs + 1},
                        Case{"while hidden", true, 20}}) {
    WindowPlacement placement(kA);
    placement.MapRequested(0);
    placement.MapConfirmed(10);
    if (c.unmap) placement.Unmapped();
    EXPECT_EQ(placement.Reported(kC, c.reportAt), std::nullopt) << c.name;
    EXPECT_EQ(placement.Position(), kC) << c.name;
    EXPECT_FALSE(placement.Settling(c.reportAt)) << c.name;
  }
}

}  // namespace
}  // namespace prank
