/*
 * Sets WM_CLASS from one local string, used as both fields; the string need only outlive the
 * XSetClassHint call.
 */
#include "platform/x11/x11_window_class.h"

#include <X11/Xutil.h>

#include <string>

namespace prank {

void SetWindowClass(Display* display, ::Window window) {
  std::string name = "prank-popup";
  XClassHint windowClass{name.data(), name.data()};
  XSetClassHint(display, window, &windowClass);
}

}  // namespace prank
