// Where the popup stands among the desktop's windows. An unmanaged window is stacked by nobody but
// itself: a manager raises every window it maps or activates above all others, the popup's too,
// so the popup raises itself again whenever a managed window may have come over it while it can
// be seen. Other unmanaged windows (menus, tooltips, other copies of the popup) stack themselves,
// and two copies raising themselves over each other would never stop.
#include "platform/x11/x11_platform.h"

namespace prank {

bool X11Platform::OnTheScreen() {
  const std::optional<Rect> root = GeometryOf(root_);
  if (!window_ || !root) return false;
  const Rect shown{writtenRoot_.x, writtenRoot_.y, size_.x * scale_, size_.y * scale_};
  return !shown.Intersect({0, 0, root->width, root->height}).Empty();
}

void X11Platform::Placed() {
  if (!window_) return;
  const bool onScreen = OnTheScreen();
  const bool cameOn = onScreen && !onScreen_;
  onScreen_ = onScreen;
  // Managed windows may have been mapped over its place while it was out of sight.
  if (cameOn && visible_) XRaiseWindow(display_, window_);
  WatchDesktop();
  focus_->Placed({writtenRoot_.x, writtenRoot_.y, size_.x * scale_, size_.y * scale_}, onScreen);
}

void X11Platform::WatchDesktop() {
  long events = window_ ? StructureNotifyMask : NoEventMask;
  if (window_ && visible_ && onScreen_) events |= SubstructureNotifyMask;
  if (events == rootEvents_) return;
  rootEvents_ = events;
  XSelectInput(display_, root_, events);
  XFlush(display_);
}

void X11Platform::OnDesktopChange(const XEvent& event) {
  switch (event.type) {
    case ConfigureNotify:
      if (event.xconfigure.window == root_) {
        Placed();  // the screen's size has changed
      } else {
        StayAbove(event.xconfigure.window, event.xconfigure.override_redirect);
      }
      break;
    case MapNotify:
      StayAbove(event.xmap.window, event.xmap.override_redirect);
      break;
    case CirculateNotify:
      if (event.xcirculate.place == PlaceOnTop) StayAbove(event.xcirculate.window, False);
      break;
    default:
      break;
  }
}

void X11Platform::StayAbove(::Window other, bool otherIsUnmanaged) {
  if (!window_ || other == window_ || otherIsUnmanaged || !visible_ || !onScreen_) return;
  XRaiseWindow(display_, window_);
  XFlush(display_);
}

}  // namespace prank
