#include "platform/x11/x11_message_box.h"

#include "platform/gbk.h"
#include "platform/x11/x11_face_pixmap.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <array>

namespace prank {

namespace {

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
void Edge(Bitmap& face, const Rect& r, Pixel topLeft, Pixel bottomRight) {
  face.Fill({r.x, r.y, r.width - 1, 1}, topLeft);
  face.Fill({r.x, r.y, 1, r.height - 1}, topLeft);
  face.Fill({r.x, r.Bottom() - 1, r.width, 1}, bottomRight);
  face.Fill({r.Right() - 1, r.y, 1, r.height}, bottomRight);
}

// The dotted rectangle of the focused control: every other pixel along its sides.
void FocusRect(Bitmap& face, const Rect& r) {
  const auto dot = [&face](int x, int y) {
    if ((x + y) % 2 == 0) face.Fill({x, y, 1, 1}, kBlackPixel);
  };
  for (int x = r.x; x < r.Right(); ++x) {
    dot(x, r.y);
    dot(x, r.Bottom() - 1);
  }
  for (int y = r.y; y < r.Bottom(); ++y) {
    dot(r.x, y);
    dot(r.Right() - 1, y);
  }
}

Rect Inset(const Rect& r, int by) {
  return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by};
}

}  // namespace

X11MessageBox::X11MessageBox(Display* display, std::string_view gbkText,
                             std::string_view gbkCaption)
    : display_(display), text_(gbkText) {
  const TextSize text = textDrawer_.Measure(text_);
  const TextSize caption = textDrawer_.Measure(gbkCaption);
  const int width = std::max(
      {text.width + 2 * kMargin, kButtonWidth + 2 * kMargin, caption.width + kCaptionRoom});
  const int height = kTextTop + text.height + kTextToButton + kButtonHeight + kBottomMargin;
  textBox_ = {kMargin, kTextTop, width - 2 * kMargin, text.height};
  button_ = {(width - kButtonWidth) / 2, height - kBottomMargin - kButtonHeight, kButtonWidth,
             kButtonHeight};
  face_ = Bitmap(width, height, kFace);
  textDrawer_.Draw(face_, textBox_, textBox_, text_, kTextColour, TextLines::Wrapped);
  DrawButton();

  const int screen = DefaultScreen(display);
  const ::Window root = RootWindow(display, screen);
  pixmap_ = std::make_unique<FacePixmap>(display, root, width, height, kFace);
  pixmap_->Update(face_, face_.Bounds());
  XSetWindowAttributes attributes{};
  attributes.background_pixmap = pixmap_->Id();
  attributes.event_mask =
      ExposureMask | KeyPressMask | ButtonPressMask | ButtonReleaseMask | ButtonMotionMask;
  const Point at{(DisplayWidth(display, screen) - width) / 2,
                 (DisplayHeight(display, screen) - height) / 2};
  window_ = XCreateWindow(display, root, at.x, at.y, static_cast<unsigned int>(width),
                          static_cast<unsigned int>(height), 0, CopyFromParent, InputOutput,
                          CopyFromParent, CWBackPixmap | CWEventMask, &attributes);
  SetProperties(gbkCaption, at);
  XMapRaised(display, window_);
  XFlush(display);
}

X11MessageBox::~X11MessageBox() {
  XDestroyWindow(display_, window_);
  XFlush(display_);
}

void X11MessageBox::SetProperties(std::string_view gbkCaption, Point at) {
  enum AtomIndex {
    Protocols,
    DeleteWindow,
    NetWmName,
    Utf8String,
    WindowType,
    TypeDialog,
    State,
    StateModal,
    MotifHints,
    AtomCount
  };
  std::array<const char*, AtomCount> names{};
  names[Protocols] = "WM_PROTOCOLS";
  names[DeleteWindow] = "WM_DELETE_WINDOW";
  names[NetWmName] = "_NET_WM_NAME";
  names[Utf8String] = "UTF8_STRING";
  names[WindowType] = "_NET_WM_WINDOW_TYPE";
  names[TypeDialog] = "_NET_WM_WINDOW_TYPE_DIALOG";
  names[State] = "_NET_WM_STATE";
  names[StateModal] = "_NET_WM_STATE_MODAL";
  names[MotifHints] = "_MOTIF_WM_HINTS";
  std::array<Atom, AtomCount> atoms{};
  XInternAtoms(display_, const_cast<char**>(names.data()), AtomCount, False, atoms.data());
  wmProtocols_ = atoms[Protocols];
  wmDeleteWindow_ = atoms[DeleteWindow];

  // The caption: _NET_WM_NAME for today's managers, WM_NAME in the ICCCM's encoding for the rest,
  // or in UTF-8, which most of them read as well, should that conversion fail.
  std::string caption = GbkToUtf8(gbkCaption);
  XChangeProperty(display_, window_, atoms[NetWmName], atoms[Utf8String], 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(caption.data()),
                  static_cast<int>(caption.size()));
  char* list[] = {caption.data()};
  XTextProperty name{};
  if (Xutf8TextListToTextProperty(display_, list, 1, XStdICCTextStyle, &name) == Success) {
    XSetWMName(display_, window_, &name);
    XFree(name.value);
  } else {
    XChangeProperty(display_, window_, XA_WM_NAME, atoms[Utf8String], 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(caption.data()),
                    static_cast<int>(caption.size()));
  }

  XWMHints* wmHints = XAllocWMHints();
  wmHints->flags = InputHint | StateHint;
  wmHints->input = True;  // the box takes the keyboard when it appears
  wmHints->initial_state = NormalState;
  XSetWMHints(display_, window_, wmHints);
  XFree(wmHints);

  // Placed by us and fixed in size.
  XSizeHints* sizeHints = XAllocSizeHints();
  sizeHints->flags = PPosition | PSize | PMinSize | PMaxSize;
  sizeHints->x = at.x;  // obsolete fields, still read by old managers
  sizeHints->y = at.y;
  sizeHints->min_width = sizeHints->max_width = sizeHints->width = face_.Width();
  sizeHints->min_height = sizeHints->max_height = sizeHints->height = face_.Height();
  XSetWMNormalHints(display_, window_, sizeHints);
  XFree(sizeHints);

  XClassHint* classHint = XAllocClassHint();
  char className[] = "prank-popup";
  classHint->res_name = className;
  classHint->res_class = className;
  XSetClassHint(display_, window_, classHint);
  XFree(classHint);

  Atom deleteWindow = wmDeleteWindow_;
  XSetWMProtocols(display_, window_, &deleteWindow, 1);
  // No owner: the box belongs to the whole program.
  XSetTransientForHint(display_, window_, DefaultRootWindow(display_));
  XChangeProperty(display_, window_, atoms[WindowType], XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&atoms[TypeDialog]), 1);
  XChangeProperty(display_, window_, atoms[State], XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&atoms[StateModal]), 1);
  // A dialog's frame: moved and closed, never resized, minimised or maximised.
  constexpr long kFunctionsAndDecorations = 1 | 2;
  constexpr long kMove = 4, kClose = 32;
  constexpr long kBorder = 2, kTitle = 8, kMenu = 16;
  const std::array<long, 5> motif{kFunctionsAndDecorations, kMove | kClose,
                                  kBorder | kTitle | kMenu, 0, 0};
  XChangeProperty(display_, window_, atoms[MotifHints], atoms[MotifHints], 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(motif.data()),
                  static_cast<int>(motif.size()));
}

// The default push button, with the focus: a black frame round a raised (or, while held with the
// pointer on it, pushed) edge, a dotted focus rectangle and the label.
void X11MessageBox::DrawButton() {
  const bool pushed = buttonHeld_ && pointerOnButton_;
  face_.Fill(button_, kFace);
  Edge(face_, button_, kBlackPixel, kBlackPixel);
  if (pushed) {
    Edge(face_, Inset(button_, 1), kShadow, kShadow);
  } else {
    Edge(face_, Inset(button_, 1), kHighlight, kDarkShadow);
    Edge(face_, Inset(button_, 2), kFace, kShadow);
  }
  FocusRect(face_, Inset(button_, 4));

  const int shift = pushed ? 1 : 0;
  const int labelWidth = textDrawer_.Measure(kOk).width;
  const Rect label{button_.x + (button_.width - labelWidth) / 2 + shift, button_.y + shift,
                   labelWidth, button_.height};
  textDrawer_.Draw(face_, label, Inset(button_, 2), kOk, kTextColour, TextLines::Single);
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
      // window manager nobody else would give it.
      if (!focusTaken_) {
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        focusTaken_ = true;
      }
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
    case ClientMessage:
      if (event.xclient.message_type == wmProtocols_ && event.xclient.format == 32 &&
          static_cast<Atom>(event.xclient.data.l[0]) == wmDeleteWindow_) {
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
