/*
 * Draws a label's GBK text into a bitmap, clipped, through the platform's text drawer.
 */
#include "platform/win32/win32_platform.h"

#include "platform/text/text_drawer.h"

namespace prank {

void Win32Platform::DoDrawLabelText(Bitmap& target, const Rect& box, const Rect& clip,
                                    std::string_view gbk, Colour colour, TextLines lines) {
  // Made on the first label drawn, then kept for every later label.
  if (!text_) text_ = std::make_unique<TextDrawer>();
  text_->Draw(target, box, clip, gbk, colour, lines);
}

}  // namespace prank
