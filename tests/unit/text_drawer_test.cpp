#include "platform/text/text_drawer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace prank {
namespace {

using namespace std::string_literals;  // texts with a zero byte inside

constexpr Pixel kPaper = 0x00FFFFFF;
constexpr Colour kBlue = ColourFromRef(0x00C06000);
const Rect kEverywhere{-1000, -1000, 4000, 4000};

// GBK: 你也想这样整蛊你的朋友吗？ and 我 and 第一行.
const std::string kQuestion =
    "\xC4\xE3\xD2\xB2\xCF\xEB\xD5\xE2\xD1\xF9\xD5\xFB\xB9\xC6\xC4\xE3\xB5\xC4\xC5\xF3\xD3\xD1\xC2"
    "\xF0\xA3\xBF";
const std::string kNi = "\xC4\xE3";
const std::string kWo = "\xCE\xD2";
const std::string kFirstLine = "\xB5\xDA\xD2\xBB\xD0\xD0";
const std::string kMixed = kQuestion + " The quick brown fox jumps over the lazy dog & friends.";

struct Ink {
  Rect bounds;  // the smallest rectangle holding every changed pixel; empty when none changed
  int count = 0;
};

Ink InkOf(const Bitmap& drawn, const Bitmap& before) {
  Ink ink;
  int left = drawn.Width(), top = drawn.Height(), right = 0, bottom = 0;
  for (int y = 0; y < drawn.Height(); ++y) {
    for (int x = 0; x < drawn.Width(); ++x) {
      if (drawn.At(x, y) == before.At(x, y)) continue;
      ++ink.count;
      left = std::min(left, x);
      top = std::min(top, y);
      right = std::max(right, x + 1);
      bottom = std::max(bottom, y + 1);
    }
  }
  if (ink.count > 0) ink.bounds = {left, top, right - left, bottom - top};
  return ink;
}

// A paper where every pixel differs from its neighbours, so that any write shows.
Bitmap PatternedPaper(int width, int height) {
  Bitmap paper(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      paper.Set(x, y, static_cast<Pixel>(x * 977 + y * 131071) & 0xFFFFFFu);
  }
  return paper;
}

class TextDrawerTest : public testing::Test {
 protected:
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 200;

  Bitmap Draw(const Rect& box, std::string_view text, TextLines lines,
              const Rect& clip = kEverywhere, Colour colour = kBlue) {
    Bitmap canvas(kWidth, kHeight, kPaper);
    drawer_.Draw(canvas, box, clip, text, colour, lines);
    return canvas;
  }
  // Several texts drawn onto one paper, each in its own box.
  Bitmap DrawAll(const std::vector<std::pair<Rect, std::string>>& pieces, TextLines lines) {
    Bitmap canvas(kWidth, kHeight, kPaper);
    for (const auto& [box, text] : pieces)
      drawer_.Draw(canvas, box, kEverywhere, text, kBlue, lines);
    return canvas;
  }
  static Ink InkOf(const Bitmap& drawn) {
    return prank::InkOf(drawn, Bitmap(drawn.Width(), drawn.Height(), kPaper));
  }
  int LineHeight() { return drawer_.Measure("A").height; }

  TextDrawer drawer_;
};

TEST_F(TextDrawerTest, WritesOnlyInsideTheBoxAndTheClip) {
  struct Case {
    const char* name;
    Rect box;
    Rect clip;
    TextLines lines;
  };
  const Case cases[] = {
      {"clip inside the box", {10, 10, 200, 40}, {30, 15, 60, 20}, TextLines::Single},
      {"box hanging off the top left", {-20, -5, 200, 40}, kEverywhere, TextLines::Single},
      {"clip hanging off the bottom right",
       {10, 10, 300, 40},
       {120, 25, 400, 400},
       TextLines::Single},
      {"wrapped, box lower than its lines", {5, 5, 90, 20}, kEverywhere, TextLines::Wrapped},
      {"wrapped, clip across two lines", {5, 5, 90, 100}, {20, 12, 50, 16}, TextLines::Wrapped},
      {"box hanging off the bottom right", {250, 190, 200, 40}, kEverywhere, TextLines::Wrapped},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bitmap before = PatternedPaper(kWidth, kHeight);
    Bitmap canvas = before;
    drawer_.Draw(canvas, c.box, c.clip, kMixed, kBlue, c.lines);

    const Rect writable = c.box.Intersect(c.clip);
    const Ink ink = prank::InkOf(canvas, before);
    EXPECT_GT(ink.count, 0);
    EXPECT_EQ(ink.bounds.Intersect(writable), ink.bounds);
  }
}

TEST_F(TextDrawerTest, DrawsNothingWhenBoxAndClipDoNotMeet) {
  const Bitmap before = PatternedPaper(kWidth, kHeight);
  for (const Rect clip : {Rect{0, 0, 10, 10}, Rect{}, Rect{50, 50, 0, 20}}) {
    Bitmap canvas = before;
    drawer_.Draw(canvas, {20, 20, 200, 40}, clip, kMixed, kBlue, TextLines::Wrapped);
    EXPECT_EQ(canvas, before);
  }
}

TEST_F(TextDrawerTest, InkIsExactlyTheTextColour) {
  // Distinct channels catch a red/blue swap between 0x00BBGGRR colours and 0x00RRGGBB pixels.
  for (const Colour colour :
       {kBlue, ColourFromRef(0x00FF8800), ColourFromRef(0x000000FF), ColourFromRef(0)}) {
    SCOPED_TRACE(ColourRefOf(colour));
    const Bitmap drawn = Draw({4, 4, 300, 100}, kMixed, TextLines::Wrapped, kEverywhere, colour);
    int inked = 0;
    for (const Pixel p : drawn.Pixels()) {
      if (p == kPaper) continue;
      ++inked;
      ASSERT_EQ(p, PixelFromColour(colour));
    }
    EXPECT_GT(inked, 100);
  }
}

TEST_F(TextDrawerTest, OneLineIsCutAtTheRightEdgeWithoutEllipsis) {
  const std::string title = kQuestion + " & " + kQuestion;
  const Bitmap wide = Draw({4, 2, 600, 24}, title, TextLines::Single);
  ASSERT_GT(InkOf(wide).bounds.Right(), 104);

  Bitmap expected = wide;
  expected.Fill({104, 0, kWidth, kHeight}, kPaper);
  EXPECT_EQ(Draw({4, 2, 100, 24}, title, TextLines::Single), expected);
}

TEST_F(TextDrawerTest, OneLineIsCentredVerticallyRoundingTowardZero) {
  const int lineHeight = drawer_.Measure(kMixed).height;
  ASSERT_GE(lineHeight, 12);
  ASSERT_LE(lineHeight, 20);
  for (const int height : {24, 74, lineHeight, lineHeight + 1, lineHeight + 3, lineHeight - 5, 3}) {
    SCOPED_TRACE(height);
    const Rect box{6, 40, 300, height};
#ifdef _WIN32
    // DrawTextW's own centring: the box's middle less half the line, each halved on its own.
    const int top = box.y + height / 2 - lineHeight / 2;
#else
    const int top = box.y + (height - lineHeight) / 2;
#endif
    EXPECT_EQ(Draw(box, kMixed, TextLines::Single),
              Draw({box.x, top, box.width, lineHeight}, kMixed, TextLines::Single, box));
  }
  // The line itself keeps its ink inside its own height.
  const Rect line{6, 40, 300, lineHeight};
  const Ink ink = InkOf(Draw(line, kMixed, TextLines::Single));
  EXPECT_EQ(ink.bounds.Intersect(line), ink.bounds);
}

TEST_F(TextDrawerTest, OneLineDoesNotBreakAtLineBreaks) {
  const Ink joined = InkOf(Draw({4, 40, 300, 24}, "AB" + kNi + "CD", TextLines::Single));
  const Ink first = InkOf(Draw({4, 40, 300, 24}, "AB", TextLines::Single));
  for (const char* lineBreak : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(testing::PrintToString(lineBreak));
    const Ink broken = InkOf(
        Draw({4, 40, 300, 24}, "AB" + std::string(lineBreak) + kNi + "CD", TextLines::Single));
    EXPECT_EQ(broken.bounds.y, joined.bounds.y);
    EXPECT_EQ(broken.bounds.height, joined.bounds.height);
    EXPECT_GT(broken.bounds.width, first.bounds.width + 12);
  }
}

TEST_F(TextDrawerTest, WrappedTextStartsAtTheTopOfItsBox) {
  const std::string body = kQuestion + "\r\nabc";
  const Rect box{16, 46, 216, 74};
  const Bitmap drawn = Draw(box, body, TextLines::Wrapped);
  // Spare height below the text changes nothing: the text is not centred.
  EXPECT_EQ(drawn, Draw({box.x, box.y, box.width, 150}, body, TextLines::Wrapped));
  const Ink ink = InkOf(drawn);
  EXPECT_GE(ink.bounds.y, box.y);
  EXPECT_LT(ink.bounds.y, box.y + LineHeight() / 2);
}

TEST_F(TextDrawerTest, WrappedTextStartsANewLineAtEachLineBreak) {
  struct Case {
    const char* lineBreak;
    int linesDown;
  };
  const int line = LineHeight();
  for (const Case c : {Case{"\r\n", 1}, Case{"\n", 1}, Case{"\r\n\r\n", 2}}) {
    SCOPED_TRACE(testing::PrintToString(c.lineBreak));
    const Rect box{10, 8, 216, 150};
    const Rect below{box.x, box.y + c.linesDown * line, box.width, box.height - c.linesDown * line};
    EXPECT_EQ(Draw(box, kFirstLine + c.lineBreak + "second line", TextLines::Wrapped),
              DrawAll({{box, kFirstLine}, {below, "second line"}}, TextLines::Wrapped));
  }
}

TEST_F(TextDrawerTest, WrappedTextBreaksBetweenWords) {
  // Room for "hello wor": breaking between characters would leave "ld" for the second line.
  const Rect box{10, 8, drawer_.Measure("hello wor").width, 100};
  const Rect below{box.x, box.y + LineHeight(), box.width, box.height - LineHeight()};
  EXPECT_EQ(Draw(box, "hello world", TextLines::Wrapped),
            DrawAll({{box, "hello"}, {below, "world"}}, TextLines::Wrapped));
}

TEST_F(TextDrawerTest, WrappedTextKeepsEveryGlyphWithinTheWidth) {
  // CJK text may break between any two characters, Latin text between words; either way nothing is
  // lost at the right edge: the wrapped lines carry the same ink as the text on one long line.
  const std::string cjk = kQuestion + kQuestion + kQuestion;
  const std::string latin = "Would you like to play the same trick on your friends? Call me.";
  for (const std::string& text : {cjk, latin, kMixed}) {
    SCOPED_TRACE(text);
    const Rect box{16, 10, 100, 180};
    const Ink wrapped = InkOf(Draw(box, text, TextLines::Wrapped));
    Bitmap longPaper(3000, 40, kPaper);
    drawer_.Draw(longPaper, {0, 10, 3000, 24}, kEverywhere, text, kBlue, TextLines::Single);
    const Ink oneLine = InkOf(longPaper);
    ASSERT_GT(oneLine.bounds.width, box.width);  // one long line would not fit
    EXPECT_EQ(wrapped.count, oneLine.count);
    EXPECT_EQ(wrapped.bounds.Intersect(box), wrapped.bounds);
    EXPECT_GE(wrapped.bounds.height, 2 * LineHeight());
  }
}

TEST_F(TextDrawerTest, WrappedTextIsCutAtTheBottomEdge) {
  const std::string text = kQuestion + kQuestion + kQuestion;
  const Rect tall{16, 10, 100, 180};
  const Rect low{16, 10, 100, LineHeight() + 5};  // one line and the top of the next
  const Bitmap cut = Draw(low, text, TextLines::Wrapped);
  EXPECT_EQ(cut, Draw(tall, text, TextLines::Wrapped, low));
  EXPECT_GT(InkOf(cut).bounds.Bottom(), low.y + LineHeight());  // the second line shows in part
}

TEST_F(TextDrawerTest, LettersStandAsCloseAsTheFontDrewThem) {
  // Placed by their outlines' widths, the 12-pixel bitmaps of narrow letters would stand apart
  // with wide gaps; placed by their own advances, one or two blank columns separate them.
  // A font may draw a letter with blank columns inside it (the stems of an "m" in a Chinese
  // face's Latin letters): those come six times over, and at most five gaps between letters.
  const auto gapsOf = [](const Bitmap& drawn) {
    std::vector<int> gaps;
    int blank = -1;  // blank columns since the last inked one; -1 before the first
    for (int x = 0; x < kWidth; ++x) {
      bool inked = false;
      for (int y = 0; y < kHeight; ++y) inked = inked || drawn.At(x, y) != kPaper;
      if (inked && blank > 0) gaps.push_back(blank);
      if (inked) blank = 0;
      if (!inked && blank >= 0) ++blank;
    }
    return gaps;
  };
  for (const char* letters : {"mmmmmm", "iiiiii", "nnnnnn", "VVVVVV"}) {
    for (const TextLines lines : {TextLines::Single, TextLines::Wrapped}) {
      SCOPED_TRACE(letters);
      const Bitmap one = Draw({4, 4, 300, 24}, std::string(1, letters[0]), lines);
      const Bitmap six = Draw({4, 4, 300, 24}, letters, lines);
      // Six letters side by side, where neighbours may touch (two "V"s) but not overlap by more.
      EXPECT_GE(InkOf(six).bounds.width, 6 * InkOf(one).bounds.width - 5);
      const std::vector<int> gaps = gapsOf(six);
      EXPECT_LE(gaps.size(), 6 * gapsOf(one).size() + 5);
      for (const int gap : gaps) EXPECT_LE(gap, 2);
    }
  }
}

TEST_F(TextDrawerTest, AmpersandIsShownAsItself) {
  const Rect box{4, 4, 300, 24};
  EXPECT_GT(InkOf(Draw(box, "&", TextLines::Single)).count, 0);
  EXPECT_GT(InkOf(Draw(box, "a&b", TextLines::Single)).bounds.width,
            InkOf(Draw(box, "ab", TextLines::Single)).bounds.width);
  EXPECT_GT(InkOf(Draw(box, "&&", TextLines::Single)).bounds.width,
            InkOf(Draw(box, "&", TextLines::Single)).bounds.width);
}

TEST_F(TextDrawerTest, GbkDoubleByteCharactersDrawAsOneCharacterEach) {
  const Rect box{4, 4, 300, 24};
  const Bitmap ni = Draw(box, kNi, TextLines::Single);
  EXPECT_GT(InkOf(ni).count, 20);
  EXPECT_NE(ni, Draw(box, kWo, TextLines::Single));
  EXPECT_NE(ni, Draw(box, "\xFF", TextLines::Single));  // not the replacement for a bad byte

  // Two of them are that one character twice, a full-width advance apart.
  const int advance = drawer_.Measure(kNi).width;
#ifndef _WIN32
  EXPECT_EQ(advance, 12);  // the 12-pixel CJK font; Windows draws in its own user-interface font
#endif
  EXPECT_EQ(Draw(box, kNi + kNi, TextLines::Single),
            DrawAll({{box, kNi}, {box.Offset(advance, 0), kNi}}, TextLines::Single));
}

TEST_F(TextDrawerTest, BytesThatAreNotGbkStillDrawTheRest) {
  const Rect box{4, 4, 300, 24};
  for (const std::string& text : {"\xFF"s, "a\xC4"s, "\x81\x7F"s, kNi + "\xFF\xFE" + kNi}) {
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_GT(InkOf(Draw(box, text, TextLines::Single)).count, 0);
    EXPECT_GT(InkOf(Draw(box, text, TextLines::Wrapped)).count, 0);
  }
}

TEST_F(TextDrawerTest, TextEndsAtAZeroByte) {
  const Rect box{4, 4, 300, 24};
  EXPECT_EQ(Draw(box, "ab\0cd"s, TextLines::Single), Draw(box, "ab", TextLines::Single));
}

TEST_F(TextDrawerTest, EmptyTextDrawsNothing) {
  const Bitmap paper(kWidth, kHeight, kPaper);
  for (const std::string& text : {""s, "\0abc"s}) {
    EXPECT_EQ(Draw({4, 4, 300, 24}, text, TextLines::Single), paper);
    EXPECT_EQ(Draw({4, 4, 300, 24}, text, TextLines::Wrapped), paper);
  }
  EXPECT_EQ(Draw({4, 4, 300, 24}, "\r\n", TextLines::Single), paper);
}

// A text shows what its start shows, however long it is: the rest lies past the box. A copy's text
// may be megabytes with no space in it, and must show as soon as a short one.
TEST_F(TextDrawerTest, AHugeTextShowsWhatItsStartShows) {
  struct Case {
    const char* name;
    std::string piece;
    Rect box;
    TextLines lines;
  };
  const Rect body{16, 46, 216, 74};
  const Case cases[] = {
#ifndef _WIN32
      // DrawTextW breaks a word too long for its line on its own terms, which differ for a word
      // of a megabyte; Pango leaves it whole, running past the box's right edge.
      {"letters without a space, wrapped", "ABCDEFGHIJ", body, TextLines::Wrapped},
#endif
      {"Chinese and words, wrapped", kQuestion + " fox & dog ", body, TextLines::Wrapped},
      {"line after line, wrapped", kNi + "\r\n", body, TextLines::Wrapped},
      {"letters without a space, one line", "ABCDEFGHIJ", {32, 3, 176, 24}, TextLines::Single},
      {"Chinese and line breaks, one line",
       kQuestion + "\r\n",
       {32, 3, 176, 24},
       TextLines::Single},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Far more than the box can show, in a kilobyte.
    std::string start;
    while (start.size() + c.piece.size() <= 1000) start += c.piece;
    std::string huge = start;
    while (huge.size() < (std::size_t{1} << 20)) huge += c.piece;

    const Bitmap expected = Draw(c.box, start, c.lines);
    ASSERT_GT(InkOf(expected).count, 0);
    EXPECT_EQ(Draw(c.box, huge, c.lines), expected);
  }
}

TEST_F(TextDrawerTest, AnEarlierCallDoesNotShowInTheNext) {
  // The drawer keeps its last layout; each call must still draw exactly its own text and mode,
  // also after measuring the same text, which lays it out with its line breaks.
  struct Call {
    Rect box;
    std::string text;
    TextLines lines;
  };
  const std::vector<Call> calls = {
      {{10, 10, 90, 150}, kMixed, TextLines::Wrapped},
      {{10, 10, 90, 150}, kMixed, TextLines::Single},
      {{10, 10, 150, 150}, kMixed, TextLines::Wrapped},
      {{10, 10, 150, 150}, kNi + "\r\n" + kWo, TextLines::Wrapped},
      {{10, 10, 150, 150}, kNi + "\r\n" + kWo, TextLines::Single},
      {{10, 10, 150, 150}, kMixed, TextLines::Wrapped},
  };
  std::vector<Bitmap> inSequence;
  for (const Call& c : calls) {
    drawer_.Measure(c.text);
    inSequence.push_back(Draw(c.box, c.text, c.lines));
  }
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(i);
    TextDrawer fresh;
    Bitmap canvas(kWidth, kHeight, kPaper);
    fresh.Draw(canvas, calls[i].box, kEverywhere, calls[i].text, kBlue, calls[i].lines);
    EXPECT_EQ(inSequence[i], canvas);
  }
}

TEST_F(TextDrawerTest, MeasureGivesTheWidestLineAndOneLineHeightPerLine) {
  const TextSize one = drawer_.Measure(kNi);
  const TextSize wide = drawer_.Measure(kQuestion);
  EXPECT_GT(wide.width, one.width);
  EXPECT_EQ(wide.height, one.height);
  EXPECT_EQ(drawer_.Measure(kNi + "\r\n" + kQuestion), (TextSize{wide.width, 2 * one.height}));
  EXPECT_EQ(drawer_.Measure(kNi + "\r\n" + kQuestion + "\r\n" + kNi),
            (TextSize{wide.width, 3 * one.height}));
}

}  // namespace
}  // namespace prank

namespace prank {
namespace {

// Only what can show of a long text is laid out: drawn, it is exactly what a part of it known to
// fill its box shows, whatever the text: one run with no place to break, words, a long run before
// a line that must still show, Chinese.
TEST_F(TextDrawerTest, ATextFarLongerThanItsBoxShowsExactlyWhatAPartFillingTheBoxShows) {
  const auto repeat = [](std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
  };
  const std::string zhong = "\xD6\xD0";  // 中 in GBK
  struct Case {
    const char* name;
    std::string text;
    std::string fillsTheBox;  // each character is wider than a pixel: more than shows
    TextLines lines;
    bool runsPastTheEdge;  // a run no line breaks: its ink reaches the right edge
    bool fillsDown;        // lines down to the bottom of the box
  };
  const Case cases[] = {
      {"one run", repeat("A", 8000), repeat("A", 300), TextLines::Single, true, false},
      {"words", repeat("A ", 4000), repeat("A ", 600), TextLines::Wrapped, false, true},
      {"a run, then a line", repeat("A", 8000) + "\nsecond", repeat("A", 300) + "\nsecond",
       TextLines::Wrapped, true, false},
      {"Chinese", repeat(zhong, 4000), repeat(zhong, 600), TextLines::Wrapped, false, true},
  };
  const Rect body{16, 46, 216, 74};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bitmap drawn = Draw(body, c.text, c.lines);
    // The part is drawn in a box that reaches far past the label, to the right for one line and
    // downwards for wrapped lines, so that nothing of it is left out, and clipped to the label.
    const Rect roomy = c.lines == TextLines::Single ? Rect{body.x, body.y, 4000, body.height}
                                                    : Rect{body.x, body.y, body.width, 4000};
    EXPECT_EQ(drawn, Draw(roomy, c.fillsTheBox, c.lines, body));
    const Rect ink = InkOf(drawn).bounds;
    if (c.runsPastTheEdge) {
      EXPECT_GE(ink.Right(), body.Right() - 4) << "the run stops short of the right edge";
    }
    if (c.fillsDown) {
      EXPECT_GE(ink.Bottom(), body.Bottom() - LineHeight()) << "the lines stop short of the bottom";
    }
  }
}

}  // namespace
}  // namespace prank
