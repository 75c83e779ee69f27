#pragma once

#include <X11/Xlib.h>

namespace prank {

// The atoms the backend speaks in, interned once per connection in a single round trip.
struct X11Atoms {
  Atom wmProtocols;
  Atom wmDeleteWindow;
  Atom motifWmHints;
  Atom netSupported;
  Atom netSupportingWmCheck;
  Atom netWmName;
  Atom netWmPid;
  Atom netWmState;
  Atom netWmStateAbove;
  Atom netWmStateSkipTaskbar;
  Atom netWmStateSkipPager;
  Atom netWmStateModal;
  Atom netWmWindowType;
  Atom netWmWindowTypeNotification;
  Atom netWmWindowTypeDialog;
  Atom netWmWindowTypeNormal;
  Atom netWmUserTime;
  Atom netActiveWindow;
  Atom netWmIcon;
  Atom netCloseWindow;
  Atom netFrameExtents;
  Atom netRequestFrameExtents;
  Atom utf8String;
  Atom popupUserFocus;  // ours: the user's window, as each copy of the popup knows it

  static X11Atoms Intern(Display* display);
};

}  // namespace prank
