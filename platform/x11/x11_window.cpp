#include "platform/x11/x11_platform.h"

#include <unistd.h>

#include <algorithm>
#include <array>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/shape.h>

namespace prank {

namespace {

constexpr int PositionLimit = 32627;

int ClampPosition(int v) {
  return std::clamp(v, -PositionLimit, PositionLimit);
}

// Window positions travel as 16 bits. A surface further out than its window's size is wholly
// hidden whatever the exact figure.
constexpr int OffsetLimit = 30000;

// The window's face before the program presents anything: the usual face colour of dialogs.
constexpr Pixel FaceColour = 0xF0F0F0;

// The Motif hints, the one widespread way to ask a manager for no frame at all.
constexpr long MotifHintsDecorations = 1L << 1;

constexpr long NetWmMoveResizeMove = 8;
constexpr long SourceApplication = 1;

// A property's 32-bit items (Xlib hands them over as longs), empty when it is missing or
// unreadable.
std::vector<unsigned long> ReadItems(Display* display, ::Window window, Atom property, Atom type) {
  Atom actualType = 0;
  int actualFormat = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> items;
  if (XGetWindowProperty(display, window, property, 0, 4096, False, type, &actualType,
                         &actualFormat, &count, &after, &data) == Success &&
      actualType == type && actualFormat == 32 && data) {
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    items.assign(values, values + count);
  }
  if (data) XFree(data);
  return items;
}

void SendToRoot(Display* display, ::Window root, ::Window window, Atom type,
                const std::array<long, 5>& data) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  std::copy(data.begin(), data.end(), event.xclient.data.l);
  XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

}  // namespace

Rect X11Platform::ScreenRect() {
  // The root grows and shrinks with RandR changes, so it is asked every time.
  ::Window rootReturn = 0;
  int x = 0;
  int y = 0;
  unsigned int width = 0;
  unsigned int height = 0;
  unsigned int border = 0;
  unsigned int depth = 0;
  XGetGeometry(display_, root_, &rootReturn, &x, &y, &width, &height, &border, &depth);
  return {0, 0, static_cast<int>(width), static_cast<int>(height)};
}

int X11Platform::ScreenWidth() {
  return ScreenRect().width;
}

int X11Platform::ScreenHeight() {
  return ScreenRect().height;
}

bool X11Platform::CreateWindow(int width, int height, WindowHandler& handler) {
  if (window_ || width <= 0 || height <= 0) return false;
  int shapeEvents = 0;
  int shapeErrors = 0;
  hasShape_ = XShapeQueryExtension(display_, &shapeEvents, &shapeErrors);
  size_ = {width, height};
  const Rect screen = ScreenRect();
  const Point start{(screen.width - width) / 2, (screen.height - height) / 2};

  XSetWindowAttributes top{};
  top.background_pixmap = 0;  // never seen: the surface covers all of it that shows
  top.event_mask = StructureNotifyMask;
  window_ = XCreateWindow(display_, root_, start.x, start.y, static_cast<unsigned int>(width),
                          static_cast<unsigned int>(height), 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWBackPixmap | CWEventMask, &top);
  if (!window_) return false;
  face_ = std::make_unique<FacePixmap>(display_, window_, width, height, FaceColour);
  arrowCursor_ = XCreateFontCursor(display_, XC_left_ptr);
  handCursor_ = XCreateFontCursor(display_, XC_hand2);
  XSetWindowAttributes surface{};
  surface.background_pixmap = face_->Id();
  surface.cursor = arrowCursor_;
  surface.event_mask = PointerMotionMask | ButtonPressMask | ButtonReleaseMask;
  surface_ = XCreateWindow(display_, window_, 0, 0, static_cast<unsigned int>(width),
                           static_cast<unsigned int>(height), 0, CopyFromParent, InputOutput,
                           CopyFromParent, CWBackPixmap | CWCursor | CWEventMask, &surface);
  XMapWindow(display_, surface_);

  handler_ = &handler;
  parent_ = root_;
  offset_ = {0, 0};
  placement_ = WindowPlacement(start);
  SetWindowManagerHints();
  XFlush(display_);
  return true;
}

void X11Platform::SetWindowManagerHints() {
  // Where the program puts the window is where it stands: the position is the user's and the
  // program's own, at the window's own corner, and the size never changes.
  XSizeHints size{};
  size.flags = USPosition | PPosition | PMinSize | PMaxSize | PWinGravity;
  size.min_width = size.max_width = size_.x;
  size.min_height = size.max_height = size_.y;
  size.win_gravity = StaticGravity;
  std::string name = "prank-popup";
  XClassHint windowClass{name.data(), name.data()};
  char empty[] = "";
  XTextProperty title{reinterpret_cast<unsigned char*>(empty), XA_STRING, 8, 0};
  XSetWMProperties(display_, window_, &title, &title, nullptr, 0, &size, nullptr, &windowClass);
  SetFocusable(true);
  XChangeProperty(display_, window_, atoms_.netWmName, atoms_.utf8String, 8, PropModeReplace,
                  reinterpret_cast<unsigned char*>(empty), 0);

  const long pid = getpid();
  XChangeProperty(display_, window_, atoms_.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  Atom protocols = atoms_.wmDeleteWindow;
  XSetWMProtocols(display_, window_, &protocols, 1);
  const std::array<long, 5> motif{MotifHintsDecorations, 0, 0, 0, 0};
  XChangeProperty(display_, window_, atoms_.motifWmHints, atoms_.motifWmHints, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(motif.data()),
                  static_cast<int>(motif.size()));
}

void X11Platform::SetFocusable(bool focusable) {
  if (!window_) return;
  XWMHints wm{};
  wm.flags = InputHint | StateHint;
  wm.input = focusable ? True : False;
  wm.initial_state = NormalState;
  XSetWMHints(display_, window_, &wm);
}

void X11Platform::SetStateBeforeMapping() {
  // Managers drop the state when a window is withdrawn, so it is written before every map.
  const std::array<Atom, 3> state{atoms_.netWmStateAbove, atoms_.netWmStateSkipTaskbar,
                                  atoms_.netWmStateSkipPager};
  XChangeProperty(display_, window_, atoms_.netWmState, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(state.data()),
                  static_cast<int>(state.size()));
}

void X11Platform::DestroyWindow() {
  if (!handler_) return;
  handler_ = nullptr;
  visible_ = false;
  captured_ = false;
  movingOurselves_ = false;
  queue_.KillAllTimers();
  if (window_) {
    const ::Window gone = window_;
    window_ = surface_ = 0;  // its DestroyNotify is ours, not a close request
    XDestroyWindow(display_, gone);
    XFlush(display_);
  }
  ReleaseWindowResources();
}

void X11Platform::ReleaseWindowResources() {
  face_.reset();
  if (arrowCursor_) XFreeCursor(display_, arrowCursor_);
  if (handCursor_) XFreeCursor(display_, handCursor_);
  arrowCursor_ = handCursor_ = 0;
}

Point X11Platform::WindowOrigin() {
  if (window_ && !placement_.Settling(TickCount())) {
    int x = 0;
    int y = 0;
    ::Window child = 0;
    if (XTranslateCoordinates(display_, window_, root_, 0, 0, &x, &y, &child)) {
      placement_.Observed({x, y});
    }
  }
  return placement_.Position();
}

Rect X11Platform::WindowRect() {
  const Point origin = WindowOrigin();
  return {origin.x + offset_.x, origin.y + offset_.y, size_.x, size_.y};
}

void X11Platform::MoveWindow(int left, int top) {
  if (!window_) return;
  MoveTo({ClampPosition(left), ClampPosition(top)});
}

void X11Platform::MoveTo(Point to) {
  const Point origin = WindowOrigin();
  if (Point{origin.x + offset_.x, origin.y + offset_.y} == to) return;
  const Point newOrigin = OnScreenOrigin(to);
  SetSurfaceOffset({to.x - newOrigin.x, to.y - newOrigin.y});
  // A request for where the window stands already would never be answered.
  if (newOrigin != origin) {
    placement_.Written(newOrigin, TickCount());
    XMoveWindow(display_, window_, newOrigin.x, newOrigin.y);
  }
  XFlush(display_);
}

Point X11Platform::OnScreenOrigin(Point surfaceAt) {
  if (!hasShape_) return surfaceAt;
  const Rect screen = ScreenRect();
  return {std::clamp(surfaceAt.x, 0, std::max(0, screen.width - size_.x)),
          std::clamp(surfaceAt.y, 0, std::max(0, screen.height - size_.y))};
}

void X11Platform::SetSurfaceOffset(Point offset) {
  if (offset == offset_) return;
  offset_ = offset;
  // The window and its surface move in the same direction as the popup, so a glimpse between
  // the surface's move (at once) and the window's (once the manager has it) shows the popup
  // between its old and new places.
  XMoveWindow(display_, surface_, std::clamp(offset.x, -OffsetLimit, OffsetLimit),
              std::clamp(offset.y, -OffsetLimit, OffsetLimit));
  ApplyShape();
}

void X11Platform::ApplyShape() {
  if (!hasShape_ || !window_) return;
  const Rect bounds{0, 0, size_.x, size_.y};
  const std::vector<Rect> whole{bounds};
  std::vector<XRectangle> rectangles;
  for (const Rect& r : outlineSet_ ? outline_ : whole) {
    const Rect part = r.Intersect(bounds).Offset(offset_.x, offset_.y).Intersect(bounds);
    if (part.Empty()) continue;
    rectangles.push_back({static_cast<short>(part.x), static_cast<short>(part.y),
                          static_cast<unsigned short>(part.width),
                          static_cast<unsigned short>(part.height)});
  }
  // The bounding shape also limits where the window takes the pointer.
  XShapeCombineRectangles(display_, window_, ShapeBounding, 0, 0, rectangles.data(),
                          static_cast<int>(rectangles.size()), ShapeSet, Unsorted);
}

void X11Platform::OnReported(Point rootPosition) {
  if (const std::optional<Point> again = placement_.Reported(rootPosition, TickCount())) {
    XMoveWindow(display_, window_, again->x, again->y);
    XFlush(display_);
  }
}

void X11Platform::ShowWindow(bool visible) {
  if (!window_ || visible == visible_) return;
  visible_ = visible;
  if (!visible) {
    if (movingOurselves_) EndOwnMove();
    // Withdrawn, not just unmapped, so that the manager lets go of it until it is shown again.
    XWithdrawWindow(display_, window_, screen_);
    placement_.Unmapped();
    XFlush(display_);
    return;
  }
  SetStateBeforeMapping();
  placement_.MapRequested(TickCount());
  XMapRaised(display_, window_);
  Activate();
  XFlush(display_);
}

bool X11Platform::WindowManagerSupports(Atom feature) {
  // A manager that has gone may leave its list behind; its check window goes with it.
  const std::vector<unsigned long> check =
      ReadItems(display_, root_, atoms_.netSupportingWmCheck, XA_WINDOW);
  if (check.empty() ||
      ReadItems(display_, check.front(), atoms_.netSupportingWmCheck, XA_WINDOW) != check) {
    return false;
  }
  const std::vector<unsigned long> supported =
      ReadItems(display_, root_, atoms_.netSupported, XA_ATOM);
  return std::find(supported.begin(), supported.end(), feature) != supported.end();
}

void X11Platform::Activate() {
  if (WindowManagerSupports(atoms_.netActiveWindow)) {
    SendToRoot(display_, root_, window_, atoms_.netActiveWindow,
               {SourceApplication, CurrentTime, 0, 0, 0});
    return;
  }
  // Without a manager the map has already happened, so the window can take the focus itself.
  XSetInputFocus(display_, window_, RevertToPointerRoot, CurrentTime);
}

void X11Platform::SetOutline(const std::vector<Rect>& outline) {
  if (!window_) return;
  outline_ = outline;
  outlineSet_ = true;
  ApplyShape();
  XFlush(display_);
}

void X11Platform::SetCursor(CursorShape shape) {
  if (!window_ || shape == cursor_) return;
  cursor_ = shape;
  XDefineCursor(display_, surface_, shape == CursorShape::Hand ? handCursor_ : arrowCursor_);
  XFlush(display_);
}

void X11Platform::SetCapture() {
  if (!window_ || movingOurselves_) return;
  // Everything the pointer does is reported to the surface, in its own coordinates.
  captured_ = XGrabPointer(display_, surface_, False,
                           ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                           GrabModeAsync, 0, 0, CurrentTime) == GrabSuccess;
}

void X11Platform::ReleaseCapture() {
  if (!captured_) return;
  captured_ = false;
  XUngrabPointer(display_, CurrentTime);
  XFlush(display_);
}

void X11Platform::BeginInteractiveMove() {
  if (!window_ || !visible_ || movingOurselves_) return;
  // As a press on a caption would: only while the left button is still held.
  ::Window rootReturn = 0;
  ::Window child = 0;
  int rootX = 0;
  int rootY = 0;
  int x = 0;
  int y = 0;
  unsigned int buttons = 0;
  if (!XQueryPointer(display_, root_, &rootReturn, &child, &rootX, &rootY, &x, &y, &buttons) ||
      !(buttons & Button1Mask)) {
    return;
  }
  // The press's own grab would keep the pointer from the manager.
  captured_ = false;
  XUngrabPointer(display_, CurrentTime);
  if (WindowManagerSupports(atoms_.netWmMoveResize)) {
    SendToRoot(
        display_, root_, window_, atoms_.netWmMoveResize,
        {lastPressRoot_.x, lastPressRoot_.y, NetWmMoveResizeMove, Button1, SourceApplication});
    XFlush(display_);
    return;
  }
  if (XGrabPointer(display_, surface_, False, PointerMotionMask | ButtonReleaseMask, GrabModeAsync,
                   GrabModeAsync, 0, 0, CurrentTime) != GrabSuccess) {
    return;
  }
  const Rect now = WindowRect();
  movingOurselves_ = true;
  moveGrab_ = {rootX - now.x, rootY - now.y};
}

void X11Platform::FollowOwnMove(int rootX, int rootY) {
  MoveTo({ClampPosition(rootX - moveGrab_.x), ClampPosition(rootY - moveGrab_.y)});
}

void X11Platform::EndOwnMove() {
  movingOurselves_ = false;
  XUngrabPointer(display_, CurrentTime);
  XFlush(display_);
}

void X11Platform::Present(const Bitmap& face, const Rect& area) {
  if (!window_ || !face_) return;
  const Rect part = area.Intersect(face.Bounds()).Intersect(face_->Bounds());
  if (part.Empty()) return;
  face_->Update(face, part);
  // Set again: a background pixmap changed after it was set need not show.
  XSetWindowBackgroundPixmap(display_, surface_, face_->Id());
  XClearArea(display_, surface_, part.x, part.y, static_cast<unsigned int>(part.width),
             static_cast<unsigned int>(part.height), False);
  XFlush(display_);
}

void X11Platform::SetIcon(const Bitmap& icon) {
  if (!window_) return;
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
