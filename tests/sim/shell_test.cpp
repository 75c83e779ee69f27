/*
 * Checks the program's shell on the simulated platform using a scripted window instead of the
 * popup. Each test sets up a program, a window and sometimes a timer. It schedules a close request
 * in virtual time, calls Run, and then looks at the recorded steps, the exit code and what the
 * platform is left holding.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "app/timer.h"
#include "platform/sim/sim_platform.h"
#include "tests/sim/scripted_window.h"

namespace prank {
namespace {

TEST(Shell, StartsUpInOrderAndEndsWithCodeZeroOnClose) {
  // The folder name holds a space, so the expected split shows that only the last separator
  // divides the directory from the file name.
  SimPlatform sim(SimConfig{.executablePath = "/opt/pranks/copy one/prank-popup"});
  Program program(sim);
  testing::ScriptedWindow window(program);
  Timer timer(program);
  std::vector<std::string> steps;
  window.onCreate = [&] {
    steps.push_back("create: dir=" + program.ExecutableDirectory() +
                    " file=" + program.ExecutableFileName());
  };
  window.onCreated = [&] {
    // The window is still hidden when the creation step ends, and it is shown by the time of the
    // first tick, 70 ms later.
    steps.push_back(std::string("created: visible=") + (sim.IsWindowVisible() ? "yes" : "no"));
    timer.SetPeriod(70);
  };
  timer.OnTimer = [&] {
    // Setting the period to zero stops the timer, so only the first tick is recorded.
    timer.SetPeriod(0);
    steps.push_back("first tick at " + std::to_string(sim.Now()) +
                    (sim.IsWindowVisible() ? " shown" : " hidden"));
  };
  sim.At(1000, [&] { sim.RequestClose(); });

  EXPECT_EQ(program.Run(window), 0);
  EXPECT_EQ(steps, (std::vector<std::string>{"create: dir=/opt/pranks/copy one file=prank-popup",
                                             "created: visible=no", "first tick at 70 shown"}));
  EXPECT_EQ(sim.Activations(), 1);
  EXPECT_EQ(sim.Now(), 1000u);
  EXPECT_FALSE(sim.WindowExists());
}

TEST(Shell, AWindowThatCannotBeCreatedEndsTheProgramWithAFailureCode) {
  SimPlatform sim(SimConfig{.windowCreationFails = true});
  Program program(sim);
  testing::ScriptedWindow window(program);
  bool created = false;
  window.onCreated = [&] { created = true; };
  ::testing::internal::CaptureStderr();
  EXPECT_NE(program.Run(window), 0);
  // A failed creation must write some message to standard error besides returning a nonzero code.
  EXPECT_NE(::testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(created);
}

TEST(Shell, TimersStopWithTheWindow) {
  SimPlatform sim;
  Program program(sim);
  testing::ScriptedWindow window(program);
  Timer timer(program);
  int ticks = 0;
  timer.OnTimer = [&] { ++ticks; };
  window.onCreated = [&] { timer.SetPeriod(10); };
  sim.At(55, [&] { sim.RequestClose(); });
  EXPECT_EQ(program.Run(window), 0);
  // With a period of 10 and a close at 55, ticks come at 10, 20, 30, 40 and 50: five in all.
  EXPECT_EQ(ticks, 5);
  Message next;
  EXPECT_FALSE(sim.PeekAtMessage(next));  // no tick is left behind the quit request
}

}  // namespace
}  // namespace prank
