#include "platform/x11/x11_message_box.h"

#include "platform/gbk.h"
#include "platform/x11/x11_error_trap.h"
#include "platform/x11/x11_face_pixmap.h"
#include "platform/x11/x11_session.h"
#include "platform/x11/x11_window_class.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <poll.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace prank {

namespace {

// A property's 32-bit items (Xlib hands them over as longs); empty when it is missing or of
// another type.
std::vector<unsigned long> ReadItems(Display* display, ::Window window, Atom property, Atom type) {
  Atom actualType = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> items;
  if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format,
                         &count, &after, &data) == Success &&
      actualType == type && format == 32 && data) {
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    items.assign(values, values + count);
  }
  if (data) XFree(data);
  return items;
}

// The classic light-grey dialog look.
constexpr Pixel kFace = MakePixel(0xD4, 0xD0, 0xC8);
constexpr Pixel kHighlight = MakePixel(0xFF, 0xFF, 0xFF);
constexpr Pixel kShadow = MakePixel(0x80, 0x80, 0x80);
constexpr Pixel kDarkShadow = MakePixel(0x40, 0x40, 0x40);
constexpr Pixel kBlackPixel = MakePixel(0, 0, 0);
constexpr Colour kTextColour = MakeColour(0, 0, 0);

constexpr int kMargin = 12;  // left and right of the text and the button
constexpr int kTextTop = 14;
constexpr int kTextToButton = 16;
constexpr int kBottomMargin = 12;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kCaptionRoom = 72;  // what a title bar needs besides the caption: icon and close box
constexpr std::string_view kOk = "OK";

// A one-pixel outline: the top and left sides in one colour, the bottom and right in another, as
// raised and sunken edges are drawn.
void Edge(Bitmap& face, const Rect& r, int width, Pixel topLeft, Pixel bottomRight) {
  face.Fill({r.x, r.y, r.width - width, width}, topLeft);
  face.Fill({r.x, r.y, width, r.height - width}, topLeft);
  face.Fill({r.x, r.Bottom() - width, r.width, width}, bottomRight);
  face.Fill({r.Right() - width, r.y, width, r.height}, bottomRight);
}

// The dotted rectangle of the focused control: every other pixel along its sides.
void FocusRect(Bitmap& face, const Rect& r, int size) {
  const auto dot = [&face, size](int x, int y) {
    if ((x / size + y / size) % 2 == 0) face.Fill({x, y, size, size}, kBlackPixel);
  };
  for (int x = r.x; x < r.Right(); x += size) {
    dot(x, r.y);
    dot(x, r.Bottom() - size);
  }
  for (int y = r.y; y < r.Bottom(); y += size) {
    dot(r.x, y);
    dot(r.Right() - size, y);
  }
}

Rect Inset(const Rect& r, int by) {
  return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by};
}

}  // namespace

X11MessageBox::X11MessageBox(Display* display, const X11Atoms& atoms, const Rect& screen,
                             TextDrawer& text, int scale, std::string_view gbkText,
                             std::string_view gbkCaption)
    : X11MessageBox(display, atoms, screen, nullptr, &text, scale, gbkText, gbkCaption) {}

X11MessageBox::X11MessageBox(Display* display, const X11Atoms& atoms, const Rect& screen, int scale,
                             std::string_view gbkText, std::string_view gbkCaption)
    : X11MessageBox(display, atoms, screen, std::make_unique<TextDrawer>(scale), nullptr, scale,
                    gbkText, gbkCaption) {}

X11MessageBox::X11MessageBox(Display* display, const X11Atoms& atoms, const Rect& screen,
                             std::unique_ptr<TextDrawer> ownText, TextDrawer* sharedText, int scale,
                             std::string_view gbkText, std::string_view gbkCaption)
    : display_(display),
      atoms_(atoms),
      screen_(screen),
      scale_(scale),
      text_(gbkText),
      ownTextDrawer_(std::move(ownText)),
      textDrawer_(sharedText ? *sharedText : *ownTextDrawer_) {
  LayOut(gbkCaption);
  managerRuns_ = ManagerRuns();
  CreateWindow(Centred({0, 0, 0, 0}), gbkCaption);
  // A manager that says beforehand how wide its frame will be lets the box appear centred; with
  // any other the frame is centred once it is there. The box that asked is made anew where it
  // is to stand: a move before the map raced with the manager, which now and then framed the box
  // where it had first been made (KWin, mutter).
  if (const auto extents = AskFrameExtents()) {
    XDestroyWindow(display, window_);
    CreateWindow(Centred(*extents), gbkCaption);
  }
  XMapRaised(display, window_);
  XFlush(display);
}

void X11MessageBox::LayOut(std::string_view gbkCaption) {
  const int margin = kMargin * scale_;
  const int buttonWidth = kButtonWidth * scale_;
  const int buttonHeight = kButtonHeight * scale_;
  const int bottomMargin = kBottomMargin * scale_;
  const TextSize text = textDrawer_.Measure(text_);
  const TextSize caption = textDrawer_.Measure(gbkCaption);
  const int width = std::max(
      {text.width + 2 * margin, buttonWidth + 2 * margin, caption.width + kCaptionRoom * scale_});
  const int height =
      kTextTop * scale_ + text.height + kTextToButton * scale_ + buttonHeight + bottomMargin;
  textBox_ = {margin, kTextTop * scale_, width - 2 * margin, text.height};
  button_ = {(width - buttonWidth) / 2, height - bottomMargin - buttonHeight, buttonWidth,
             buttonHeight};
  face_ = Bitmap(width, height, kFace);
  textDrawer_.Draw(face_, textBox_, textBox_, text_, kTextColour, TextLines::Wrapped);
  DrawButton();
}

void X11MessageBox::CreateWindow(Point at, std::string_view gbkCaption) {
  const ::Window root = DefaultRootWindow(display_);
  if (!pixmap_) {
    pixmap_ = std::make_unique<FacePixmap>(display_, root, face_.Width(), face_.Height(), kFace);
    pixmap_->Update(face_, face_.Bounds());
  }
  XSetWindowAttributes attributes{};
  attributes.background_pixmap = pixmap_->Id();
  attributes.event_mask = ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask |
                          ButtonMotionMask | StructureNotifyMask | PropertyChangeMask;
  requested_ = at;
  window_ = XCreateWindow(display_, root, requested_.x, requested_.y,
                          static_cast<unsigned int>(face_.Width()),
                          static_cast<unsigned int>(face_.Height()), 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
  SetCaption(gbkCaption);
  SetDialogHints();
  SetDialogFrame();
}

X11MessageBox::~X11MessageBox() {
  XDestroyWindow(display_, window_);
  XFlush(display_);
}

Point X11MessageBox::Centred(const std::array<long, 4>& extents) const {
  // A manager places a framed window so that the frame's top-left corner stands where the window
  // asked to stand.
  const long outerWidth = face_.Width() + extents[0] + extents[1];
  const long outerHeight = face_.Height() + extents[2] + extents[3];
  return {screen_.x + static_cast<int>((screen_.width - outerWidth) / 2),
          screen_.y + static_cast<int>((screen_.height - outerHeight) / 2)};
}

std::optional<std::array<long, 4>> X11MessageBox::FrameExtents() {
  const std::vector<unsigned long> items =
      ReadItems(display_, window_, atoms_.netFrameExtents, XA_CARDINAL);
  if (items.size() != 4) return std::nullopt;
  return std::array<long, 4>{static_cast<long>(items[0]), static_cast<long>(items[1]),
                             static_cast<long>(items[2]), static_cast<long>(items[3])};
}

bool X11MessageBox::ManagerRuns() {
  // A manager names its check window on the root and on the window itself; one that has gone may
  // leave the root's property behind, but not its window.
  const std::vector<unsigned long> check =
      ReadItems(display_, DefaultRootWindow(display_), atoms_.netSupportingWmCheck, XA_WINDOW);
  return check.size() == 1 &&
         ReadItems(display_, check.front(), atoms_.netSupportingWmCheck, XA_WINDOW) == check;
}

bool X11MessageBox::ManagerAnswersFrameExtentRequests() {
  if (!managerRuns_) return false;
  const std::vector<unsigned long> supported =
      ReadItems(display_, DefaultRootWindow(display_), atoms_.netSupported, XA_ATOM);
  return std::find(supported.begin(), supported.end(), atoms_.netRequestFrameExtents) !=
         supported.end();
}

std::optional<std::array<long, 4>> X11MessageBox::AskFrameExtents() {
  if (!ManagerAnswersFrameExtentRequests()) return std::nullopt;
  XEvent request{};
  request.xclient.type = ClientMessage;
  request.xclient.window = window_;
  request.xclient.message_type = atoms_.netRequestFrameExtents;
  request.xclient.format = 32;
  XSendEvent(display_, DefaultRootWindow(display_), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &request);
  XFlush(display_);
  // A manager that says it answers does so soon (mutter in a Wayland session after some 0.2 s);
  // the wait is a bound on one that does not. Our own properties' notices come first and are
  // passed over all at once: taken one per wake-up they used up most of the wait.
  constexpr std::chrono::milliseconds kAnswerWait{1000};
  const auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
  for (;;) {
    XEvent event;
    while (XCheckTypedWindowEvent(display_, window_, PropertyNotify, &event)) {
      if (event.xproperty.atom == atoms_.netFrameExtents) return FrameExtents();
    }
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return std::nullopt;
    pollfd connection{.fd = ConnectionNumber(display_), .events = POLLIN, .revents = 0};
    poll(&connection, 1, static_cast<int>(left.count()));
  }
}

std::array<long, 4> X11MessageBox::MeasuredFrameExtents(Point inner) {
  // Without the manager's word, the frame is the box's ancestor among the root's children, the
  // manager's window, which it may replace at any moment.
  const XErrorTrap mayBeGone(display_);
  ::Window frame = window_;
  for (;;) {
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, frame, &root, &parent, &children, &count)) return {};
    if (children) XFree(children);
    if (parent == root) break;
    frame = parent;
  }
  XWindowAttributes outer{};
  if (!XGetWindowAttributes(display_, frame, &outer)) return {};
  return {inner.x - outer.x, outer.x + outer.width - inner.x - face_.Width(), inner.y - outer.y,
          outer.y + outer.height - inner.y - face_.Height()};
}

void X11MessageBox::CentreFrame() {
  if (frameCentred_) return;
  int innerX = 0;
  int innerY = 0;
  ::Window child = 0;
  if (!XTranslateCoordinates(display_, window_, DefaultRootWindow(display_), 0, 0, &innerX, &innerY,
                             &child)) {
    frameCentred_ = true;
    return;
  }
  const Point inner{innerX, innerY};
  // Until the manager has carried out the last move, the box still stands where that move was
  // reckoned from: reckoning again from there would move it twice (a manager slowed down by a
  // busy machine).
  if (movedFrom_ && *movedFrom_ == inner) return;
  // The frame the user sees; some managers surround it with wider invisible borders, and place
  // the window by those.
  const std::optional<std::array<long, 4>> published = FrameExtents();
  const std::array<long, 4> extents = published ? *published : MeasuredFrameExtents(inner);
  const Point frame = Centred(extents);
  const Point wanted{frame.x + static_cast<int>(extents[0]),
                     frame.y + static_cast<int>(extents[2])};
  // Placed by us from then on only if a manager keeps moving it elsewhere: then the user may.
  frameCentred_ = (std::abs(wanted.x - inner.x) <= 1 && std::abs(wanted.y - inner.y) <= 1) ||
                  ++moves_ == kMostMoves;
  if (frameCentred_) return;
  // Whatever the manager's rule for a requested place, it moves the box by as much as the request
  // moves.
  requested_ = {requested_.x + wanted.x - inner.x, requested_.y + wanted.y - inner.y};
  movedFrom_ = inner;
  XMoveWindow(display_, window_, requested_.x, requested_.y);
  XFlush(display_);
}

void X11MessageBox::SetCaption(std::string_view gbkCaption) {
  // _NET_WM_NAME for today's managers, WM_NAME in the ICCCM's encoding for the rest, or in UTF-8,
  // which most of them read as well, should that conversion fail.
  std::string caption = GbkToUtf8(gbkCaption);
  XChangeProperty(display_, window_, atoms_.netWmName, atoms_.utf8String, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(caption.data()),
                  static_cast<int>(caption.size()));
  char* list[] = {caption.data()};
  XTextProperty name{};
  const bool encoded =
      Xutf8TextListToTextProperty(display_, list, 1, XStdICCTextStyle, &name) == Success;
  if (!encoded) {
    name = {reinterpret_cast<unsigned char*>(caption.data()), atoms_.utf8String, 8, caption.size()};
  }
  // The box takes the keyboard when it appears.
  XWMHints wmHints{};
  wmHints.flags = InputHint | StateHint;
  wmHints.input = True;
  wmHints.initial_state = NormalState;
  // Placed by us, by the frame's corner, and fixed in size.
  XSizeHints sizeHints{};
  sizeHints.flags = PPosition | PSize | PMinSize | PMaxSize | PWinGravity;
  sizeHints.min_width = sizeHints.max_width = sizeHints.width = face_.Width();
  sizeHints.min_height = sizeHints.max_height = sizeHints.height = face_.Height();
  sizeHints.win_gravity = NorthWestGravity;
  XSetWMProperties(display_, window_, &name, &name, nullptr, 0, &sizeHints, &wmHints, nullptr);
  if (encoded) XFree(name.value);
  SetWindowClass(display_, window_);
}

void X11MessageBox::SetDialogHints() {
  Atom deleteWindow = atoms_.wmDeleteWindow;
  XSetWMProtocols(display_, window_, &deleteWindow, 1);
  // No owner: the box belongs to the whole program.
  XSetTransientForHint(display_, window_, DefaultRootWindow(display_));
  XChangeProperty(display_, window_, atoms_.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&atoms_.netWmWindowTypeDialog), 1);
  XChangeProperty(display_, window_, atoms_.netWmState, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&atoms_.netWmStateModal), 1);
}

void X11MessageBox::SetDialogFrame() {
  // A dialog's frame: moved and closed, never resized, minimised or maximised.
  constexpr long kFunctionsAndDecorations = 1 | 2;
  constexpr long kMove = 4, kClose = 32;
  constexpr long kBorder = 2, kTitle = 8, kMenu = 16;
  const std::array<long, 5> motif{kFunctionsAndDecorations, kMove | kClose,
                                  kBorder | kTitle | kMenu, 0, 0};
  XChangeProperty(display_, window_, atoms_.motifWmHints, atoms_.motifWmHints, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(motif.data()),
                  static_cast<int>(motif.size()));
}

// The default push button, with the focus: a black frame round a raised (or, while held with the
// pointer on it, pushed) edge, a dotted focus rectangle and the label.
void X11MessageBox::DrawButton() {
  const bool pushed = buttonHeld_ && pointerOnButton_;
  face_.Fill(button_, kFace);
  const int line = scale_;
  Edge(face_, button_, line, kBlackPixel, kBlackPixel);
  if (pushed) {
    Edge(face_, Inset(button_, line), line, kShadow, kShadow);
  } else {
    Edge(face_, Inset(button_, line), line, kHighlight, kDarkShadow);
    Edge(face_, Inset(button_, 2 * line), line, kFace, kShadow);
  }
  FocusRect(face_, Inset(button_, 4 * line), line);

  const int shift = pushed ? line : 0;
  const int labelWidth = textDrawer_.Measure(kOk).width;
  const Rect label{button_.x + (button_.width - labelWidth) / 2 + shift, button_.y + shift,
                   labelWidth, button_.height};
  textDrawer_.Draw(face_, label, Inset(button_, 2 * line), kOk, kTextColour, TextLines::Single);
}

void X11MessageBox::Repaint(const Rect& area) {
  pixmap_->Update(face_, area);
  XClearArea(display_, window_, area.x, area.y, static_cast<unsigned int>(area.width),
             static_cast<unsigned int>(area.height), False);
}

bool X11MessageBox::HandleEvent(const XEvent& event) {
  if (event.xany.window != window_) return false;
  switch (event.type) {
    case Expose:
      // The server has painted the exposed part from the background already. The first exposure
      // means the box is on the screen: only a viewable window can take the focus, and without a
      // window manager nobody else would give it. In a Wayland session the compositor gives the
      // keys, to the box it manages: a focus set on the X server alone would make the box look
      // active while the compositor kept the keys elsewhere.
      if (!focusTaken_ && !ServedByXWayland(display_)) {
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
      }
      focusTaken_ = true;
      break;
    case ButtonPress:
    case ButtonRelease:
    case MotionNotify:
      OnPointer(event);
      break;
    case KeyPress: {
      XKeyEvent pressed = event.xkey;
      pressed.display = display_;  // the keysym comes from our own connection's keyboard map
      const KeySym key = XLookupKeysym(&pressed, 0);
      if (key == XK_Return || key == XK_KP_Enter || key == XK_space || key == XK_Escape) {
        dismissed_ = true;
      }
      break;
    }
    // Where the box stands is read once whoever places it has done so. Without a manager the box
    // stands where it asked to, from the map on. A manager reports each place it gives with a
    // ConfigureNotify; the place read at the map may be one it has not finished with (KWin maps
    // the frame in the screen's corner and moves it afterwards), and moving by that would send
    // the box by the manager's whole move again. After each report the box moves until it
    // stands in the middle.
    case MapNotify:
      mapped_ = true;
      if (!managerRuns_) CentreFrame();
      break;
    case ConfigureNotify:
      // The manager's own report, sent in the root's coordinates, may come before the map
      // (mutter in a Wayland session sends its only one then).
      if (managerRuns_ && (mapped_ || event.xconfigure.send_event)) CentreFrame();
      break;
    case ClientMessage:
      if (event.xclient.message_type == atoms_.wmProtocols && event.xclient.format == 32 &&
          static_cast<Atom>(event.xclient.data.l[0]) == atoms_.wmDeleteWindow) {
        dismissed_ = true;
      }
      break;
    default:
      break;
  }
  return true;
}

// OK acts as a push button does: it is pressed by a left press on it and acts on the release only
// if the pointer is still on it; in between it shows pushed while the pointer is on it.
void X11MessageBox::OnPointer(const XEvent& event) {
  const bool wasPushed = buttonHeld_ && pointerOnButton_;
  if (event.type == MotionNotify) {
    pointerOnButton_ = button_.Contains({event.xmotion.x, event.xmotion.y});
  } else if (event.xbutton.button == Button1) {
    pointerOnButton_ = button_.Contains({event.xbutton.x, event.xbutton.y});
    if (event.type == ButtonPress) {
      buttonHeld_ = pointerOnButton_;
    } else if (buttonHeld_) {
      buttonHeld_ = false;
      if (pointerOnButton_) dismissed_ = true;
    }
  }
  if ((buttonHeld_ && pointerOnButton_) != wasPushed) {
    DrawButton();
    Repaint(button_);
  }
}

}  // namespace prank
