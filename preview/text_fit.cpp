#include "preview/text_fit.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/text/text_drawer.h"
#include "popup/layout.h"

namespace prank {

namespace {

constexpr Pixel kPaper = 0x00FFFFFF;
constexpr Colour kInk = MakeColour(0, 0, 0);
// The tallest drawing a body is measured in: more lines than the popup lays out of any text.
constexpr int kTallest = 1 << 15;
// The widest drawing a one-line text is measured in, for the same reason.
constexpr int kWidest = 1 << 17;

// The last row, or column, of `bitmap` that holds ink; nullopt when none does.
std::optional<int> LastInkRow(const Bitmap& bitmap) {
  for (int y = bitmap.Height(); y-- > 0;) {
    const Pixel* row = bitmap.Row(y);
    if (std::any_of(row, row + bitmap.Width(), [](Pixel p) { return p != kPaper; })) return y;
  }
  return std::nullopt;
}

std::optional<int> LastInkColumn(const Bitmap& bitmap) {
  std::optional<int> last;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const Pixel* row = bitmap.Row(y);
    for (int x = bitmap.Width(); x-- > last.value_or(-1) + 1;) {
      if (row[x] != kPaper) {
        last = x;
        break;
      }
    }
  }
  return last;
}

// Where each GBK character of `gbk` ends: a lead byte of 0x81 or more starts a two-byte one.
std::vector<std::size_t> CharacterEnds(std::string_view gbk) {
  std::vector<std::size_t> ends;
  for (std::size_t i = 0; i < gbk.size();) {
    i += static_cast<unsigned char>(gbk[i]) >= 0x81 && i + 1 < gbk.size() ? 2 : 1;
    ends.push_back(i);
  }
  return ends;
}

}  // namespace

struct TextFitMeasure::State {
  TextDrawer drawer{1};

  // The text drawn as the label draws it, in a box as tall (a body) or as wide (a one-line text)
  // as it needs, wholly inside the bitmap.
  Bitmap Drawn(std::string_view gbk, const Rect& box, TextLines lines) {
    Bitmap bitmap(box.width, box.height, kPaper);
    drawer.Draw(bitmap, bitmap.Bounds(), bitmap.Bounds(), gbk, kInk, lines);
    return bitmap;
  }
};

TextFitMeasure::TextFitMeasure() : state_(std::make_unique<State>()) {}

TextFitMeasure::~TextFitMeasure() = default;

TextFit TextFitMeasure::Measure(AppendedText which, std::string_view gbk) {
  const ControlName name = CaptionOf(which);
  const ControlLayout& control = LayoutOf(name);
  const Rect box = WindowRectOf(name);
  const Rect visible = VisibleRectOf(name);
  // Where the label stops showing, counted from its box's top-left corner.
  const int right = visible.Right() - box.x;
  const int bottom = visible.Bottom() - box.y;
  const std::string_view text = gbk.substr(0, std::min(gbk.find('\0'), kMostKeptTextBytes));
  TextFit fit;
  if (text.empty()) return fit;

  if (control.lines == TextLines::Wrapped) {
    // As tall as it takes: each line's cell is one line of the font high.
    const int lineHeight = std::max(1, state_->drawer.Measure("Ag").height);
    std::optional<int> last;
    for (int height = std::max(box.height, 4 * bottom);; height *= 2) {
      last = LastInkRow(state_->Drawn(text, {0, 0, box.width, height}, control.lines));
      if (!last || *last < height - lineHeight || height >= kTallest) break;
    }
    if (!last) return fit;
    fit.lines = *last / lineHeight + 1;
    fit.cutAtRight = state_->drawer.Measure(text, box.width).width > std::min(right, box.width);
    fit.fits = *last < bottom && !fit.cutAtRight;
    fit.linesShown = *last < bottom ? fit.lines : std::min(bottom / lineHeight, fit.lines - 1);
    return fit;
  }

  // As wide as the line is, which one line of the label shows without its line breaks.
  std::string line(text);
  std::erase_if(line, [](char c) { return c == '\r' || c == '\n'; });
  const int width = std::min(kWidest, state_->drawer.Measure(line).width + right + 32);
  const auto inkRight = [&](std::string_view part) {
    return LastInkColumn(state_->Drawn(part, {0, 0, width, box.height}, control.lines));
  };
  const std::optional<int> whole = inkRight(text);
  if (!whole || *whole < right) return fit;
  fit.fits = false;
  // The most whole characters from the start whose ink all shows.
  const std::vector<std::size_t> ends = CharacterEnds(text);
  std::size_t shown = 0;
  for (std::size_t high = ends.size(); shown < high;) {
    const std::size_t middle = (shown + high + 1) / 2;
    const std::optional<int> ink = inkRight(text.substr(0, ends[middle - 1]));
    if (!ink || *ink < right) {
      shown = middle;
    } else {
      high = middle - 1;
    }
  }
  fit.shown = std::string(text.substr(0, shown == 0 ? 0 : ends[shown - 1]));
  return fit;
}

}  // namespace prank
