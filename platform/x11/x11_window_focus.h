#pragma once

#include <memory>

#include "platform/geometry.h"
#include "platform/x11/x11_atoms.h"

#include <X11/Xlib.h>

namespace prank {

// Who gets the user's keys while the popup shows, and how the popup gives them back: the popup's
// window is unmanaged (so that it stands exactly where the program puts it), and nobody looks
// after its keyboard but this unit. Two ways, chosen once for the connection:
//
// - on an X desktop the X server's focus is the user's keyboard: KeyboardFocus takes it, holds
//   the keyboard while the popup can be seen, and gives it back (x11_keyboard_focus.h);
// - in a Wayland session the compositor sees every key first and hands keys only to windows it
//   manages, whatever the X server's focus says; a focus set on the X server alone would leave
//   the user's keys, and the compositor's own shortcuts (Alt+F4 closes the active window), on the
//   user's application while the popup looked active. CompositorFocus never sets the X server's
//   focus: it asks the compositor to activate a managed window of the popup's own
//   (x11_compositor_focus.h).
class WindowFocus {
 public:
  // The way for this connection's session.
  static std::unique_ptr<WindowFocus> For(Display* display, const X11Atoms& atoms, ::Window window);
  virtual ~WindowFocus() = default;

  // ---- What the popup does
  // Shown and activated; `onScreen`: whether any of it lies on the screen.
  virtual void Shown(bool onScreen) = 0;
  virtual void Hidden() = 0;
  // After every move of the window and every change of the screen's size; `shown` is where the
  // window stands, in root pixels.
  virtual void Placed(const Rect& shown, bool onScreen) = 0;
  // A press on the popup, at the server's `time`, makes it the active window, as on any desktop.
  virtual void Pressed(Time time) = 0;
  virtual void BoxOpened() = 0;
  virtual void BoxDismissed() = 0;

  // ---- What the server reports. True when the event was the unit's.
  virtual void OnFocusChange(const XFocusChangeEvent& event) = 0;
  virtual bool OnOutsidePress(const XEvent& event) = 0;

  // A window besides the popup's own whose keys and close requests are the popup's; 0 if none.
  virtual ::Window Companion() const = 0;
};

}  // namespace prank
