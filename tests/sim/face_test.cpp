/*
 * Checks the popup's face on the sim backend against the decoded embedded pictures: the window's
 * outline, the pixels shown once raised, the pointer shape, dragging and message boxes each place
 * gives, and how the close button tracks the pointer. Tests script the pointer in window pixels
 * through the PopupRun helpers and schedule reads of sim state at chosen virtual times with
 * sim.At. They then run the program until a scripted close. The reads land in locals that are
 * checked only after the run returns. Each expectation is a table of places or steps, so a layout
 * change shows as a named failing entry.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "popup/face.h"
#include "popup/layout.h"
#include "popup/pictures.h"
#include "popup/stacking.h"
#include "tests/sim/popup_fixture.h"

namespace prank {
namespace {

using testing::PopupFixture;

constexpr std::uint64_t Raised = 1470 + 100;  // the popup stands still, fully raised

class FaceTest : public PopupFixture {
 protected:
  // Decodes the embedded pictures once per test, so expected pixels are read from the decoded
  // bitmaps.
  FaceTest() : pictures(Pictures::DecodeEmbedded()) {}

  // Runs until `atMs` and keeps a copy of what the window showed then.
  Bitmap ScreenAt(std::uint64_t atMs) {
    Bitmap shot;
    // The capture must be scheduled before the run, because RunUntilClose blocks until the close
    // at atMs + 1; the copy is taken inside the program at exactly atMs.
    sim.At(atMs, [&] { shot = sim.Screen(); });
    EXPECT_EQ(RunUntilClose(atMs + 1), 0);
    return shot;
  }

  Pictures pictures;
};

TEST_F(FaceTest, TheOutlineIsTheNotchedPanel) {
  // Only 10 ms are run: the outline is read back after the program ends, well before Raised.
  ASSERT_EQ(RunUntilClose(10), 0);
  ASSERT_TRUE(sim.HasOutline());
  // Inclusive column ranges inside the outline, per window row.
  auto expected = [](int row) -> std::optional<std::pair<int, int>> {
    // Rows 1 and 172 lose two more columns at each end than the middle rows, and rows 2 and 171
    // lose one, which cuts a notch at each corner. For example, row 1 covers columns 3 to 250,
    // which is 248 pixels. Row 0, rows 173 and 174 and columns 0 and 253 on are outside.
    if (row == 1 || row == 172) return std::pair{3, 250};
    if (row == 2 || row == 171) return std::pair{2, 251};
    if (row >= 3 && row <= 170) return std::pair{1, 252};
    return std::nullopt;
  };
  // The scan covers 257 by 175, past the 254 by 173 window, so no pixel beyond the window may be
  // inside the outline either.
  for (int y = 0; y < 175; ++y) {
    for (int x = 0; x < 257; ++x) {
      const bool inside =
          std::any_of(sim.Outline().begin(), sim.Outline().end(), [&](const Rect& r) {
            return r.Contains({x, y});
          });
      const auto range = expected(y);
      const bool wanted = range && x >= range->first && x <= range->second;
      ASSERT_EQ(inside, wanted) << "pixel (" << x << ", " << y << ")";
    }
  }
}

TEST_F(FaceTest, EveryPixelShowsTheRightPictureWhenTheTextsAreEmpty) {
  ASSERT_FALSE(pictures.background.Empty());
  const Bitmap shot = ScreenAt(Raised);
  ASSERT_EQ(shot.Width(), 254);
  ASSERT_EQ(shot.Height(), 173);
  const Rect titleBox = WindowRectOf(ControlName::图片框1);
  const Rect bodyBox = WindowRectOf(ControlName::图片框2);
  const Rect button = WindowRectOf(ControlName::图形按钮1);
  for (int y = 0; y < shot.Height(); ++y) {
    for (int x = 0; x < shot.Width(); ++x) {
      Pixel want;
      // Where rects overlap, the first match wins: the button, then the title box, then the body
      // box, then the background.
      if (button.Contains({x, y})) {
        want = pictures.closeNormal.At(x - button.x, y - button.y);
      } else if (titleBox.Contains({x, y})) {
        want = pictures.titleBar.At(x - titleBox.x, y - titleBox.y);
      } else if (bodyBox.Contains({x, y})) {
        // With empty texts the body box is plain white, not a picture.
        want = PixelFromColour(White);
      } else {
        want = pictures.background.At(x, y);
      }
      ASSERT_EQ(shot.At(x, y), want) << "pixel (" << x << ", " << y << ")";
    }
  }
}

TEST_F(FaceTest, PointerShapesMovesAndPressesByPlace) {
  struct Case {
    std::string place;
    Point at;
    PointerShape cursor;
    bool moves;
    bool opensBox;
  };
  const std::vector<Case> cases = {
      {"frame", {1, 100}, PointerShape::Arrow, true, false},
      {"emblem", {15, 15}, PointerShape::Arrow, true, false},
      {"title band beside the strip", {210, 10}, PointerShape::Arrow, true, false},
      {"top row of the title strip", {100, 2}, PointerShape::Arrow, true, false},
      {"title", {60, 14}, PointerShape::Arrow, false, true},
      {"body", {40, 60}, PointerShape::Hand, false, true},
      {"margin of the body's box", {14, 40}, PointerShape::Arrow, true, false},
      {"signature", {200, 125}, PointerShape::Arrow, true, false},
      {"view link", {220, 155}, PointerShape::Hand, false, false},
      {"hand spot over the box", {240, 40}, PointerShape::Hand, false, false},
      {"hand spot at the outline's edge", {252, 40}, PointerShape::Hand, false, false},
      {"close button", {230, 10}, PointerShape::Arrow, false, false},
      {"bottom band", {100, 160}, PointerShape::Arrow, true, false},
  };
  // Positions and places stay in the program's pixels however large the display shows them.
  for (const int scale : {1, 2}) {
    for (const Case& c : cases) {
      SCOPED_TRACE("scale " + std::to_string(scale));
      testing::PopupRun run(SimConfig{.displayScale = scale});
      // Message boxes are dismissed at once, so a place that opens one does not hold up the run;
      // MessageBoxes still counts them.
      run.sim.DismissBoxesAfter(0);
      // Pointing one pixel to the left first means the pointer moves into the place, so its move
      // is handled before the press.
      run.PointAt(Raised, {c.at.x - 1, c.at.y});
      run.PointAt(Raised + 1, c.at);
      run.Press(Raised + 1);
      PointerShape cursor = PointerShape::Arrow;
      bool moving = false;
      // Read between press and release, while a drag from this place would be under way.
      run.sim.At(Raised + 2, [&] {
        cursor = run.sim.Cursor();
        moving = run.sim.Moving();
      });
      run.Release(Raised + 3);
      ASSERT_EQ(run.RunUntilClose(Raised + 10), 0);
      EXPECT_EQ(cursor, c.cursor) << c.place;
      EXPECT_EQ(moving, c.moves) << c.place;
      EXPECT_EQ(run.sim.MessageBoxes().size(), c.opensBox ? 1u : 0u) << c.place;
    }
  }
}

TEST_F(FaceTest, ThePointerPassesThroughTheCornerNotchesAndTheOuterColumns) {
  // Notch pixels, the outer columns 0 and 253 and row 0 must let the pointer through. The inside
  // list holds the first inside pixel of each notched row, such as (3, 1), and the far corners,
  // such as (250, 172).
  const std::vector<Point> outside = {{0, 0},   {1, 1},   {2, 1},    {1, 2},  {251, 1},
                                      {252, 2}, {1, 171}, {253, 80}, {0, 80}, {100, 0}};
  const std::vector<Point> inside = {{3, 1}, {2, 2}, {1, 3}, {252, 170}, {250, 172}};
  std::vector<bool> outsideTaken, insideTaken;
  sim.At(Raised, [&] {
    const Rect w = sim.WindowRect();
    // WindowAt takes screen coordinates, so each window point is offset by where the window stands
    // at Raised.
    for (Point p : outside) outsideTaken.push_back(sim.WindowAt({w.x + p.x, w.y + p.y}));
    for (Point p : inside) insideTaken.push_back(sim.WindowAt({w.x + p.x, w.y + p.y}));
  });
  ASSERT_EQ(RunUntilClose(Raised + 1), 0);
  EXPECT_EQ(outsideTaken, std::vector<bool>(outside.size(), false));
  EXPECT_EQ(insideTaken, std::vector<bool>(inside.size(), true));
}

TEST_F(FaceTest, TheCloseButtonFollowsThePointerAndClicksOnlyOnAReleaseOverIt) {
  constexpr Point On = {230, 10};
  constexpr Point Off = {100, 100};
  struct Step {
    std::string what;
    std::optional<Point> moveTo;
    std::optional<bool> left;  // press (true) or release (false)
    ButtonState state;
    bool captured;
  };
  // The second sequence is the capture rule. After a press, the button keeps the pointer captured
  // while it is dragged off, and it shows Pressed only while the pointer is over it. A release
  // outside frees the capture without a click.
  const std::vector<std::vector<Step>> sequences = {
      {{"hover", On, {}, ButtonState::Hover, true}, {"leave", Off, {}, ButtonState::Normal, false}},
      {{"hover", On, {}, ButtonState::Hover, true},
       {"press", {}, true, ButtonState::Pressed, true},
       {"drag off", Off, {}, ButtonState::Normal, true},
       {"back on", On, {}, ButtonState::Pressed, true},
       {"drag off again", Off, {}, ButtonState::Normal, true},
       {"release outside", {}, false, ButtonState::Normal, false}},
  };
  for (const auto& steps : sequences) {
    testing::PopupRun run;
    std::vector<std::pair<ButtonState, bool>> seen;
    std::vector<Pixel> buttonPixel;
    std::uint64_t t = Raised;
    // Each step acts at t and is read back at t + 1, after its events were handled; steps are 10
    // ms apart.
    for (const Step& step : steps) {
      if (step.moveTo) run.PointAt(t, *step.moveTo);
      if (step.left) {
        if (*step.left) {
          run.Press(t);
        } else {
          run.Release(t);
        }
      }
      run.sim.At(t + 1, [&] {
        seen.emplace_back(run.popup.GetFace().CloseButtonState(), run.sim.Captured());
        buttonPixel.push_back(run.sim.Screen().At(230 + 4, 10));
      });
      t += 10;
    }
    ASSERT_EQ(run.RunUntilClose(t), 0);
    const Pictures& p = pictures;
    for (std::size_t i = 0; i < steps.size(); ++i) {
      EXPECT_EQ(seen[i], std::make_pair(steps[i].state, steps[i].captured)) << steps[i].what;
      const Bitmap& picture = steps[i].state == ButtonState::Pressed ? p.closePressed
                              : steps[i].state == ButtonState::Hover ? p.closeHover
                                                                     : p.closeNormal;
      // The button's origin is (214, 2) in the window, so screen pixel (234, 10) is picture pixel
      // (20, 8).
      EXPECT_EQ(buttonPixel[i], picture.At(230 + 4 - 214, 10 - 2)) << steps[i].what;
    }
    EXPECT_TRUE(run.sim.MessageBoxes().empty());
    EXPECT_TRUE(run.VisibleAt(t));  // no click happened
  }
}

TEST_F(FaceTest, AReleaseOverTheButtonClicksIt) {
  PointAt(Raised, {230, 10});
  Press(Raised + 1);
  // Each result starts as the opposite of what is expected, so a read that never ran fails the
  // test.
  ButtonState pressed = ButtonState::Normal;
  sim.At(Raised + 2, [&] { pressed = popup.GetFace().CloseButtonState(); });
  Release(Raised + 3);
  ButtonState after = ButtonState::Pressed;
  sim.At(Raised + 4, [&] { after = popup.GetFace().CloseButtonState(); });
  ASSERT_EQ(RunUntilClose(Raised + 10), 0);
  EXPECT_EQ(pressed, ButtonState::Pressed);
  EXPECT_EQ(after, ButtonState::Normal);
  EXPECT_FALSE(VisibleAt(Raised + 3));  // the click hid the popup
  EXPECT_FALSE(sim.Captured());
}

}  // namespace
}  // namespace prank
