/*
 * Label text is drawn through a single TextDrawer, made on first use at the display scale and kept
 * for every later call.
 */
#include "platform/x11/x11_platform.h"

#include "platform/text/text_drawer.h"

namespace prank {

TextDrawer& X11Platform::Text() {
  // Created once at the current scale_; later changes of scale_ do not reach the drawer already
  // made.
  if (!text_) text_ = std::make_unique<TextDrawer>(scale_);
  return *text_;
}

void X11Platform::DoDrawLabelText(Bitmap& target, const Rect& box, const Rect& clip,
                                  std::string_view gbk, Colour colour, TextLines lines) {
  Text().Draw(target, box, clip, gbk, colour, lines);
}

}  // namespace prank
