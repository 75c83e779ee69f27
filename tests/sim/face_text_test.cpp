/*
 * Drives Face directly on a SimPlatform, without the program, to check how label texts are drawn.
 * After a text or colour change, a face must match one drawn fresh. The signature box must cover
 * the body's bottom rows, and the title must be clipped at its label. At display scale 2 the
 * pictures are doubled while the text is drawn again at the larger size. Faces are compared
 * through Pixels, the composed bitmap, and through the sim's Screen, what was presented. The dense
 * glyph gives each check plenty of ink to count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/sim/sim_platform.h"
#include "popup/face.h"
#include "popup/layout.h"
#include "popup/pictures.h"

namespace prank {
namespace {

// "国" in GBK: a dense glyph, so every line of a wrapped text has ink in every row band.
std::string Dense(int characters) {
  std::string s;
  // Two bytes per character, so Dense(40) is 80 bytes.
  for (int i = 0; i < characters; ++i) s += "\xB9\xFA";
  return s;
}

int CountColour(const Bitmap& b, const Rect& area, Colour colour) {
  int n = 0;
  // Clipping to the bitmap lets callers pass label rects that run past its edge; an area wholly
  // outside counts zero.
  const Rect r = area.Intersect(b.Bounds());
  for (int y = r.y; y < r.Bottom(); ++y) {
    for (int x = r.x; x < r.Right(); ++x) n += b.At(x, y) == PixelFromColour(colour);
  }
  return n;
}

struct NoHandler final : WindowHandler {
  // Ignores every message: these tests drive the face by hand and need a window only to present
  // into.
  void HandleMessage(const Message&) override {}
};

class FaceText : public ::testing::Test {
 protected:
  FaceText() : pictures(Pictures::DecodeEmbedded()) {}
  Pictures pictures;
};

TEST_F(FaceText, ChangingTheBodyColourOrTextLeavesNoTrace) {
  const std::string longer = Dense(40);
  const std::string shorter = Dense(3);

  SimPlatform changedSim;
  NoHandler handler;
  // Only this sim gets a window, so only its Screen is compared with what the face composed.
  ASSERT_TRUE(changedSim.OpenWindow(254, 173, handler));
  Face changed(changedSim, pictures);
  // A full redraw first, so the later text and colour changes act on a face that is already drawn.
  changed.Redraw(changed.Pixels().Bounds());
  changed.SetText(ControlName::透明标签_内容, longer);
  const Bitmap normal = changed.Pixels();
  changed.SetTextColour(ControlName::透明标签_内容, BodyHoverColour);

  SimPlatform freshSim;
  // The fresh face gets its colour and text before its only full redraw; it is the reference the
  // changed face must match.
  Face fresh(freshSim, pictures);
  fresh.SetTextColour(ControlName::透明标签_内容, BodyHoverColour);
  fresh.SetText(ControlName::透明标签_内容, longer);
  fresh.Redraw(fresh.Pixels().Bounds());

  EXPECT_NE(changed.Pixels(), normal);
  EXPECT_EQ(changed.Pixels(), fresh.Pixels());
  EXPECT_EQ(changedSim.Screen(), changed.Pixels());  // what was presented is what was composed

  // Shrinking from 40 characters to 3 must erase the rows the longer text wrapped onto.
  changed.SetText(ControlName::透明标签_内容, shorter);
  fresh.SetText(ControlName::透明标签_内容, shorter);
  fresh.Redraw(fresh.Pixels().Bounds());
  EXPECT_EQ(changed.Pixels(), fresh.Pixels());
  EXPECT_EQ(changedSim.Screen(), changed.Pixels());
}

TEST_F(FaceText, SettingTheSameColourAgainChangesNothing) {
  SimPlatform sim;
  Face face(sim, pictures);
  face.SetText(ControlName::透明标签_内容, Dense(10));
  const Bitmap before = face.Pixels();
  // The body already has this colour, so setting it again must not change a pixel.
  face.SetTextColour(ControlName::透明标签_内容, BodyNormalColour);
  EXPECT_EQ(face.Pixels(), before);
}

TEST_F(FaceText, TheSignatureBoxHidesTheBodysBottomRows) {
  SimPlatform sim;
  Face face(sim, pictures);
  const std::string body = Dense(200);  // more than the box holds, whatever the font
  face.SetText(ControlName::透明标签_内容, body);
  const Rect overlap =
      WindowRectOf(ControlName::标签_署名).Intersect(WindowRectOf(ControlName::透明标签_内容));
  // The two bottom rows of the body's box, columns 159 to 231, lie under the signature.
  ASSERT_EQ(overlap, (Rect{159, 118, 73, 2}));

  // Drawn alone, the body has ink where the signature lies over it...
  Bitmap alone(254, 173, PixelFromColour(White));
  const Rect bodyBox = WindowRectOf(ControlName::透明标签_内容);
  // A reference drawing of the body alone, clipped to its own box, on a plain white bitmap.
  sim.DrawLabelText(alone, bodyBox, bodyBox, body, BodyHoverColour, TextLines::Wrapped);
  ASSERT_GT(CountColour(alone, overlap, BodyHoverColour), 0);
  face.SetTextColour(ControlName::透明标签_内容, BodyHoverColour);
  // ...but on the popup the signature's white box covers it there, and only there.
  EXPECT_EQ(CountColour(face.Pixels(), overlap, BodyHoverColour), 0);
  // Columns 16 to 158 of the same two rows lie left of the signature and still show the body's
  // ink. So the body does reach those rows, and only the covered part is lost.
  EXPECT_GT(CountColour(face.Pixels(), {16, 118, 143, 2}, BodyHoverColour), 0);
}

TEST_F(FaceText, ALongTitleIsCutAtItsLabelsRightEdge) {
  SimPlatform sim;
  Face face(sim, pictures);
  const Bitmap before = face.Pixels();
  face.SetText(ControlName::透明标签_标题, Dense(30));
  const Rect title = VisibleRectOf(ControlName::透明标签_标题);
  // The visible title ends at x = 208, so the ink check looks at columns 196 to 207 and the
  // unchanged check at columns 208 to 253.
  ASSERT_EQ(title, (Rect{32, 3, 176, 23}));
  EXPECT_GT(CountColour(face.Pixels(), {title.Right() - 12, title.y, 12, title.height}, Black), 0);
  // Beyond the label nothing changed: the title band and the close button stay as they were.
  for (int y = 0; y < 173; ++y) {
    for (int x = title.Right(); x < 254; ++x) {
      ASSERT_EQ(face.Pixels().At(x, y), before.At(x, y)) << x << ", " << y;
    }
  }
}

TEST_F(FaceText, AtScaleTwoThePicturesAreEnlargedAndTheTextIsDrawnAnew) {
  const std::vector<std::pair<ControlName, std::string>> texts = {
      {ControlName::透明标签_标题, Dense(8)},
      {ControlName::透明标签_内容, Dense(30)},
      {ControlName::标签_署名, Dense(4)}};
  // Pixels in any of the three labels are skipped in the plain comparison and checked separately
  // below.
  const auto inLabel = [&](Point p) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const auto& t) { return WindowRectOf(t.first).Contains(p); });
  };
  NoHandler handler;
  SimPlatform oneSim;
  SimPlatform twoSim(SimConfig{.displayScale = 2});
  ASSERT_TRUE(oneSim.OpenWindow(254, 173, handler));
  ASSERT_TRUE(twoSim.OpenWindow(254, 173, handler));
  Face one(oneSim, pictures);
  Face two(twoSim, pictures);
  for (const auto& [name, text] : texts) {
    one.SetText(name, text);
    two.SetText(name, text);
  }
  one.Redraw({0, 0, 254, 173});
  two.Redraw({0, 0, 254, 173});

  // Whole, and after the body alone was drawn again in its hover colour.
  for (const bool hover : {false, true}) {
    SCOPED_TRACE(hover ? "hover" : "normal");
    if (hover) {
      one.SetTextColour(ControlName::透明标签_内容, BodyHoverColour);
      two.SetTextColour(ControlName::透明标签_内容, BodyHoverColour);
    }
    // The screens are read after the hover change, so the second pass sees the redrawn body.
    const Bitmap& small = oneSim.Screen();
    const Bitmap& big = twoSim.Screen();
    // At scale 2 the screen is twice the window's 254 by 173.
    ASSERT_EQ(big.Width(), 508);
    ASSERT_EQ(big.Height(), 346);
    for (int y = 0; y < big.Height(); ++y) {
      for (int x = 0; x < big.Width(); ++x) {
        // Outside the labels, each big pixel must equal the small pixel at half its coordinates,
        // as plain pixel doubling gives.
        const Point p{x / 2, y / 2};
        if (inLabel(p)) continue;
        ASSERT_EQ(big.At(x, y), small.At(p.x, p.y)) << "pixel (" << x << ", " << y << ")";
      }
    }
    // In each label the text is drawn in the larger font: not the small text enlarged, and finer
    // than squares of four pixels.
    for (const auto& [name, text] : texts) {
      // Label rects may run past the window, so they are clipped before they index the bitmaps.
      const Rect label = WindowRectOf(name).Intersect({0, 0, 254, 173});
      // The title is checked for black ink and the others for the colour the face reports, which
      // for the body is the hover colour in the second pass.
      const Colour ink = name == ControlName::透明标签_标题 ? Black : one.TextColour(name);
      int fromEnlarged = 0;
      int mixedSquares = 0;
      for (int y = label.y; y < label.Bottom(); ++y) {
        for (int x = label.x; x < label.Right(); ++x) {
          // The 2 by 2 square of big pixels that covers small pixel (x, y).
          const Pixel square[] = {big.At(2 * x, 2 * y), big.At(2 * x + 1, 2 * y),
                                  big.At(2 * x, 2 * y + 1), big.At(2 * x + 1, 2 * y + 1)};
          for (const Pixel p : square) fromEnlarged += p != small.At(x, y);
          mixedSquares += std::any_of(std::begin(square), std::end(square),
                                      [&](Pixel p) { return p != square[0]; });
        }
      }
      EXPECT_GT(fromEnlarged, 0) << "label at " << label.x << ", " << label.y;
      EXPECT_GT(mixedSquares, 0) << "label at " << label.x << ", " << label.y;
      // Ink must cover more pixels at scale 2 than at scale 1, so the larger text was really
      // drawn.
      EXPECT_GT(
          CountColour(big, {2 * label.x, 2 * label.y, 2 * label.width, 2 * label.height}, ink),
          CountColour(small, label, ink))
          << "label at " << label.x << ", " << label.y;
    }
  }
}

}  // namespace
}  // namespace prank
