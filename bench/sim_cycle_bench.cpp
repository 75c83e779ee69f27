// How long the sim takes to run the program through one whole slide cycle (about 28 hours of
// virtual time): what every scenario test of the cycle costs.
#include <benchmark/benchmark.h>

#include "app/program.h"
#include "platform/sim/sim_platform.h"
#include "popup/popup_window.h"

namespace prank {
namespace {

void FullCycleOnSim(benchmark::State& state) {
  constexpr std::uint64_t OneCycleMs = 1470 + 1'000'001 + 1470 + 100'000'001 + 1470;
  for (auto _ : state) {
    SimPlatform sim;
    Program program(sim);
    PopupWindow popup(program);
    sim.At(OneCycleMs, [&] { sim.RequestClose(); });
    benchmark::DoNotOptimize(program.Run(popup));
  }
}
BENCHMARK(FullCycleOnSim)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace prank
