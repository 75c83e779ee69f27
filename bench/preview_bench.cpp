// The cost of a preview: rendering the popup with new texts on a renderer already made, which is
// what a window previewing as the user types pays for each keystroke.
#include <benchmark/benchmark.h>

#include <string>

#include "preview/preview.h"

namespace prank {
namespace {

void RenderPreviewOfNewTexts(benchmark::State& state) {
  PreviewRenderer renderer;
  // "系统消息" and "简单玩具麻,随便玩玩的。" three times over, in GBK.
  PreviewTexts texts{"\xCF\xB5\xCD\xB3\xCF\xFB\xCF\xA2",
                     "\xBC\xF2\xB5\xA5\xCD\xE6\xBE\xDF\xC2\xE9,\xCB\xE6\xB1\xE3\xCD\xE6\xCD\xE6"
                     "\xB5\xC4\xA1\xA3\xBC\xF2\xB5\xA5\xCD\xE6\xBE\xDF\xC2\xE9,\xCB\xE6\xB1\xE3"
                     "\xCD\xE6\xCD\xE6\xB5\xC4\xA1\xA3",
                     "prank"};
  bool typed = false;
  for (auto _ : state) {
    // Each render has a text the one before did not: a keystroke, not a redraw of the same.
    typed = !typed;
    texts.signature = typed ? "prank!" : "prank";
    benchmark::DoNotOptimize(renderer.Render(texts).argb.data());
  }
}
BENCHMARK(RenderPreviewOfNewTexts)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace prank
