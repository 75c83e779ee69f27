#pragma once

#include <memory>
#include <string_view>

#include "platform/platform.h"

namespace prank {

// The space a text takes when laid out without wrapping, one line per line break.
struct TextSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const TextSize&, const TextSize&) = default;
};

// Draws GBK text into our pixel buffers, as Platform::DrawText describes, with the system's own
// text drawing: Pango in a CJK font at 12 pixels on Linux, DrawTextW in the default user-interface
// font on Windows. Holds the font set-up between calls; one per backend.
class TextDrawer {
 public:
  // Text is drawn in a font `pixelScale` times the usual size.
  explicit TextDrawer(int pixelScale = 1);
  ~TextDrawer();
  TextDrawer(const TextDrawer&) = delete;
  TextDrawer& operator=(const TextDrawer&) = delete;

  void Draw(Bitmap& target, const Rect& box, const Rect& clip, std::string_view gbk, Colour colour,
            TextLines lines);

  // For windows that size themselves to their text, such as the message box. With a
  // `wrapWidth`, the text is wrapped to it as a label of that width wraps it; a word wider than
  // that, which is never broken, makes the size wider.
  TextSize Measure(std::string_view gbk, int wrapWidth = 0);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace prank
