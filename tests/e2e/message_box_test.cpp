// The message box window on a real X server (ctest runs this under xvfb-run, with no window
// manager): its properties, place, look, focus and what dismisses it.

// GoogleTest before the X11 headers, whose macros (None, Bool, Status) would garble it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/x11/x11_message_box.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace prank {
namespace {

// GBK: 信息： and two lines, 你也想这样整蛊你的朋友吗？ and a sign-off.
const std::string kCaption = "\xD0\xC5\xCF\xA2\xA3\xBA";
// The \r\n between the two lines must show as exactly one line break: the drawing test expects two
// separate bands of inked rows, not three.
const std::string kText =
    "\xC4\xE3\xD2\xB2\xCF\xEB\xD5\xE2\xD1\xF9\xD5\xFB\xB9\xC6\xC4\xE3\xB5\xC4\xC5\xF3\xD3\xD1\xC2"
    "\xF0\xA3\xBF\r\nprank-popup, 0123-4567890";
// Pixels() masks each pixel to 0x00RRGGBB, so MakePixel has to build that same layout for these
// equality checks to hold; the box's corners are expected in this colour.
constexpr Pixel kLightGrey = MakePixel(0xD4, 0xD0, 0xC8);
// Zero in that layout is black. The text ink, the default button's frame, its label and its focus
// dots are all expected to be exactly this value.
constexpr Pixel kBlack = 0;

class MessageBoxTest : public testing::Test {
 protected:
  void SetUp() override {
    // With nullptr, XOpenDisplay takes the display from the DISPLAY environment variable, which
    // xvfb-run sets.
    display_ = XOpenDisplay(nullptr);
    // A fatal failure in SetUp skips the test body, so no test runs with a null display; TearDown
    // still runs, which is why it checks for null.
    ASSERT_NE(display_, nullptr) << "needs an X display; ctest runs it under xvfb-run";
    atoms_ = X11Atoms::Intern(display_);
  }
  void TearDown() override {
    if (display_) XCloseDisplay(display_);
  }

 public:  // for the table of cases below, which acts through a reference to the fixture
  // The whole default screen is the area the box is centred in. The placement test computes the
  // expected centre from the same DisplayWidth and DisplayHeight.
  Rect ScreenRect() {
    const int screen = DefaultScreen(display_);
    return {0, 0, DisplayWidth(display_, screen), DisplayHeight(display_, screen)};
  }

  // Hands the box every event that has come, after the server has handled all we asked of it.
  void Pump(X11MessageBox& box) {
    // XSync flushes our requests and waits for the server's reply, so any events those requests
    // caused are already queued when XPending counts them.
    XSync(display_, False);
    // The loop stops once the local queue is empty and does not sync again after handling. A later
    // round trip, such as XGetImage or XGetInputFocus, still makes the server apply the box's
    // drawing first.
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      box.HandleEvent(event);
    }
  }

  // Because only_if_exists is False, a name the server has not yet seen still gets an atom. A
  // check against a property the box never set then simply fails.
  Atom AtomNamed(const char* name) { return XInternAtom(display_, name, False); }

  std::vector<Atom> AtomList(::Window window, const char* property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<Atom> atoms;
    // Reads at most 64 items and asks for type ATOM. A missing property gives type None and an
    // empty vector, which the window-type comparison rejects.
    if (XGetWindowProperty(display_, window, AtomNamed(property), 0, 64, False, XA_ATOM, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
      if (type == XA_ATOM && format == 32) {
        // Xlib hands format-32 property data to the client as an array of C long, even where long
        // is 64 bits, hence unsigned long rather than a 32-bit type.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        atoms.assign(values, values + count);
      }
      XFree(data);
    }
    return atoms;
  }

  std::string Utf8Property(::Window window, const char* property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string value;
    if (XGetWindowProperty(display_, window, AtomNamed(property), 0, 1024, False,
                           AtomNamed("UTF8_STRING"), &type, &format, &count, &after,
                           &data) == Success &&
        data) {
      // For format 8, count is the number of bytes, so assigning by count copies the value exactly
      // and does not rely on a terminator.
      if (type == AtomNamed("UTF8_STRING")) value.assign(reinterpret_cast<char*>(data), count);
      XFree(data);
    }
    return value;
  }

  std::string WmName(::Window window) {
    XTextProperty property{};
    std::string name;
    // XGetWMName returns zero when WM_NAME is absent, and the empty name then fails the
    // comparison.
    if (!XGetWMName(display_, window, &property)) return name;
    char** list = nullptr;
    int count = 0;
    // Converting to UTF-8, whatever encoding WM_NAME was stored in, lets it be compared with the
    // same literal as _NET_WM_NAME. A positive return means some characters could not be
    // converted, so only Success counts.
    if (Xutf8TextPropertyToTextList(display_, &property, &list, &count) == Success && count > 0) {
      name = list[0];
    }
    if (list) XFreeStringList(list);
    XFree(property.value);
    return name;
  }

  // The window's pixels as the server shows them, as 0x00RRGGBB.
  Bitmap Pixels(::Window window) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window, &attributes);
    XImage* image = XGetImage(display_, window, 0, 0, static_cast<unsigned int>(attributes.width),
                              static_cast<unsigned int>(attributes.height), AllPlanes, ZPixmap);
    Bitmap pixels(attributes.width, attributes.height);
    for (int y = 0; y < attributes.height; ++y) {
      for (int x = 0; x < attributes.width; ++x) {
        // Masking keeps the low 24 bits, so equality with kLightGrey and kBlack requires the
        // visual's pixel values to be laid out as 0x00RRGGBB.
        pixels.Set(x, y, static_cast<Pixel>(XGetPixel(image, x, y)) & 0xFFFFFFu);
      }
    }
    XDestroyImage(image);
    return pixels;
  }

  // Sends an event to the box through the server, as input from the user would reach it.
  void Send(X11MessageBox& box, XEvent event, long mask) {
    // The box filters events by their window, as the last test shows, so the window field has to
    // be set here. XSendEvent does not rewrite it.
    event.xany.window = box.Id();
    event.xany.display = display_;
    // With propagate False, the server delivers only to clients that selected, on the box's
    // window, one of the events in mask. An empty mask sends the event to the client that created
    // the window, which is this connection.
    XSendEvent(display_, box.Id(), False, mask, &event);
    Pump(box);
  }
  void Key(X11MessageBox& box, KeySym key) {
    XEvent event{};
    event.xkey.type = KeyPress;
    event.xkey.root = DefaultRootWindow(display_);
    // Only a keycode is sent, with state left at zero, so the box has to map it back to a keysym
    // with no modifiers applied.
    event.xkey.keycode = XKeysymToKeycode(display_, key);
    event.xkey.same_screen = True;
    Send(box, event, KeyPressMask);
  }
  void Pointer(X11MessageBox& box, int type, Point at, unsigned int button = Button1) {
    XEvent event{};
    event.type = type;
    if (type == MotionNotify) {
      event.xmotion.x = at.x;
      event.xmotion.y = at.y;
      // Button1Mask makes the motion look like a drag with the left button held. Delivery with
      // ButtonMotionMask needs the box to have selected that mask.
      event.xmotion.state = Button1Mask;
      event.xmotion.same_screen = True;
      Send(box, event, ButtonMotionMask);
    } else {
      event.xbutton.x = at.x;
      event.xbutton.y = at.y;
      event.xbutton.button = button;
      event.xbutton.same_screen = True;
      Send(box, event, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask);
    }
  }
  // Uses integer halves; for example {10, 20, 75, 23} gives {47, 31}.
  static Point Centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

  Display* display_ = nullptr;
  X11Atoms atoms_{};
};

TEST_F(MessageBoxTest, AnnouncesItselfAsAModalDialogOfTheWholeProgram) {
  X11MessageBox box(display_, atoms_, ScreenRect(), 1, kText, kCaption);
  Pump(box);
  const ::Window id = box.Id();

  // The caption goes in as the bytes of kCaption and must come out as the UTF-8 literal, both here
  // and in WM_NAME.
  EXPECT_EQ(Utf8Property(id, "_NET_WM_NAME"), "信息：");
  EXPECT_EQ(WmName(id), "信息：");
  EXPECT_EQ(AtomList(id, "_NET_WM_WINDOW_TYPE"),
            std::vector<Atom>{AtomNamed("_NET_WM_WINDOW_TYPE_DIALOG")});
  const std::vector<Atom> state = AtomList(id, "_NET_WM_STATE");
  // Only membership is checked, so other states may sit beside MODAL.
  EXPECT_NE(std::find(state.begin(), state.end(), AtomNamed("_NET_WM_STATE_MODAL")), state.end());

  ::Window owner = 0;
  // Being transient for the root window is the EWMH convention for a dialog of the whole window
  // group rather than of one window.
  ASSERT_TRUE(XGetTransientForHint(display_, id, &owner));
  EXPECT_EQ(owner, DefaultRootWindow(display_));

  XClassHint classHint{};
  ASSERT_TRUE(XGetClassHint(display_, id, &classHint));
  EXPECT_STREQ(classHint.res_name, "prank-popup");
  EXPECT_STREQ(classHint.res_class, "prank-popup");
  // XGetClassHint allocates both strings, and the caller frees them.
  XFree(classHint.res_name);
  XFree(classHint.res_class);

  Atom* protocols = nullptr;
  int count = 0;
  ASSERT_TRUE(XGetWMProtocols(display_, id, &protocols, &count));
  EXPECT_NE(std::find(protocols, protocols + count, AtomNamed("WM_DELETE_WINDOW")),
            protocols + count);
  XFree(protocols);

  XWMHints* hints = XGetWMHints(display_, id);
  ASSERT_NE(hints, nullptr);
  // InputHint with input True asks a window manager to give the box keyboard focus.
  EXPECT_TRUE(hints->flags & InputHint);
  EXPECT_TRUE(hints->input);
  XFree(hints);
}

TEST_F(MessageBoxTest, StandsCentredOnTheScreenWithTheButtonBelowTheText) {
  X11MessageBox box(display_, atoms_, ScreenRect(), 1, kText, kCaption);
  Pump(box);
  XWindowAttributes window{};
  ASSERT_TRUE(XGetWindowAttributes(display_, box.Id(), &window));
  EXPECT_EQ(window.map_state, IsViewable);
  // Without a window manager, the requested position is the real one. The expected value uses
  // integer division: a 1024-pixel screen and a 311-pixel box give x = 356.
  EXPECT_EQ(window.x, (DisplayWidth(display_, DefaultScreen(display_)) - window.width) / 2);
  EXPECT_EQ(window.y, (DisplayHeight(display_, DefaultScreen(display_)) - window.height) / 2);

  // Wide enough for the longer line with a margin on both sides; the button inside, at the foot.
  TextDrawer text;
  // The width must exceed the measured text plus 8 pixels on each side.
  EXPECT_GT(window.width, text.Measure(kText).width + 2 * 8);
  const Rect ok = box.OkButton();
  // The intersection equals ok only if the button lies wholly inside the window.
  EXPECT_EQ(ok.Intersect({0, 0, window.width, window.height}), ok);
  EXPECT_GT(ok.y, text.Measure(kText).height);
  EXPECT_LT(window.height - ok.Bottom(), 20);
  // A box for a text of one short line is smaller in both directions.
  X11MessageBox small(display_, atoms_, ScreenRect(), 1, "OK?", kCaption);
  Pump(small);
  XWindowAttributes smaller{};
  ASSERT_TRUE(XGetWindowAttributes(display_, small.Id(), &smaller));
  EXPECT_LT(smaller.width, window.width);
  EXPECT_LT(smaller.height, window.height);
}

TEST_F(MessageBoxTest, ShowsTwoLinesOfTextAndAFocusedOkButtonOnALightFace) {
  X11MessageBox box(display_, atoms_, ScreenRect(), 1, kText, kCaption);
  Pump(box);
  const Bitmap shown = Pixels(box.Id());
  const Rect ok = box.OkButton();

  EXPECT_EQ(shown.At(0, 0), kLightGrey);
  EXPECT_EQ(shown.At(shown.Width() - 1, shown.Height() - 1), kLightGrey);

  // The text: black ink above the button, in two bands of rows with a gap between them.
  std::vector<bool> inkedRows;
  // Only rows above the button are scanned, so the button's own black label cannot add a band.
  for (int y = 0; y < ok.y; ++y) {
    bool inked = false;
    for (int x = 0; x < shown.Width(); ++x) inked = inked || shown.At(x, y) == kBlack;
    inkedRows.push_back(inked);
  }
  int bands = 0;
  for (std::size_t y = 0; y < inkedRows.size(); ++y) {
    // A band starts at each inked row whose previous row is clear. For inked rows 0,1,1,0,1 the
    // bands start at y=1 and y=4, giving 2.
    if (inkedRows[y] && (y == 0 || !inkedRows[y - 1])) ++bands;
  }
  EXPECT_EQ(bands, 2);

  // The default button's black frame all round, and black inside it: the label and focus dots.
  for (int x = ok.x; x < ok.Right(); ++x) {
    EXPECT_EQ(shown.At(x, ok.y), kBlack) << x;
    EXPECT_EQ(shown.At(x, ok.Bottom() - 1), kBlack) << x;
  }
  for (int y = ok.y; y < ok.Bottom(); ++y) {
    EXPECT_EQ(shown.At(ok.x, y), kBlack) << y;
    EXPECT_EQ(shown.At(ok.Right() - 1, y), kBlack) << y;
  }
  int blackInside = 0;
  // The 3-pixel inset skips the frame, so only the label and focus dots are counted.
  for (int y = ok.y + 3; y < ok.Bottom() - 3; ++y) {
    for (int x = ok.x + 3; x < ok.Right() - 3; ++x) blackInside += shown.At(x, y) == kBlack;
  }
  EXPECT_GT(blackInside, 40);
}

TEST_F(MessageBoxTest, TakesTheKeyboardFocusWhenShown) {
  X11MessageBox box(display_, atoms_, ScreenRect(), 1, kText, kCaption);
  Pump(box);
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  // No window manager is running, so only the box itself can have moved the focus to its window.
  EXPECT_EQ(focus, box.Id());
}

TEST_F(MessageBoxTest, OkShowsPushedOnlyWhileHeldWithThePointerOnIt) {
  X11MessageBox box(display_, atoms_, ScreenRect(), 1, kText, kCaption);
  Pump(box);
  const Bitmap raised = Pixels(box.Id());
  const Point inside = Centre(box.OkButton());

  Pointer(box, ButtonPress, inside);
  const Bitmap pushed = Pixels(box.Id());
  EXPECT_NE(pushed, raised);
  // Moving to (1, 1), off the button, must restore the raised look pixel for pixel, not merely
  // change it.
  Pointer(box, MotionNotify, {1, 1});
  EXPECT_EQ(Pixels(box.Id()), raised);
  Pointer(box, MotionNotify, inside);
  // Coming back while the button is still held re-arms the pushed look exactly.
  EXPECT_EQ(Pixels(box.Id()), pushed);
  // There is no release, so the box stays up.
  EXPECT_FALSE(box.Dismissed());
}

TEST_F(MessageBoxTest, IsDismissedByOkEnterSpaceEscAndTheCloseRequestOnly) {
  struct Case {
    const char* name;
    std::function<void(MessageBoxTest&, X11MessageBox&)> act;
    bool dismissed;
  };
  const auto key = [](KeySym k) {
    return [k](MessageBoxTest& t, X11MessageBox& box) { t.Key(box, k); };
  };
  const auto clientMessage = [](const char* protocol) {
    return [protocol](MessageBoxTest& t, X11MessageBox& box) {
      XEvent event{};
      event.xclient.type = ClientMessage;
      event.xclient.message_type = t.AtomNamed("WM_PROTOCOLS");
      // This is the WM_PROTOCOLS layout: format 32, with the protocol atom in data.l[0].
      event.xclient.format = 32;
      event.xclient.data.l[0] = static_cast<long>(t.AtomNamed(protocol));
      // With NoEventMask, the message reaches this connection as the window's creator.
      t.Send(box, event, NoEventMask);
    };
  };
  const Case cases[] = {
      {"Return", key(XK_Return), true},
      {"keypad Enter", key(XK_KP_Enter), true},
      {"Space", key(XK_space), true},
      {"Escape", key(XK_Escape), true},
      {"another key", key(XK_a), false},
      {"Tab", key(XK_Tab), false},
      {"close request", clientMessage("WM_DELETE_WINDOW"), true},
      {"another protocol", clientMessage("WM_TAKE_FOCUS"), false},
      {"click on OK",
       [](MessageBoxTest& t, X11MessageBox& box) {
         t.Pointer(box, ButtonPress, Centre(box.OkButton()));
         t.Pointer(box, ButtonRelease, Centre(box.OkButton()));
       },
       true},
      {"press on OK, release beside it",
       [](MessageBoxTest& t, X11MessageBox& box) {
         t.Pointer(box, ButtonPress, Centre(box.OkButton()));
         // The pointer leaves before the release, so the release lands outside the button.
         t.Pointer(box, MotionNotify, {2, 2});
         t.Pointer(box, ButtonRelease, {2, 2});
       },
       false},
      {"press beside OK, release on it",
       [](MessageBoxTest& t, X11MessageBox& box) {
         // The press lands off the button, so no push starts; the later release on OK must not
         // count as a click.
         t.Pointer(box, ButtonPress, {2, 2});
         t.Pointer(box, MotionNotify, Centre(box.OkButton()));
         t.Pointer(box, ButtonRelease, Centre(box.OkButton()));
       },
       false},
      {"press on OK, out and back, release on it",
       [](MessageBoxTest& t, X11MessageBox& box) {
         // Leaving the button and coming back, with the button held, still counts as a click on
         // release.
         t.Pointer(box, ButtonPress, Centre(box.OkButton()));
         t.Pointer(box, MotionNotify, {2, 2});
         t.Pointer(box, MotionNotify, Centre(box.OkButton()));
         t.Pointer(box, ButtonRelease, Centre(box.OkButton()));
       },
       true},
      {"right click on OK",
       [](MessageBoxTest& t, X11MessageBox& box) {
         // Only Button1 clicks; the same press and release with Button3 must leave the box up.
         t.Pointer(box, ButtonPress, Centre(box.OkButton()), Button3);
         t.Pointer(box, ButtonRelease, Centre(box.OkButton()), Button3);
       },
       false},
  };
  for (const Case& c : cases) {
    // SCOPED_TRACE names the failing case in any message from this iteration.
    SCOPED_TRACE(c.name);
    // Each case gets a fresh box, destroyed at the end of its iteration, so one case's state
    // cannot leak into the next.
    X11MessageBox box(display_, atoms_, ScreenRect(), 1, kText, kCaption);
    Pump(box);
    c.act(*this, box);
    EXPECT_EQ(box.Dismissed(), c.dismissed);
  }
}

TEST_F(MessageBoxTest, TakesOnlyItsOwnEventsAndGoesWithItsWindow) {
  ::Window id = 0;
  {
    X11MessageBox box(display_, atoms_, ScreenRect(), 1, kText, kCaption);
    Pump(box);
    id = box.Id();
    XEvent event{};
    event.xkey.type = KeyPress;
    event.xkey.window = DefaultRootWindow(display_);
    event.xkey.keycode = XKeysymToKeycode(display_, XK_Return);
    // An event addressed to another window is refused and changes nothing.
    EXPECT_FALSE(box.HandleEvent(event));
    EXPECT_FALSE(box.Dismissed());
    event.xkey.window = id;
    // The same event addressed to the box's window is taken. It is handed over directly here, not
    // sent through the server.
    EXPECT_TRUE(box.HandleEvent(event));
  }
  // The box has been destroyed at the end of the block. Syncing makes sure the server has
  // processed that before the tree is queried.
  XSync(display_, False);
  ::Window root = 0, parent = 0;
  ::Window* children = nullptr;
  unsigned int count = 0;
  ASSERT_TRUE(XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count));
  // With no window manager to reparent it, the box's window would be a child of the root window if
  // it still existed.
  EXPECT_EQ(std::find(children, children + count, id), children + count);
  if (children) XFree(children);
}

}  // namespace
}  // namespace prank
