// The platform contract on the X11 backend, on the X server that ctest starts with xvfb-run. The
// pointer is the server's, moved and pressed through xdotool as a user's would be.

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/native_platform.h"
#include "tests/contract/platform_contract.h"

namespace prank::testing {
namespace {

const char* ButtonNumber(PointerButton button) {
  switch (button) {
    case PointerButton::Middle:
      return "2";
    case PointerButton::Right:
      return "3";
    default:
      return "1";
  }
}

ContractBackend X11() {
  return {
      .name = "X11",
      .make = CreateNativePlatform,
      .busy = [](Platform&,
                 std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); },
      .input =
          [](Platform&, const std::vector<PointerStep>& steps) {
            std::string command = "xdotool";
            for (const PointerStep& step : steps) {
              command +=
                  " mousemove " + std::to_string(step.at.x) + " " + std::to_string(step.at.y);
              if (step.button == PointerButton::NoButton) continue;
              command += (step.down ? " mousedown " : " mouseup ") +
                         std::string(ButtonNumber(step.button));
            }
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
          },
      .post = nullptr,
  };
}

INSTANTIATE_TEST_SUITE_P(X11, PlatformContract, ::testing::Values(X11()));

}  // namespace
}  // namespace prank::testing
