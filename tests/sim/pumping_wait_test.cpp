/*
 * Checks PumpingWait, which keeps dispatching the program's timers while it waits a given number
 * of milliseconds. It returns true when that time has passed and false when the window closed
 * during the wait. Timer handlers call it, so each wait runs nested inside the dispatch of a tick,
 * and the logs record every handler step with the sim's virtual time. By these logs, a wait begun
 * at t for ms milliseconds ends at t + ms + 1, even across the 32-bit tick wrap. A closing window
 * ends every nested wait at once.
 */
#include "app/pumping_wait.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/timer.h"
#include "platform/sim/sim_platform.h"
#include "tests/sim/scripted_window.h"

namespace prank {
namespace {

// A program with a bare window and two timers, run on the sim until a scripted close.
class WaitFixture : public ::testing::Test {
 protected:
  explicit WaitFixture(SimConfig config = {})
      : sim(config), program(sim), window(program), a(program), b(program) {}

  // Tags each entry with the virtual time, so expected logs pin down when each step happened, not
  // only in what order.
  void Log(const std::string& what) { log.push_back(what + "@" + std::to_string(sim.Now())); }

  int RunUntil(std::uint64_t closeAtMs) {
    sim.At(closeAtMs, [this] { sim.RequestClose(); });
    return program.Run(window);
  }

  SimPlatform sim;
  Program program;
  testing::ScriptedWindow window;
  Timer a;
  Timer b;
  std::vector<std::string> log;
};

TEST_F(WaitFixture, ZeroOrNegativeDispatchesNothingAndPositiveDispatchesWhatIsPending) {
  struct Case {
    int ms;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {0, {"a-begin@70", "a-end@70", "b@70"}},
      {-1, {"a-begin@70", "a-end@70", "b@70"}},
      {1, {"a-begin@70", "b@70", "a-end@72"}},
  };
  for (const Case& c : cases) {
    // Each case builds its own sim, program and timers, so every run starts from time 0 with both
    // timers armed; the fixture's members are unused here.
    SimPlatform localSim;
    Program localProgram(localSim);
    testing::ScriptedWindow localWindow(localProgram);
    Timer first(localProgram);
    Timer second(localProgram);
    std::vector<std::string> events;
    auto note = [&](const std::string& s) {
      events.push_back(s + "@" + std::to_string(localSim.Now()));
    };
    // Both fall due at 70; the one armed first ticks first, so the other is pending in its wait.
    first.OnTimer = [&] {
      first.SetPeriod(0);
      note("a-begin");
      // For 0 and -1 the wait returns true at once without dispatching, so a-end comes before b.
      // For 1 ms, b runs inside the wait, and a-end follows at 72, one past the deadline of 71.
      if (PumpingWait(localProgram, c.ms)) note("a-end");
    };
    second.OnTimer = [&] {
      second.SetPeriod(0);
      note("b");
    };
    localWindow.onCreated = [&] {
      first.SetPeriod(70);
      second.SetPeriod(70);
    };
    localSim.At(100, [&] { localSim.RequestClose(); });
    EXPECT_EQ(localProgram.Run(localWindow), 0);
    EXPECT_EQ(events, c.expected) << "PumpingWait(" << c.ms << ")";
  }
}

TEST_F(WaitFixture, TheSameTimerReentersItsHandlerInsideTheWait) {
  int depth = 0;
  a.OnTimer = [&] {
    ++depth;
    Log("tick-depth" + std::to_string(depth));
    // Only the outer tick waits, while the reentered ticks at depth 2 just log. The wait from 70
    // for 300 ms ends at 371, and the timer, still at period 70, ticks next at 420.
    if (depth == 1 && PumpingWait(program, 300)) Log("wait-end");
    --depth;
  };
  window.onCreated = [&] { a.SetPeriod(70); };
  EXPECT_EQ(RunUntil(450), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"tick-depth1@70", "tick-depth2@140", "tick-depth2@210",
                                           "tick-depth2@280", "tick-depth2@350", "wait-end@371",
                                           "tick-depth1@420"}));
}

TEST_F(WaitFixture, AnOuterWaitWithTheEarlierDeadlineEndsRightAfterTheInnerOne) {
  a.OnTimer = [&] {
    // The outer wait from 70 would end at 171, but the inner wait begun at 100 holds it until 601.
    // The outer wait then finds its deadline passed and returns straight away.
    a.SetPeriod(0);
    if (PumpingWait(program, 100)) Log("outer-end");
  };
  b.OnTimer = [&] {
    b.SetPeriod(0);
    if (PumpingWait(program, 500)) Log("inner-end");
  };
  window.onCreated = [&] {
    a.SetPeriod(70);
    b.SetPeriod(100);
  };
  EXPECT_EQ(RunUntil(1000), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"inner-end@601", "outer-end@601"}));
}

TEST_F(WaitFixture, AHoldBlocksInsteadOfSpinning) {
  a.OnTimer = [&] {
    a.SetPeriod(0);
    if (PumpingWait(program, 1'000'000)) Log("end");
  };
  window.onCreated = [&] { a.SetPeriod(70); };
  EXPECT_EQ(RunUntil(2'000'000), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"end@1000071"}));
  // The first tick, the wait's one long block, and the block until the close.
  EXPECT_LE(sim.Blocks(), 4);
}

class WrapFixture : public WaitFixture {
 protected:
  // Starting 100 below the largest 32-bit tick count makes the count wrap about 100 ms into the
  // run, inside the wait that begins at 70.
  WrapFixture() : WaitFixture(SimConfig{.startTick = 0xFFFFFFFFu - 100}) {}
};

TEST_F(WrapFixture, AWaitAcrossTheTickCountWrapLastsItsFullTime) {
  a.OnTimer = [&] {
    a.SetPeriod(0);
    if (PumpingWait(program, 1000)) Log("end");
  };
  window.onCreated = [&] { a.SetPeriod(70); };
  EXPECT_EQ(RunUntil(5000), 0);
  // 70 + 1000 + 1 = 1071, the same as without a wrap.
  EXPECT_EQ(log, (std::vector<std::string>{"end@1071"}));
}

TEST_F(WaitFixture, ClosingTheWindowDuringAWaitEndsTheProgramAtOnce) {
  bool waitResult = true;
  bool stepsAfterTheWait = false;
  a.OnTimer = [&] {
    a.SetPeriod(0);
    waitResult = PumpingWait(program, 1'000'000);
    if (waitResult) stepsAfterTheWait = true;
  };
  window.onCreated = [&] { a.SetPeriod(70); };
  EXPECT_EQ(RunUntil(5000), 0);
  // Now is the close time, not the wait's deadline, so the wait did not outlast the close.
  EXPECT_EQ(sim.Now(), 5000u);
  EXPECT_FALSE(waitResult);
  EXPECT_FALSE(stepsAfterTheWait);
  EXPECT_FALSE(sim.WindowExists());
}

TEST_F(WaitFixture, NestedWaitsAllEndWhenTheWindowCloses) {
  std::vector<bool> results;
  a.OnTimer = [&] {
    a.SetPeriod(0);
    results.push_back(PumpingWait(program, 100'000'000));
  };
  b.OnTimer = [&] {
    b.SetPeriod(0);
    results.push_back(PumpingWait(program, 1'000'000));
  };
  window.onCreated = [&] {
    a.SetPeriod(70);
    b.SetPeriod(140);
  };
  EXPECT_EQ(RunUntil(3000), 0);
  EXPECT_EQ(sim.Now(), 3000u);
  // The inner wait from b and the outer one from a both return false, inner first.
  EXPECT_EQ(results, (std::vector<bool>{false, false}));
}

}  // namespace
}  // namespace prank
