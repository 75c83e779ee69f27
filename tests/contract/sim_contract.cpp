// The platform contract on the sim, in virtual time.

#include "platform/sim/sim_platform.h"
#include "tests/contract/platform_contract.h"

namespace prank::testing {
namespace {

// Busy advances the sim's virtual clock instead of sleeping, and post stays null, so the ordering
// test takes no close request ahead of the quit.
ContractBackend Sim() {
  return {
      .name = "Sim",
      .make = [](std::string&) -> std::unique_ptr<Platform> {
        return std::make_unique<SimPlatform>();
      },
      .busy = [](Platform& platform,
                 std::uint32_t ms) { static_cast<SimPlatform&>(platform).Busy(ms); },
      .input =
          [](Platform& platform, const std::vector<PointerStep>& steps) {
            // The cast holds because the suite passes back only the platform that make built,
            // which is a SimPlatform.
            auto& sim = static_cast<SimPlatform&>(platform);
            for (const PointerStep& step : steps) {
              sim.MovePointer(step.at.x, step.at.y);
              if (step.button == PointerButton::NoButton) continue;
              if (step.down) {
                // The press comes after the move, so it lands at the step's point.
                sim.PressButton(step.button);
              } else {
                sim.ReleaseButton(step.button);
              }
            }
          },
      .post = nullptr,
  };
}

INSTANTIATE_TEST_SUITE_P(Sim, PlatformContract, ::testing::Values(Sim()));

}  // namespace
}  // namespace prank::testing
