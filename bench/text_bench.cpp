// The cost of drawing the popup's labels: a body-sized wrapped label and a title line.
//   cmake --preset bench && cmake --build --preset bench --target prank_bench
//   build/bench/bench/prank_bench --benchmark_filter=BM_Text
#include <benchmark/benchmark.h>

#include <string>

#include "platform/text/text_drawer.h"

namespace prank {
namespace {

// GBK: 系统消息：您的好友邀请您参加一个有趣的活动，请点击这里查看详细内容。活动时间有限，过期不候！
const std::string kBody =
    "\xCF\xB5\xCD\xB3\xCF\xFB\xCF\xA2\xA3\xBA\xC4\xFA\xB5\xC4\xBA\xC3\xD3\xD1\xD1\xFB\xC7\xEB\xC4"
    "\xFA\xB2\xCE\xBC\xD3\xD2\xBB\xB8\xF6\xD3\xD0\xC8\xA4\xB5\xC4\xBB\xEE\xB6\xAF\xA3\xAC\xC7\xEB"
    "\xB5\xE3\xBB\xF7\xD5\xE2\xC0\xEF\xB2\xE9\xBF\xB4\xCF\xEA\xCF\xB8\xC4\xDA\xC8\xDD\xA1\xA3\xBB"
    "\xEE\xB6\xAF\xCA\xB1\xBC\xE4\xD3\xD0\xCF\xDE\xA3\xAC\xB9\xFD\xC6\xDA\xB2\xBB\xBA\xF2\xA3\xA1";
// GBK: 系统消息 - 整蛊专家 V1.0
const std::string kTitle =
    "\xCF\xB5\xCD\xB3\xCF\xFB\xCF\xA2 - \xD5\xFB\xB9\xC6\xD7\xA8\xBC\xD2 V1.0";

constexpr Colour kBlue = ColourFromRef(0x00C06000);
constexpr Rect kBodyBox{16, 46, 216, 74};
constexpr Rect kTitleBox{32, 3, 176, 24};

// Arg 0: the label is redrawn with the text it had (a colour change); arg 1: its text changes
// every time, so it is laid out afresh.
void Draw(benchmark::State& state, const std::string& text, const Rect& box, TextLines lines) {
  TextDrawer drawer;
  Bitmap face(254, 173, 0x00FFFFFF);
  const std::string other = text + "!";
  bool flip = false;
  for (auto _ : state) {
    const std::string& now = state.range(0) != 0 && (flip = !flip) ? other : text;
    drawer.Draw(face, box, face.Bounds(), now, kBlue, lines);
    benchmark::DoNotOptimize(face.Row(0));
  }
}

void BM_TextBodyLabel(benchmark::State& state) {
  Draw(state, kBody, kBodyBox, TextLines::Wrapped);
}
void BM_TextTitleLine(benchmark::State& state) {
  Draw(state, kTitle, kTitleBox, TextLines::Single);
}
BENCHMARK(BM_TextBodyLabel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextTitleLine)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TextDrawerSetUp(benchmark::State& state) {
  Bitmap face(254, 173, 0x00FFFFFF);
  for (auto _ : state) {
    TextDrawer drawer;
    drawer.Draw(face, kTitleBox, face.Bounds(), kTitle, kBlue, TextLines::Single);
  }
}
BENCHMARK(BM_TextDrawerSetUp)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace prank
