#include "platform/x11/x11_platform.h"

#include <poll.h>
#include <time.h>

#include <algorithm>
#include <climits>

#include "platform/x11/x11_message_box.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace prank {

namespace {

std::optional<PointerButton> ButtonFromX(unsigned int button) {
  switch (button) {
    case Button1:
      return PointerButton::Left;
    case Button2:
      return PointerButton::Middle;
    case Button3:
      return PointerButton::Right;
    default:  // 4 to 7 are the wheel; the rest mean nothing to the program
      return std::nullopt;
  }
}

}  // namespace

std::uint32_t X11Platform::DoTickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const auto ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                  static_cast<std::uint64_t>(now.tv_nsec) / 1'000'000u;
  return static_cast<std::uint32_t>(ms);
}

void X11Platform::CollectInput(MessageQueue&, std::optional<std::uint32_t> timeoutMs) {
  // XPending sends what we have buffered and reads what has arrived, so an event that an earlier
  // round trip left in Xlib's queue is never waited for on the socket.
  if (XPending(display_) == 0) {
    if (timeoutMs == 0u) return;
    const int wait =
        timeoutMs ? static_cast<int>(std::min<std::uint32_t>(*timeoutMs, INT_MAX)) : -1;
    pollfd connection{.fd = ConnectionNumber(display_), .events = POLLIN, .revents = 0};
    if (poll(&connection, 1, wait) <= 0) return;  // the time is up, or a signal came
  }
  // Reading a closed connection ends the process through the I/O error handler.
  while (XPending(display_) > 0) {
    XEvent event;
    XNextEvent(display_, &event);
    HandleEvent(event);
  }
}

void X11Platform::HandleEvent(const XEvent& event) {
  if (focus_ && focus_->OnOutsidePress(event)) return;
  if (OfferToMessageBoxes(event)) return;
  if (window_ && event.xany.window == root_) {
    OnDesktopChange(event);
    return;
  }
  if (!window_) return;
  const bool companion = focus_ && event.xany.window == focus_->Companion();
  if ((event.xany.window == window_ || companion) && HandleKeyboardOrCloseEvent(event)) return;
  if (event.xany.window != window_) return;
  switch (event.type) {
    case MotionNotify:
    case ButtonPress:
    case ButtonRelease:
      HandlePointer(event);
      break;
    case DestroyNotify:
      // Destroyed by another client: the strongest close request there is.
      window_ = 0;
      if (!closeRequested_) queue_.PostInput({.type = MessageType::CloseRequest});
      closeRequested_ = true;
      break;
    default:
      break;
  }
}

bool X11Platform::HandleKeyboardOrCloseEvent(const XEvent& event) {
  // The popup's window and its companion alike: the companion stands for the popup where only a
  // managed window gets keys and close requests.
  switch (event.type) {
    case FocusIn:
    case FocusOut:
      focus_->OnFocusChange(event.xfocus);
      return true;
    case KeyPress:
      // While a box shows its keys are its own.
      if (!BoxShowing()) OnKey(event.xkey);
      return true;
    case ClientMessage:
      HandleClientMessage(event.xclient);
      return true;
    default:
      return false;
  }
}

bool X11Platform::OfferToMessageBoxes(const XEvent& event) {
  for (auto box = openBoxes_.rbegin(); box != openBoxes_.rend(); ++box) {
    const bool wasDismissed = (*box)->Dismissed();
    if (!(*box)->HandleEvent(event)) continue;
    // A dismissed box goes from the screen at once, as a dialog does when it ends. Its call
    // returns, and the popup takes the pointer again, only when every wait that a tick started
    // inside the box's loop is over.
    if (!wasDismissed && (*box)->Dismissed()) {
      if (focus_) focus_->BoxDismissed();
      XWithdrawWindow(display_, (*box)->Id(), screen_);
    }
    return true;
  }
  return false;
}

void X11Platform::HandleClientMessage(const XClientMessageEvent& event) {
  const bool deleteWindow = event.message_type == atoms_.wmProtocols && event.format == 32 &&
                            static_cast<Atom>(event.data.l[0]) == atoms_.wmDeleteWindow;
  // A pager's close request normally goes to the manager; without one it may come straight here.
  const bool closeWindow = event.message_type == atoms_.netCloseWindow;
  if (deleteWindow || closeWindow) queue_.PostInput({.type = MessageType::CloseRequest});
}

void X11Platform::HandlePointer(const XEvent& event) {
  // While a box is open the popup takes no pointer input at all, not even from a wait that a tick
  // started inside the box's loop and that dispatches everything.
  if (!openBoxes_.empty()) return;
  if (event.type == MotionNotify) {
    const XMotionEvent& motion = event.xmotion;
    if (moving_) {
      FollowOwnMove(motion.x_root, motion.y_root);
      return;
    }
    leftDown_ = (motion.state & Button1Mask) != 0;
    const Point at = ToProgramPixels({motion.x, motion.y});
    PostPointer(MessageType::PointerMove, PointerButton{}, at.x, at.y, leftDown_);
    return;
  }
  const XButtonEvent& press = event.xbutton;
  const std::optional<PointerButton> button = ButtonFromX(press.button);
  if (!button) return;
  const bool down = event.type == ButtonPress;
  // A press on a window makes it the active one, as it does on any desktop.
  if (down) focus_->Pressed(press.time);
  // The state tells the buttons as they were before this event.
  leftDown_ = (press.state & Button1Mask) != 0;
  if (*button == PointerButton::Left) {
    leftDown_ = down;
    if (!down && moving_) {  // the end of a move belongs to the move, not to the window
      LetGoOfPointer();
      return;
    }
  }
  // The window's own pixels are the program's enlarged, however the display scales them.
  const Point at = ToProgramPixels({press.x, press.y});
  PostPointer(down ? MessageType::ButtonDown : MessageType::ButtonUp, *button, at.x, at.y,
              leftDown_);
}

void X11Platform::OnKey(const XKeyEvent& event) {
  // Alt+F4 is the close command that a manager gives its windows; Esc, Enter and F1 do nothing.
  const KeySym key = XkbKeycodeToKeysym(display_, static_cast<KeyCode>(event.keycode), 0, 0);
  if (key == XK_F4 && (event.state & Mod1Mask) != 0) {
    queue_.PostInput({.type = MessageType::CloseRequest});
  }
}

bool X11Platform::BoxShowing() const {
  return std::any_of(openBoxes_.begin(), openBoxes_.end(),
                     [](const X11MessageBox* box) { return !box->Dismissed(); });
}

void X11Platform::PostPointer(MessageType type, PointerButton button, int x, int y, bool leftDown) {
  queue_.PostInput({.type = type, .point = {x, y}, .button = button, .leftButtonDown = leftDown});
}

}  // namespace prank
