#include "platform/x11/x11_platform.h"

#include "platform/text/text_drawer.h"

namespace prank {

void X11Platform::DrawText(Bitmap& target, const Rect& box, const Rect& clip, std::string_view gbk,
                           Colour colour, TextLines lines) {
  if (!text_) text_ = std::make_unique<TextDrawer>(scale_);
  text_->Draw(target, box, clip, gbk, colour, lines);
}

}  // namespace prank
