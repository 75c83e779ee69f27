#include "platform/x11/x11_compositor_focus.h"

#include "platform/x11/x11_window_class.h"

#include <unistd.h>

#include <array>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

namespace prank {

namespace {

// Where the stand-in stands under the popup: inside its face, clear of the outline's notched
// corners.
constexpr int kInset = 8;

// _NET_ACTIVE_WINDOW's source indication: an application asking for its own window.
constexpr long kSourceApplication = 1;

}  // namespace

CompositorFocus::CompositorFocus(Display* display, const X11Atoms& atoms, ::Window window)
    : display_(display), atoms_(atoms), root_(DefaultRootWindow(display)), window_(window) {
  CreateStandIn();
}

CompositorFocus::~CompositorFocus() {
  // The compositor activates the window the user had before, as when any window closes.
  if (standIn_) XDestroyWindow(display_, standIn_);
  if (colormap_) XFreeColormap(display_, colormap_);
  XFlush(display_);
}

void CompositorFocus::CreateStandIn() {
  // Transparent where the server has an alpha channel, as XWayland has: nothing of it shows even
  // where the compositor keeps it on the screen while the popup is partly off it.
  XVisualInfo argb{};
  const bool hasArgb =
      XMatchVisualInfo(display_, DefaultScreen(display_), 32, TrueColor, &argb) != 0;
  XSetWindowAttributes attributes{};
  unsigned long valueMask = CWBackPixel | CWBorderPixel | CWEventMask;
  attributes.background_pixel = 0;
  attributes.border_pixel = 0;
  attributes.event_mask = FocusChangeMask | KeyPressMask;
  if (hasArgb) {
    colormap_ = XCreateColormap(display_, root_, argb.visual, AllocNone);
    attributes.colormap = colormap_;
    valueMask |= CWColormap;
  }
  standIn_ =
      XCreateWindow(display_, root_, 0, 0, 1, 1, 0, hasArgb ? argb.depth : CopyFromParent,
                    InputOutput, hasArgb ? argb.visual : CopyFromParent, valueMask, &attributes);
  if (!standIn_) return;
  // It takes no pointer input: a click where it stands goes to whatever shows there.
  XShapeCombineRectangles(display_, standIn_, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);

  // An application's window, without a frame, fixed in size, off the taskbar and pager, closed by
  // a close request; the popup's name, class and process.
  char empty[] = "";
  XTextProperty title{reinterpret_cast<unsigned char*>(empty), XA_STRING, 8, 0};
  XSizeHints size{};
  size.flags = USPosition | PPosition | PMinSize | PMaxSize;
  size.min_width = size.max_width = 1;
  size.min_height = size.max_height = 1;
  XWMHints hints{};
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = NormalState;
  XSetWMProperties(display_, standIn_, &title, &title, nullptr, 0, &size, &hints, nullptr);
  SetWindowClass(display_, standIn_);
  XChangeProperty(display_, standIn_, atoms_.netWmName, atoms_.utf8String, 8, PropModeReplace,
                  reinterpret_cast<unsigned char*>(empty), 0);
  const long pid = getpid();
  XChangeProperty(display_, standIn_, atoms_.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  Atom protocols = atoms_.wmDeleteWindow;
  XSetWMProtocols(display_, standIn_, &protocols, 1);
  XChangeProperty(display_, standIn_, atoms_.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&atoms_.netWmWindowTypeNormal), 1);
  const std::array<Atom, 2> state{atoms_.netWmStateSkipTaskbar, atoms_.netWmStateSkipPager};
  XChangeProperty(display_, standIn_, atoms_.netWmState, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(state.data()),
                  static_cast<int>(state.size()));
  constexpr long kDecorationsGiven = 2;
  const std::array<long, 5> motif{kDecorationsGiven, 0, 0, 0, 0};
  XChangeProperty(display_, standIn_, atoms_.motifWmHints, atoms_.motifWmHints, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(motif.data()),
                  static_cast<int>(motif.size()));
}

void CompositorFocus::Shown(bool onScreen) {
  visible_ = true;
  onScreen_ = onScreen;
  // While a box is open the program is disabled, and a disabled window is not activated.
  if (boxesShowing_ > 0) {
    Apply();
  } else if (!onScreen) {
    activationPending_ = true;
  } else if (mapped_) {
    AskActivation(CurrentTime);
  } else {
    Map(true);
  }
}

void CompositorFocus::Hidden() {
  visible_ = false;
  activationPending_ = false;
  Apply();
}

void CompositorFocus::Placed(const Rect& shown, bool onScreen) {
  shown_ = shown;
  onScreen_ = onScreen;
  if (mapped_) XMoveWindow(display_, standIn_, shown_.x + kInset, shown_.y + kInset);
  if (visible_ && onScreen_ && !mapped_ && activationPending_ && boxesShowing_ == 0) {
    activationPending_ = false;
    Map(true);
  } else {
    Apply();
  }
}

void CompositorFocus::Pressed(Time time) {
  if (!mapped_ || boxesShowing_ > 0) return;
  // The press is the user's latest act: the compositor's rules against windows that take the
  // keys while the user works elsewhere then let the popup have them.
  const long userTime = static_cast<long>(time);
  XChangeProperty(display_, standIn_, atoms_.netWmUserTime, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&userTime), 1);
  AskActivation(time);
}

void CompositorFocus::BoxOpened() {
  if (boxesShowing_++ == 0) focusedBeforeBox_ = focused_;
}

void CompositorFocus::BoxDismissed() {
  if (--boxesShowing_ > 0) return;
  if (focusedBeforeBox_ && mapped_) AskActivation(CurrentTime);
}

void CompositorFocus::OnFocusChange(const XFocusChangeEvent& event) {
  if (event.window != standIn_ || event.detail == NotifyInferior || event.detail == NotifyPointer) {
    return;
  }
  if (event.mode == NotifyGrab || event.mode == NotifyUngrab) return;
  focused_ = event.type == FocusIn;
}

void CompositorFocus::Apply() {
  const bool wanted = visible_ && onScreen_;
  if (wanted && !mapped_) {
    Map(false);
  } else if (!wanted && mapped_) {
    mapped_ = false;
    focused_ = false;
    XUnmapWindow(display_, standIn_);
    XFlush(display_);
  }
}

void CompositorFocus::Map(bool activate) {
  if (!standIn_) return;
  // A window mapped without a user time is activated as any new window; with a user time of 0 it
  // is not.
  if (activate) {
    XDeleteProperty(display_, standIn_, atoms_.netWmUserTime);
  } else {
    const long never = 0;
    XChangeProperty(display_, standIn_, atoms_.netWmUserTime, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&never), 1);
  }
  XMoveWindow(display_, standIn_, shown_.x + kInset, shown_.y + kInset);
  XMapWindow(display_, standIn_);
  mapped_ = true;
  XFlush(display_);
}

void CompositorFocus::AskActivation(Time time) {
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = standIn_;
  request.xclient.message_type = atoms_.netActiveWindow;
  request.xclient.format = 32;
  request.xclient.data.l[0] = kSourceApplication;
  request.xclient.data.l[1] = static_cast<long>(time);
  XSendEvent(display_, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(display_);
}

}  // namespace prank
