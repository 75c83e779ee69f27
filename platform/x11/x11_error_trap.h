#pragma once

#include <X11/Xlib.h>

namespace prank {

// While one lives, X errors are expected and dropped: around requests about windows that may have
// gone by the time the server reads them (another client's, a manager's frame) and requests the
// server may refuse (a focus on a window not yet viewable, a grab another client holds). Its end
// waits for the server's answer to what was asked in its time, so that an error it caused is still
// dropped. Every other X error is a fault of ours and is reported on standard error.
class XErrorTrap {
 public:
  explicit XErrorTrap(Display* display);
  ~XErrorTrap();
  XErrorTrap(const XErrorTrap&) = delete;
  XErrorTrap& operator=(const XErrorTrap&) = delete;

  // Installed once for the connection: drops errors while a trap lives, reports the rest.
  static int OnError(Display* display, XErrorEvent* error);

 private:
  Display* display_;
};

}  // namespace prank
