#pragma once

#include <X11/Xlib.h>

namespace prank {

// Gives `window` the program's WM_CLASS, name and class both "prank-popup": the popup and the
// message box announce one class, so that a manager's rules and tools such as xdotool find every
// window of the program by it.
void SetWindowClass(Display* display, ::Window window);

}  // namespace prank
