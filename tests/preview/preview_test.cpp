#include "preview/preview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "popup/layout.h"
#include "tests/sim/popup_fixture.h"
#include "tests/texts/temp_folder.h"
#include "tools/stamp/stamp_texts.h"
#include "tools/stamp/text_block.h"

namespace prank {
namespace {

constexpr std::uint64_t Raised = 1470 + 100;  // the popup stands still, fully raised

std::string Repeated(const std::string& piece, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += piece;
  return s;
}

struct PreviewCase {
  const char* name;
  Utf8Texts texts;
};

void PrintTo(const PreviewCase& c, std::ostream* os) {
  *os << c.name;
}

const std::vector<PreviewCase> kCases = {
    {"EmptyTexts", {"", "", ""}},
    {"ChineseTexts",
     {"\xE4\xBD\xA0\xE5\xA5\xBD", "\xE7\xAE\x80\xE5\x8D\x95\xE7\x8E\xA9\xE5\x85\xB7\n2026",
      "\xE6\x9F\x90\xE4\xBA\xBA"}},
    // The title runs past its 176 pixels, the body past its box and under the signature.
    {"TextsPastTheirBoxes",
     {Repeated("\xE5\x9B\xBD", 40), Repeated("\xE5\x9B\xBD\xE5\xAE\xB6 ", 120),
      Repeated("signature ", 10)}},
    {"LinesAndAmpersands", {"A & B", "one\ntwo\r\nthree\n\n&&", "x&y"}},
    // The popup keeps the title's first 16 KiB, all line breaks, which its one line drops: the
    // word after them never shows.
    {"TitleBeyondWhatIsKept", {Repeated("\n", 8192) + "Hidden", "", ""}},
};

// What the sim popup shows once fully raised, run on a copy holding `texts`, and its outline.
struct Shown {
  Bitmap screen;
  std::vector<Rect> outline;
};

Shown ShowCopy(const BlockTexts& texts) {
  const testing::TempFolder folder;
  const std::string image = "not really an executable";
  const std::filesystem::path copy = folder.Write(
      "prank-popup", image + EncodeTextBlock(texts, static_cast<std::int32_t>(image.size())));
  // The sim splits the path at slashes on every system.
  testing::PopupRun run(SimConfig{.executablePath = copy.generic_string()});
  Shown shown;
  run.sim.At(Raised, [&] {
    shown.screen = run.sim.Screen();
    shown.outline = run.sim.Outline();
  });
  EXPECT_EQ(run.RunUntilClose(Raised + 1), 0);
  return shown;
}

class PreviewMatchesThePopup : public ::testing::TestWithParam<PreviewCase> {};

TEST_P(PreviewMatchesThePopup, InsideTheOutlineAndTransparentOutside) {
  const BlockTexts texts = PrepareBlockTexts(GetParam().texts);
  const Shown shown = ShowCopy(texts);
  ASSERT_EQ(shown.screen.Width(), PopupWidth);
  ASSERT_EQ(shown.screen.Height(), PopupHeight);
  ASSERT_FALSE(shown.outline.empty());

  PreviewRenderer renderer;
  const PreviewPicture preview = renderer.Render({texts.title, texts.body, texts.signature});
  ASSERT_EQ(preview.width, PopupWidth);
  ASSERT_EQ(preview.height, PopupHeight);
  ASSERT_EQ(preview.argb.size(), static_cast<std::size_t>(PopupWidth) * PopupHeight);
  int insidePixels = 0;
  for (int y = 0; y < PopupHeight; ++y) {
    for (int x = 0; x < PopupWidth; ++x) {
      const bool inside =
          std::any_of(shown.outline.begin(), shown.outline.end(), [&](const Rect& r) {
            return r.Contains({x, y});
          });
      const std::uint32_t want = inside ? 0xFF000000u | shown.screen.At(x, y) : 0u;
      ASSERT_EQ(preview.At(x, y), want) << "pixel (" << x << ", " << y << ")";
      insidePixels += preview.Inside(x, y);
    }
  }
  EXPECT_GT(insidePixels, PopupWidth * PopupHeight * 9 / 10);
}

INSTANTIATE_TEST_SUITE_P(Texts, PreviewMatchesThePopup, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

// One renderer serves a window that previews as the user types: a text drawn before must leave no
// trace in the next picture, and the texts must show at all (an empty preview would equal the
// popup of an unreadable copy too).
TEST(PreviewRenderer, EachPictureShowsOnlyItsOwnTexts) {
  const BlockTexts first = PrepareBlockTexts(kCases[2].texts);
  const BlockTexts second = PrepareBlockTexts(kCases[1].texts);
  PreviewRenderer reused;
  const PreviewPicture empty = reused.Render({});
  const PreviewPicture before = reused.Render({first.title, first.body, first.signature});
  const PreviewPicture after = reused.Render({second.title, second.body, second.signature});
  const PreviewPicture fresh =
      PreviewRenderer().Render({second.title, second.body, second.signature});
  EXPECT_EQ(after.argb, fresh.argb);
  EXPECT_NE(before.argb, after.argb);
  for (const ControlName label :
       {ControlName::透明标签_标题, ControlName::透明标签_内容, ControlName::标签_署名}) {
    const Rect box = VisibleRectOf(label);
    bool changed = false;
    for (int y = box.y; y < box.Bottom(); ++y) {
      for (int x = box.x; x < box.Right(); ++x) changed |= after.At(x, y) != empty.At(x, y);
    }
    EXPECT_TRUE(changed) << "label " << static_cast<int>(label) << " shows no text";
  }
}

}  // namespace
}  // namespace prank
