// The answer to --help or --version of a program with windows, which Windows starts without
// standard output unless it is redirected.

#include <string>

#include "platform/command_answer.h"
#include "tests/win32/win32_fixture.h"

namespace prank {
namespace {

// This process as Explorer or a shortcut starts a program with windows: no console, no standard
// output. Put back at the end.
class StartedWithoutAConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    output_ = GetStdHandle(STD_OUTPUT_HANDLE);
    SetStdHandle(STD_OUTPUT_HANDLE, nullptr);
    FreeConsole();
  }
  void TearDown() override { SetStdHandle(STD_OUTPUT_HANDLE, output_); }

 private:
  HANDLE output_ = nullptr;
};

TEST_F(StartedWithoutAConsole, TheAnswerIsShownInABoxAndCountsAsGiven) {
  int exitCode = -1;
  const testing::ShownBox shown = testing::BoxShownBy([&] {
    exitCode = PrintAnswer("Usage: prank-popup [--help | --version]\n\nShows a popup.\n");
  });
  ASSERT_TRUE(shown.found) << "nothing showed the answer";
  EXPECT_EQ(shown.caption, L"prank-popup");
  EXPECT_EQ(shown.text, L"Usage: prank-popup [--help | --version]\n\nShows a popup.\n");
  EXPECT_EQ(exitCode, 0);
}

}  // namespace
}  // namespace prank
