#pragma once

#include "platform/x11/x11_window_focus.h"

#include <optional>

namespace prank {

// The keyboard focus of the popup's window on an X desktop, where the X server's focus is the
// user's keyboard and no window manager looks after it for an unmanaged window: every rule of when
// the popup takes, holds and gives back the keyboard there lives here.
//
// While the popup has the focus it also holds the keyboard (an active grab): managers grab their
// shortcuts, Alt+F4 among them, on the root window, where they would act on the window they last
// focused (the user's) rather than on the popup. Holding the keyboard costs the user every
// shortcut, so the popup holds it only while it can be seen:
//
//   the popup is                          | takes the focus           | holds the keyboard
//   --------------------------------------+---------------------------+-----------------------
//   shown, partly on the screen, no box   | when shown (activated),   | while it has the focus;
//                                         | when pressed              | a grab refused because
//                                         |                           | another client holds one
//                                         |                           | is tried again when that
//                                         |                           | grab ends
//   shown, wholly off the screen          | never: it gives the focus | never
//                                         | back, and passes on a     |
//                                         | focus it is handed; a show|
//                                         | there activates it when it|
//                                         | first comes on the screen |
//   showing a message box                 | the box has it            | never
//   hidden, or its window destroyed       | never: gives it back      | never
//
// Giving the focus back: when the popup hides, leaves the screen wholly, ends, or the user presses
// a button anywhere else while it has the focus. The focus goes to the copy of the popup that had
// it when this one took it, if that copy is still on the screen; else to the topmost copy on the
// screen; else to the window that had it, if that window is still the same one (not a newcomer
// that took its id) and viewable; else to the window the user had before any copy took it; else
// to the pointer root. Coming back on the screen does not take
// the focus again: only a show or a press does.
class KeyboardFocus final : public WindowFocus {
 public:
  KeyboardFocus(Display* display, const X11Atoms& atoms, ::Window window);
  ~KeyboardFocus() override;  // gives the focus back
  KeyboardFocus(const KeyboardFocus&) = delete;
  KeyboardFocus& operator=(const KeyboardFocus&) = delete;

  void Shown(bool onScreen) override;
  void Hidden() override;
  void Placed(const Rect& shown, bool onScreen) override;
  void Pressed(Time time) override;
  void BoxOpened() override;
  // Before the dismissed box leaves the screen: if the popup had the focus when the outermost box
  // opened, it takes it back, so that the box's going neither leaves the keyboard to nobody nor
  // lets a manager hand it to the user's window, where Alt+F4 would close that window.
  void BoxDismissed() override;

  void OnFocusChange(const XFocusChangeEvent& event) override;
  bool OnOutsidePress(const XEvent& event) override;

  ::Window Companion() const override { return 0; }
  bool HasFocus() const { return focused_; }

 private:
  bool ShouldHold() const { return focused_ && shown_ && onScreen_ && boxesShowing_ == 0; }
  void Take();
  enum class Leaving : bool { Withdrawn, ForAPressElsewhere };
  void GiveBack(Leaving why = Leaving::Withdrawn);
  // Grabs or lets go of the keyboard, and watches presses elsewhere or stops, as ShouldHold says.
  void Apply();
  void WatchOutsidePresses(bool watch);
  void RememberFocusBefore(::Window current);
  ::Window GiveBackTarget(Leaving why);
  ::Window TopmostCopyOnTheScreen();
  // What a copy of the popup publishes on its window: the user's window it took the focus from
  // (0 if none). Nothing for any other window.
  std::optional<::Window> UserFocusOfCopy(::Window window);
  bool StillUsable(::Window window, bool isPopup);
  bool OnTheScreen(const XWindowAttributes& attributes);
  ::Window FocusNow();
  void SetFocus(::Window to);

  Display* display_;
  const X11Atoms& atoms_;
  ::Window root_;
  ::Window window_;

  bool shown_ = false;
  bool onScreen_ = false;
  int boxesShowing_ = 0;
  bool activationPending_ = false;  // shown off the screen: takes the focus when it comes on
  bool focused_ = false;            // the server's focus is on the window
  bool grabbed_ = false;
  bool watching_ = false;  // presses elsewhere are reported
  bool pressedOutside_ = false;

  ::Window before_ = 0;  // had the focus when the popup took it
  bool beforeIsPopup_ = false;
  ::Window user_ = 0;              // the user's window before any copy of the popup took the focus
  bool focusedBeforeBox_ = false;  // when the outermost box opened
  int inputExtension_ = -1;        // XInput's opcode, when its raw events report presses anywhere
};

}  // namespace prank
