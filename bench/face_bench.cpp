// The cost of drawing the popup's face: composing all of it, and redrawing the body label after a
// change of colour (what a pointer crossing the body costs).
#include <benchmark/benchmark.h>

#include "platform/sim/sim_platform.h"
#include "popup/face.h"
#include "popup/layout.h"
#include "popup/pictures.h"

namespace prank {
namespace {

// "简单玩具麻,随便玩玩的。" three times over, so the body wraps onto several lines.
constexpr std::string_view BodyText =
    "\xBC\xF2\xB5\xA5\xCD\xE6\xBE\xDF\xC2\xE9,\xCB\xE6\xB1\xE3\xCD\xE6\xCD\xE6\xB5\xC4\xA1\xA3"
    "\xBC\xF2\xB5\xA5\xCD\xE6\xBE\xDF\xC2\xE9,\xCB\xE6\xB1\xE3\xCD\xE6\xCD\xE6\xB5\xC4\xA1\xA3"
    "\xBC\xF2\xB5\xA5\xCD\xE6\xBE\xDF\xC2\xE9,\xCB\xE6\xB1\xE3\xCD\xE6\xCD\xE6\xB5\xC4\xA1\xA3";

struct FaceOnSim {
  FaceOnSim() : pictures(Pictures::DecodeEmbedded()), face(sim, pictures) {
    face.SetText(ControlName::透明标签_标题, "prank-popup");
    face.SetText(ControlName::透明标签_内容, BodyText);
    face.SetText(ControlName::标签_署名, "prank");
  }
  SimPlatform sim;
  Pictures pictures;
  Face face;
};

void ComposeWholeFace(benchmark::State& state) {
  FaceOnSim f;
  for (auto _ : state) {
    f.face.Redraw(f.face.Pixels().Bounds());
    benchmark::DoNotOptimize(f.face.Pixels().Pixels().data());
  }
}
BENCHMARK(ComposeWholeFace)->Unit(benchmark::kMicrosecond);

void RedrawBodyInANewColour(benchmark::State& state) {
  FaceOnSim f;
  bool hover = false;
  for (auto _ : state) {
    hover = !hover;
    f.face.SetTextColour(ControlName::透明标签_内容, hover ? BodyHoverColour : BodyNormalColour);
  }
}
BENCHMARK(RedrawBodyInANewColour)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace prank
