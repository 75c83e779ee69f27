// The keyboard focus of the popup, which no window manager looks after for an unmanaged window.
//
// Showing the popup takes the focus, as showing a window does on Windows. While it has the focus
// it also holds the keyboard: managers grab their shortcuts, Alt+F4 among them, on the root
// window, where they would act on the window they last focused (the user's) rather than on the
// popup. The focus goes back to where it was when the popup hides, and when the user presses a
// button anywhere else: a manager that never saw the focus leave its window would not give it back
// on a click there.
#include "platform/x11/x11_platform.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include <array>

namespace prank {

namespace {

// PointerRoot and None are not windows one can hand the focus to by name.
constexpr ::Window kFirstRealWindow = 2;

}  // namespace

void X11Platform::SelectOutsidePresses() {
  int event = 0;
  int error = 0;
  int opcode = 0;
  if (!XQueryExtension(display_, "XInputExtension", &opcode, &event, &error)) return;
  // Raw events reach every client that asks for them, whoever holds a grab, from version 2.1.
  int major = 2;
  int minor = 2;
  if (XIQueryVersion(display_, &major, &minor) != Success || major < 2 ||
      (major == 2 && minor < 1)) {
    return;
  }
  std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> bits{};
  XISetMask(bits.data(), XI_RawButtonPress);
  XISetMask(bits.data(), XI_RawButtonRelease);
  XIEventMask mask{XIAllMasterDevices, static_cast<int>(bits.size()), bits.data()};
  if (XISelectEvents(display_, root_, &mask, 1) == Success) inputExtension_ = opcode;
}

void X11Platform::TakeFocus() {
  ::Window current = 0;
  int revert = 0;
  XGetInputFocus(display_, &current, &revert);
  if (current != window_) focusBefore_ = current;
  // The window has just been mapped, and an unmanaged window is viewable at once.
  XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
  focused_ = true;
  GrabKeyboard();
}

void X11Platform::HandBackFocus() {
  pressedOutside_ = false;
  if (!window_) return;
  UngrabKeyboard();
  ::Window current = 0;
  int revert = 0;
  XGetInputFocus(display_, &current, &revert);
  focused_ = false;
  if (current != window_) return;  // someone has taken it already
  XWindowAttributes before{};
  const bool backThere = focusBefore_ >= kFirstRealWindow &&
                         XGetWindowAttributes(display_, focusBefore_, &before) &&
                         before.map_state == IsViewable;
  XSetInputFocus(display_, backThere ? focusBefore_ : PointerRoot, RevertToPointerRoot,
                 CurrentTime);
  XFlush(display_);
}

void X11Platform::OnFocusChange(const XFocusChangeEvent& event) {
  // Our own grabs report themselves as focus changes too, and moves of the focus between the
  // window and the pointer's place inside it change nothing.
  if (event.mode == NotifyGrab || event.mode == NotifyUngrab || event.detail == NotifyInferior ||
      event.detail == NotifyPointer) {
    return;
  }
  if (event.type == FocusIn) {
    focused_ = true;
    if (openBoxes_.empty()) GrabKeyboard();
    return;
  }
  focused_ = false;
  pressedOutside_ = false;
  UngrabKeyboard();
}

void X11Platform::OnKey(const XKeyEvent& event) {
  // Alt+F4 is the close command that a manager gives its windows; Esc, Enter and F1 do nothing.
  const KeySym key = XkbKeycodeToKeysym(display_, static_cast<KeyCode>(event.keycode), 0, 0);
  if (key == XK_F4 && (event.state & Mod1Mask) != 0) {
    queue_.PostInput({.type = MessageType::CloseRequest});
  }
}

bool X11Platform::HandleOutsidePress(const XEvent& event) {
  if (inputExtension_ < 0 || event.type != GenericEvent ||
      event.xcookie.extension != inputExtension_) {
    return false;
  }
  const int type = event.xcookie.evtype;
  if (!focused_ || !window_ || !openBoxes_.empty()) {
    pressedOutside_ = false;
    return true;
  }
  if (type == XI_RawButtonPress) {
    // The child of the root under the pointer is the popup itself only inside its outline.
    pressedOutside_ = QueryPointer().under != window_;
  } else if (type == XI_RawButtonRelease && pressedOutside_) {
    // By the release the manager has done what the press asked of it; if it left the focus here,
    // it thinks the window pressed has it already.
    HandBackFocus();
  }
  return true;
}

void X11Platform::GrabKeyboard() {
  if (keyboardGrabbed_ || !window_) return;
  keyboardGrabbed_ = XGrabKeyboard(display_, window_, False, GrabModeAsync, GrabModeAsync,
                                   CurrentTime) == GrabSuccess;
}

void X11Platform::UngrabKeyboard() {
  if (!keyboardGrabbed_) return;
  keyboardGrabbed_ = false;
  XUngrabKeyboard(display_, CurrentTime);
  XFlush(display_);
}

}  // namespace prank
