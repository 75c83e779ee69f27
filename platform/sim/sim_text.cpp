#include "platform/sim/sim_platform.h"

namespace prank {

void SimPlatform::DrawText(Bitmap&, const Rect&, const Rect&, std::string_view, Colour, TextLines) {
}

}  // namespace prank
