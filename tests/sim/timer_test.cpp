/*
 * Checks how Timer::SetPeriod starts, keeps, restarts and stops ticking. Each table case runs a
 * fresh program for 400 ms of virtual time. It applies its period changes at their times and
 * compares the tick times and final period with the expected ones.
 */
#include "app/timer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/program.h"
#include "platform/sim/sim_platform.h"
#include "tests/sim/scripted_window.h"

namespace prank {
namespace {

struct PeriodChange {
  std::uint64_t atMs;
  int period;
};

struct SetPeriodCase {
  std::string name;
  std::vector<PeriodChange> changes;  // the first one is applied by the creation step, at 0
  std::vector<std::uint64_t> expectedTicks;
  int expectedPeriod;
};

// Runs a window with one timer for 400 ms of virtual time and returns when it ticked.
std::vector<std::uint64_t> TickTimes(const SetPeriodCase& c, int& finalPeriod) {
  SimPlatform sim;
  Program program(sim);
  testing::ScriptedWindow window(program);
  Timer timer(program);
  std::vector<std::uint64_t> ticks;
  timer.OnTimer = [&] { ticks.push_back(sim.Now()); };
  // The first change takes effect during window creation, so its atMs is not used.
  window.onCreated = [&] { timer.SetPeriod(c.changes.front().period); };
  for (std::size_t i = 1; i < c.changes.size(); ++i) {
    // The period is copied into each scheduled step. The timer itself is captured by reference and
    // outlives Run, so it is still alive when each step fires.
    sim.At(c.changes[i].atMs, [&timer, p = c.changes[i].period] { timer.SetPeriod(p); });
  }
  sim.At(400, [&] {
    // The period is read just before the close request, while the timer still exists.
    finalPeriod = timer.Period();
    sim.RequestClose();
  });
  EXPECT_EQ(program.Run(window), 0);
  return ticks;
}

TEST(TimerSetPeriod, FollowsTheRulesForEveryKindOfChange) {
  // Changing to a new period restarts the count from the moment of the change. For example, a
  // switch to 50 at 100 gives ticks at 150, 200 and so on, and a restart at 130 gives its first
  // tick at 200.
  const std::vector<SetPeriodCase> cases = {
      {"stopped timer started: first tick one period later",
       {{0, 70}},
       {70, 140, 210, 280, 350},
       70},
      {"same period again keeps the phase", {{0, 70}, {100, 70}}, {70, 140, 210, 280, 350}, 70},
      {"new period restarts the phase", {{0, 70}, {100, 50}}, {70, 150, 200, 250, 300, 350}, 50},
      {"zero stops it and no tick follows", {{0, 70}, {100, 0}}, {70}, 0},
      {"negative is taken as zero", {{0, 70}, {100, -5}}, {70}, 0},
      {"negative on a stopped timer leaves it stopped", {{0, -5}}, {}, 0},
      {"started again after a stop: a full period later",
       {{0, 70}, {100, 0}, {130, 70}},
       {70, 200, 270, 340},
       70},
  };
  for (const SetPeriodCase& c : cases) {
    int finalPeriod = -1;
    EXPECT_EQ(TickTimes(c, finalPeriod), c.expectedTicks) << c.name;
    EXPECT_EQ(finalPeriod, c.expectedPeriod) << c.name;
  }
}

}  // namespace
}  // namespace prank
