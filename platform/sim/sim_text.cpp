/*
 * Draws labels through the TextDrawer made at the configured display scale.
 */
#include "platform/sim/sim_platform.h"

namespace prank {

void SimPlatform::DoDrawLabelText(Bitmap& target, const Rect& box, const Rect& clip,
                                  std::string_view gbk, Colour colour, TextLines lines) {
  text_.Draw(target, box, clip, gbk, colour, lines);
}

}  // namespace prank
