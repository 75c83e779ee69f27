#pragma once

#include <X11/Xlib.h>

namespace prank {

// Whether the X server is XWayland, the X server of a Wayland session: there the compositor, not
// the X server, decides which window the user's keys and clicks go to, and it places, stacks and
// enlarges the X windows itself.
bool ServedByXWayland(Display* display);

}  // namespace prank
