#include "platform/x11/x11_platform.h"

#include "platform/x11/x11_window_class.h"

#include <unistd.h>

#include <algorithm>
#include <array>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/shape.h>

namespace prank {

namespace {

// The window's face before the program presents anything: the usual face colour of dialogs.
constexpr Pixel kFaceColour = 0xF0F0F0;

}  // namespace

bool X11Platform::DoOpenWindow(int width, int height, WindowHandler& handler) {
  if (window_ || width <= 0 || height <= 0) return false;
  int shapeEvents = 0;
  int shapeErrors = 0;
  hasShape_ = XShapeQueryExtension(display_, &shapeEvents, &shapeErrors);
  size_ = {width, height};
  const Rect screen = ScreenRect();
  const Point shown{width * scale_, height * scale_};
  const Point start{screen.x + (screen.width - shown.x) / 2,
                    screen.y + (screen.height - shown.y) / 2};
  written_ = FromRoot(start, screen);
  writtenRoot_ = start;
  writtenScreen_ = screen;

  // A visual with an alpha channel where the server has one: compositing managers draw no shadow
  // round such a window, and a shadow would show above the screen's edge while the popup is below
  // it. The face itself is opaque; the outline cuts the window's shape.
  XVisualInfo argb{};
  const bool hasArgb =
      XMatchVisualInfo(display_, DefaultScreen(display_), 32, TrueColor, &argb) != 0;
  face_ = std::make_unique<FacePixmap>(display_, root_, shown.x, shown.y, kFaceColour,
                                       hasArgb ? argb.visual : nullptr, hasArgb ? argb.depth : 0);
  arrowCursor_ = XCreateFontCursor(display_, XC_left_ptr);
  handCursor_ = XCreateFontCursor(display_, XC_hand2);
  XSetWindowAttributes attributes{};
  unsigned long valueMask = CWOverrideRedirect | CWBackPixmap | CWCursor | CWEventMask;
  if (hasArgb) {
    colormap_ = XCreateColormap(display_, root_, argb.visual, AllocNone);
    attributes.colormap = colormap_;
    attributes.border_pixel = 0;
    valueMask |= CWColormap | CWBorderPixel;
  }
  attributes.override_redirect = True;
  attributes.background_pixmap = face_->Id();
  attributes.cursor = arrowCursor_;
  attributes.event_mask = StructureNotifyMask | FocusChangeMask | KeyPressMask | PointerMotionMask |
                          ButtonPressMask | ButtonReleaseMask;
  window_ =
      XCreateWindow(display_, root_, start.x, start.y, static_cast<unsigned int>(shown.x),
                    static_cast<unsigned int>(shown.y), 0, hasArgb ? argb.depth : CopyFromParent,
                    InputOutput, hasArgb ? argb.visual : CopyFromParent, valueMask, &attributes);
  if (!window_) {
    ReleaseWindowResources();
    return false;
  }
  handler_ = &handler;
  SetWindowProperties();
  focus_ = WindowFocus::For(display_, atoms_, window_);
  Placed();
  XFlush(display_);
  return true;
}

void X11Platform::SetWindowProperties() {
  // No manager acts on these for an unmanaged window; they tell pagers, compositors and tools
  // such as xdotool and xprop what the window is and whose it is.
  char empty[] = "";
  XTextProperty title{reinterpret_cast<unsigned char*>(empty), XA_STRING, 8, 0};
  XSetWMProperties(display_, window_, &title, &title, nullptr, 0, nullptr, nullptr, nullptr);
  SetWindowClass(display_, window_);
  XChangeProperty(display_, window_, atoms_.netWmName, atoms_.utf8String, 8, PropModeReplace,
                  reinterpret_cast<unsigned char*>(empty), 0);
  const long pid = getpid();
  XChangeProperty(display_, window_, atoms_.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  // A close request sent straight to the window, as a pager or a tool does, still ends the program.
  Atom protocols = atoms_.wmDeleteWindow;
  XSetWMProtocols(display_, window_, &protocols, 1);
  XChangeProperty(display_, window_, atoms_.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&atoms_.netWmWindowTypeNotification), 1);
  const std::array<Atom, 3> state{atoms_.netWmStateAbove, atoms_.netWmStateSkipTaskbar,
                                  atoms_.netWmStateSkipPager};
  XChangeProperty(display_, window_, atoms_.netWmState, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(state.data()),
                  static_cast<int>(state.size()));
}

void X11Platform::DoDestroyWindow() {
  focus_.reset();
  handler_ = nullptr;
  visible_ = false;
  captured_ = false;
  moving_ = false;
  queue_.KillAllTimers();
  if (window_) {
    const ::Window gone = window_;
    window_ = 0;  // its DestroyNotify is ours, not a close request
    XDestroyWindow(display_, gone);
  }
  WatchDesktop();
  ReleaseWindowResources();
}

void X11Platform::ReleaseWindowResources() {
  face_.reset();
  if (colormap_) XFreeColormap(display_, colormap_);
  colormap_ = 0;
  if (arrowCursor_) XFreeCursor(display_, arrowCursor_);
  if (handCursor_) XFreeCursor(display_, handCursor_);
  arrowCursor_ = handCursor_ = 0;
}

std::optional<Rect> X11Platform::GeometryOf(::Window window) {
  ::Window rootReturn = 0;
  int x = 0;
  int y = 0;
  unsigned int width = 0;
  unsigned int height = 0;
  unsigned int border = 0;
  unsigned int depth = 0;
  if (!XGetGeometry(display_, window, &rootReturn, &x, &y, &width, &height, &border, &depth)) {
    return std::nullopt;
  }
  return Rect{x, y, static_cast<int>(width), static_cast<int>(height)};
}

X11Platform::PointerState X11Platform::QueryPointer() {
  ::Window rootReturn = 0;
  PointerState pointer;
  int x = 0;
  int y = 0;
  if (!XQueryPointer(display_, root_, &rootReturn, &pointer.under, &pointer.at.x, &pointer.at.y, &x,
                     &y, &pointer.buttons)) {
    return {};
  }
  return pointer;
}

Rect X11Platform::DoWindowRect() {
  // Nobody but the program moves an unmanaged window, and the server has carried out every move
  // asked before this question: its answer is where the window stands, on the monitor that is
  // primary now.
  const std::optional<Rect> shown = window_ ? GeometryOf(window_) : std::nullopt;
  if (!shown) return {written_.x, written_.y, size_.x, size_.y};
  const Point corner{shown->x, shown->y};
  const Rect screen = ScreenRect();
  const Point at =
      corner == writtenRoot_ && screen == writtenScreen_ ? written_ : FromRoot(corner, screen);
  return {at.x, at.y, size_.x, size_.y};
}

void X11Platform::DoMoveWindow(int left, int top) {
  written_ = {left, top};
  writtenScreen_ = ScreenRect();
  writtenRoot_ = ToRoot(written_, writtenScreen_);
  // One request moves the whole face: no step of a slide is ever seen half made.
  XMoveWindow(display_, window_, writtenRoot_.x, writtenRoot_.y);
  XFlush(display_);
  Placed();
}

void X11Platform::ApplyShape() {
  if (!hasShape_ || !window_ || !outlineSet_) return;
  const Rect bounds{0, 0, size_.x, size_.y};
  std::vector<XRectangle> rectangles;
  for (const Rect& r : outline_) {
    const Rect part = r.Intersect(bounds);
    if (part.Empty()) continue;
    rectangles.push_back({static_cast<short>(part.x * scale_), static_cast<short>(part.y * scale_),
                          static_cast<unsigned short>(part.width * scale_),
                          static_cast<unsigned short>(part.height * scale_)});
  }
  // The bounding shape also limits where the window takes the pointer.
  XShapeCombineRectangles(display_, window_, ShapeBounding, 0, 0, rectangles.data(),
                          static_cast<int>(rectangles.size()), ShapeSet, Unsorted);
}

void X11Platform::DoShowWindow(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (!visible) {
    if (moving_) LetGoOfPointer();
    focus_->Hidden();
    XUnmapWindow(display_, window_);
  } else {
    XMapRaised(display_, window_);
    focus_->Shown(onScreen_);
  }
  WatchDesktop();
  XFlush(display_);
}

void X11Platform::DoSetOutline(const std::vector<Rect>& outline) {
  outline_ = outline;
  outlineSet_ = true;
  ApplyShape();
  XFlush(display_);
}

void X11Platform::DoSetCursor(PointerShape shape) {
  if (shape == cursor_) return;
  cursor_ = shape;
  XDefineCursor(display_, window_, shape == PointerShape::Hand ? handCursor_ : arrowCursor_);
  XFlush(display_);
}

void X11Platform::DoSetCapture() {
  if (moving_) return;
  // Everything the pointer does is reported to the window, in its own coordinates.
  captured_ = XGrabPointer(display_, window_, False,
                           ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                           GrabModeAsync, 0, 0, CurrentTime) == GrabSuccess;
}

void X11Platform::DoReleaseCapture() {
  if (captured_) LetGoOfPointer();
}

void X11Platform::LetGoOfPointer() {
  captured_ = false;
  moving_ = false;
  XUngrabPointer(display_, CurrentTime);
  XFlush(display_);
}

void X11Platform::DoBeginInteractiveMove(Point grabbed) {
  if (!visible_ || moving_) return;
  // As a press on a caption would: only while the left button is still held.
  const PointerState pointer = QueryPointer();
  if (!(pointer.buttons & Button1Mask)) return;
  // The press's own grab becomes the move's, which sees the pointer wherever it goes.
  captured_ = false;
  if (XGrabPointer(display_, window_, False, PointerMotionMask | ButtonReleaseMask, GrabModeAsync,
                   GrabModeAsync, 0, 0, CurrentTime) != GrabSuccess) {
    return;
  }
  moving_ = true;
  moveGrab_ = {grabbed.x * scale_, grabbed.y * scale_};
  // The motions made since the press are already behind us, read as the window's own.
  FollowOwnMove(pointer.at.x, pointer.at.y);
}

void X11Platform::FollowOwnMove(int rootX, int rootY) {
  const Point to = FromRoot({rootX - moveGrab_.x, rootY - moveGrab_.y}, ScreenRect());
  MoveWindow(to.x, to.y);
}

void X11Platform::DoPresent(const Bitmap& face, const Rect& area) {
  if (!face_) return;
  const Rect part = area.Intersect(face.Bounds()).Intersect(face_->Bounds());
  if (part.Empty()) return;
  face_->Update(face, part);
  // Set again: a background pixmap changed after it was set need not show.
  XSetWindowBackgroundPixmap(display_, window_, face_->Id());
  XClearArea(display_, window_, part.x, part.y, static_cast<unsigned int>(part.width),
             static_cast<unsigned int>(part.height), False);
  XFlush(display_);
}

void X11Platform::DoSetIcon(const Bitmap& icon) {
  if (icon.Empty()) {
    XDeleteProperty(display_, window_, atoms_.netWmIcon);
    return;
  }
  // Width, height, then opaque ARGB pixels from the top row down.
  std::vector<unsigned long> data;
  data.reserve(2 + icon.Pixels().size());
  data.push_back(static_cast<unsigned long>(icon.Width()));
  data.push_back(static_cast<unsigned long>(icon.Height()));
  for (const Pixel p : icon.Pixels()) data.push_back(0xFF000000ul | p);
  XChangeProperty(display_, window_, atoms_.netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(data.data()),
                  static_cast<int>(data.size()));
  XFlush(display_);
}

}  // namespace prank
