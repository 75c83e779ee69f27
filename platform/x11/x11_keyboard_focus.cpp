#include "platform/x11/x11_keyboard_focus.h"

#include "platform/x11/x11_error_trap.h"

#include <X11/Xatom.h>
#include <X11/extensions/XInput2.h>

#include <array>

namespace prank {

namespace {

// PointerRoot and None are not windows one can hand the focus to by name.
constexpr ::Window kFirstRealWindow = 2;

// Selected on the window the focus is taken from: a window destroyed and made anew by another
// client under the same id no longer carries our selection, so it is known for a stranger. This
// bit reports no event of its own (it only shapes a button grab we never make on that window),
// so the mark costs the program no wake-up.
constexpr long kMark = OwnerGrabButtonMask;

}  // namespace

KeyboardFocus::KeyboardFocus(Display* display, const X11Atoms& atoms, ::Window window)
    : display_(display), atoms_(atoms), root_(DefaultRootWindow(display)), window_(window) {
  // Every copy says on its window whose window the user had: a copy that takes the focus from
  // another can then hand it back to the user's window when the other is out of sight.
  const long none = 0;
  XChangeProperty(display_, window_, atoms_.popupUserFocus, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&none), 1);
  // Raw events reach every client that asks for them, whoever holds a grab, from version 2.1.
  int opcode = 0;
  int event = 0;
  int error = 0;
  int major = 2;
  int minor = 2;
  if (XQueryExtension(display_, "XInputExtension", &opcode, &event, &error) &&
      XIQueryVersion(display_, &major, &minor) == Success &&
      (major > 2 || (major == 2 && minor >= 1))) {
    inputExtension_ = opcode;
  }
}

KeyboardFocus::~KeyboardFocus() {
  shown_ = false;
  GiveBack();
}

void KeyboardFocus::Shown(bool onScreen) {
  shown_ = true;
  onScreen_ = onScreen;
  // While a box is open the program is disabled, and a disabled window takes no keyboard.
  if (boxesShowing_ > 0) return;
  if (onScreen) {
    Take();
  } else {
    activationPending_ = true;
  }
}

void KeyboardFocus::Hidden() {
  shown_ = false;
  activationPending_ = false;
  GiveBack();
}

void KeyboardFocus::Placed(const Rect&, bool onScreen) {
  const bool was = onScreen_;
  onScreen_ = onScreen;
  if (!shown_ || was == onScreen) return;
  if (!onScreen) {
    GiveBack();
  } else if (activationPending_ && boxesShowing_ == 0) {
    Take();
  } else {
    Apply();
  }
}

void KeyboardFocus::Pressed(Time) {
  if (!focused_ && shown_ && onScreen_ && boxesShowing_ == 0) Take();
}

void KeyboardFocus::BoxOpened() {
  if (boxesShowing_++ == 0) focusedBeforeBox_ = FocusNow() == window_;
  // The box takes the keyboard when it appears; a grab of ours would keep it away.
  Apply();
}

void KeyboardFocus::BoxDismissed() {
  if (--boxesShowing_ > 0) return;
  if (focusedBeforeBox_ && shown_ && onScreen_) {
    SetFocus(window_);
    focused_ = true;
  }
  Apply();
}

void KeyboardFocus::OnFocusChange(const XFocusChangeEvent& event) {
  // Another client's grab has begun or ended: the focus stays where it is, and a grab of ours
  // that was refused may now succeed.
  if (event.mode == NotifyGrab || event.mode == NotifyUngrab) {
    Apply();
    return;
  }
  // Moves between the window and the pointer's place inside it change nothing.
  if (event.detail == NotifyInferior || event.detail == NotifyPointer) return;
  focused_ = event.type == FocusIn;
  pressedOutside_ = false;
  // Handed the focus out of sight (by another copy that gives it back, say): the keyboard is the
  // user's, so it is passed on at once.
  if (focused_ && (!shown_ || !onScreen_)) {
    GiveBack();
    return;
  }
  Apply();
}

bool KeyboardFocus::OnOutsidePress(const XEvent& event) {
  if (inputExtension_ >= 0 && event.type == GenericEvent &&
      event.xcookie.extension == inputExtension_) {
    if (!ShouldHold()) {
      pressedOutside_ = false;
    } else if (event.xcookie.evtype == XI_RawButtonPress) {
      // The child of the root under the pointer is the popup itself only inside its outline.
      ::Window rootReturn = 0;
      ::Window child = 0;
      int x = 0;
      int y = 0;
      unsigned int buttons = 0;
      XQueryPointer(display_, root_, &rootReturn, &child, &x, &y, &x, &y, &buttons);
      pressedOutside_ = child != window_;
    } else if (event.xcookie.evtype == XI_RawButtonRelease && pressedOutside_) {
      // By the release the manager has done what the press asked of it; if it left the focus
      // here, it thinks the window pressed has it already.
      GiveBack(Leaving::ForAPressElsewhere);
    }
    return true;
  }
  // Without raw events: our passive grab of every button on the root stopped the pointer at the
  // press. It goes on at once, to whichever window it was meant for.
  if (inputExtension_ < 0 && event.type == ButtonPress && event.xbutton.window == root_) {
    XAllowEvents(display_, ReplayPointer, event.xbutton.time);
    if (event.xbutton.subwindow != window_ && ShouldHold()) GiveBack(Leaving::ForAPressElsewhere);
    XFlush(display_);
    return true;
  }
  return false;
}

void KeyboardFocus::Take() {
  activationPending_ = false;
  const ::Window current = FocusNow();
  if (current != window_) RememberFocusBefore(current);
  SetFocus(window_);
  focused_ = true;
  Apply();
}

void KeyboardFocus::GiveBack(Leaving why) {
  pressedOutside_ = false;
  focused_ = false;
  Apply();
  // The server's word, not our last event: the focus may have been handed to us, or taken from
  // us, by a request whose report has not come yet.
  if (FocusNow() == window_) SetFocus(GiveBackTarget(why));
}

void KeyboardFocus::Apply() {
  const bool hold = ShouldHold();
  if (hold && !grabbed_) {
    grabbed_ = XGrabKeyboard(display_, window_, False, GrabModeAsync, GrabModeAsync, CurrentTime) ==
               GrabSuccess;
  } else if (!hold && grabbed_) {
    grabbed_ = false;
    XUngrabKeyboard(display_, CurrentTime);
  }
  WatchOutsidePresses(hold);
  XFlush(display_);
}

void KeyboardFocus::WatchOutsidePresses(bool watch) {
  if (watch == watching_) return;
  watching_ = watch;
  if (inputExtension_ >= 0) {
    std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> bits{};
    if (watch) {
      XISetMask(bits.data(), XI_RawButtonPress);
      XISetMask(bits.data(), XI_RawButtonRelease);
    }
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(bits.size()), bits.data()};
    XISelectEvents(display_, root_, &mask, 1);
  } else if (watch) {
    // Every press anywhere comes to us first and is replayed at once: how a window manager sees
    // the clicks on the windows it manages. A manager that grabs the same buttons on the root
    // keeps them (the request fails), and gives the focus away on a click itself.
    const XErrorTrap refused(display_);
    XGrabButton(display_, AnyButton, AnyModifier, root_, False, ButtonPressMask, GrabModeSync,
                GrabModeAsync, 0, 0);
  } else {
    XUngrabButton(display_, AnyButton, AnyModifier, root_);
  }
}

void KeyboardFocus::RememberFocusBefore(::Window current) {
  // The window that had the focus belongs to another client and may go at any moment.
  const XErrorTrap mayBeGone(display_);
  before_ = current >= kFirstRealWindow ? current : 0;
  beforeIsPopup_ = false;
  user_ = before_;
  if (before_) {
    XSelectInput(display_, before_, kMark);
    // Taken from another copy: the user's window is the one that copy took it from.
    if (const std::optional<::Window> copysUser = UserFocusOfCopy(before_)) {
      beforeIsPopup_ = true;
      user_ = *copysUser;
      if (user_ >= kFirstRealWindow) XSelectInput(display_, user_, kMark);
    }
  }
  const long user = static_cast<long>(user_);
  XChangeProperty(display_, window_, atoms_.popupUserFocus, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&user), 1);
}

::Window KeyboardFocus::GiveBackTarget(Leaving why) {
  // Every window asked about here belongs to another client and may go at any moment.
  const XErrorTrap mayBeGone(display_);
  const bool userBefore = !beforeIsPopup_ && StillUsable(before_, false);
  const bool userStill = user_ != before_ && StillUsable(user_, false);
  if (why == Leaving::Withdrawn) {
    if (beforeIsPopup_ && StillUsable(before_, true)) return before_;
    // As Windows activates the next window in the stacking order, where topmost windows come
    // first: copies started together take the focus from one another in any order, and whichever
    // of them ends, Alt+F4 pressed again must reach a copy still showing, never the user's window.
    if (const ::Window copy = TopmostCopyOnTheScreen()) return copy;
  }
  // A press elsewhere, with no manager to focus what was pressed: the user's own window.
  if (userBefore) return before_;
  if (userStill) return user_;
  return PointerRoot;
}

::Window KeyboardFocus::TopmostCopyOnTheScreen() {
  ::Window rootReturn = 0;
  ::Window parent = 0;
  ::Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display_, root_, &rootReturn, &parent, &children, &count)) return 0;
  ::Window found = 0;
  // Bottom to top: the last match is the topmost.
  for (unsigned int i = 0; i < count; ++i) {
    XWindowAttributes attributes{};
    if (children[i] != window_ && UserFocusOfCopy(children[i]) &&
        XGetWindowAttributes(display_, children[i], &attributes) &&
        attributes.map_state == IsViewable && OnTheScreen(attributes)) {
      found = children[i];
    }
  }
  if (children) XFree(children);
  return found;
}

std::optional<::Window> KeyboardFocus::UserFocusOfCopy(::Window window) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::optional<::Window> user;
  if (XGetWindowProperty(display_, window, atoms_.popupUserFocus, 0, 1, False, XA_WINDOW, &type,
                         &format, &count, &after, &data) == Success &&
      type == XA_WINDOW && format == 32 && count == 1 && data) {
    user = *reinterpret_cast<const unsigned long*>(data);
  }
  if (data) XFree(data);
  return user;
}

bool KeyboardFocus::StillUsable(::Window window, bool isPopup) {
  if (window < kFirstRealWindow || window == window_) return false;
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_, window, &attributes)) return false;  // gone
  if ((attributes.your_event_mask & kMark) == 0) return false;  // a stranger under its id
  if (attributes.map_state != IsViewable) return false;
  // Another copy out of sight would only pass the focus on.
  return !isPopup || OnTheScreen(attributes);
}

bool KeyboardFocus::OnTheScreen(const XWindowAttributes& attributes) {
  XWindowAttributes root{};
  if (!XGetWindowAttributes(display_, root_, &root)) return false;
  return attributes.x < root.width && attributes.y < root.height &&
         attributes.x + attributes.width > 0 && attributes.y + attributes.height > 0;
}

::Window KeyboardFocus::FocusNow() {
  ::Window current = 0;
  int revert = 0;
  XGetInputFocus(display_, &current, &revert);
  return current;
}

void KeyboardFocus::SetFocus(::Window to) {
  // The window may have gone, or stopped being viewable, since it was chosen.
  const XErrorTrap mayBeGone(display_);
  XSetInputFocus(display_, to, RevertToPointerRoot, CurrentTime);
}

}  // namespace prank
