#pragma once

#include "platform/x11/x11_window_focus.h"

namespace prank {

// The keyboard of the popup in a Wayland session, where the compositor gives keys, and its own
// Alt+F4, only to the windows it manages. The popup's window stays unmanaged, so that it stands
// exactly where the program puts it; beside it the popup has a managed window of its own, the
// stand-in: one transparent pixel under the popup's face that takes no pointer input and shows in
// no taskbar or pager. The compositor activates and closes the stand-in as any application's
// window: its Alt+F4 sends the stand-in a close request, which ends the program as one sent to the
// popup does, and the keys it gives the stand-in are the popup's. The X server's focus is never
// set: the compositor alone says which window is active, and the user sees it so.
//
//   the popup is                          | the stand-in is             | activated
//   --------------------------------------+-----------------------------+---------------------------
//   shown, partly on the screen, no box   | mapped, under the popup     | when shown, when pressed;
//                                         |                             | a show off the screen:
//                                         when |                             | it first comes on
//   showing a message box                 | mapped                      | the box is
//   shown, wholly off the screen          | unmapped: the compositor    | never
//   hidden, or its window destroyed       | activates the user's window |
//
// A click on another window makes that one active, by the compositor's rules. Coming back on the
// screen does not activate the popup again: only a show or a press does.
class CompositorFocus final : public WindowFocus {
 public:
  CompositorFocus(Display* display, const X11Atoms& atoms, ::Window window);
  ~CompositorFocus() override;
  CompositorFocus(const CompositorFocus&) = delete;
  CompositorFocus& operator=(const CompositorFocus&) = delete;

  void Shown(bool onScreen) override;
  void Hidden() override;
  void Placed(const Rect& shown, bool onScreen) override;
  void Pressed(Time time) override;
  void BoxOpened() override;
  void BoxDismissed() override;

  void OnFocusChange(const XFocusChangeEvent& event) override;
  bool OnOutsidePress(const XEvent&) override { return false; }

  ::Window Companion() const override { return standIn_; }

 private:
  void CreateStandIn();
  // Maps or unmaps the stand-in as the popup's state says.
  void Apply();
  void Map(bool activate);
  void AskActivation(Time time);

  Display* display_;
  const X11Atoms& atoms_;
  ::Window root_;
  ::Window window_;
  ::Window standIn_ = 0;
  Colormap colormap_ = 0;

  Rect shown_;  // where the popup stands, root pixels
  bool visible_ = false;
  bool onScreen_ = false;
  bool activationPending_ = false;  // shown off the screen: activated when it comes on
  bool mapped_ = false;
  bool focused_ = false;  // the compositor has given the stand-in the keys
  bool focusedBeforeBox_ = false;
  int boxesShowing_ = 0;
};

}  // namespace prank
