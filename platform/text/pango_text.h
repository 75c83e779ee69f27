#pragma once

#include <string_view>

#include "platform/platform.h"

namespace prank {

// Draws GBK text with Pango into our pixel buffers, as Platform::DrawText describes, in a CJK font
// at 12 pixels. Holds the font set-up between calls; one per backend.
class PangoTextDrawer {
 public:
  PangoTextDrawer();
  ~PangoTextDrawer();
  PangoTextDrawer(const PangoTextDrawer&) = delete;
  PangoTextDrawer& operator=(const PangoTextDrawer&) = delete;

  void Draw(Bitmap& target, const Rect& box, const Rect& clip, std::string_view gbk, Colour colour,
            TextLines lines);

 private:
  struct State;
  State* state_;
};

}  // namespace prank
