/* A small X client for the end-to-end tests: finds the popup, follows where it stands, and asks it
   to close the ways a window manager or a pager would. Prints plain lines for the shell scripts. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static long NowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000L + t.tv_nsec / 1000000L;
}

static void SleepMs(long ms) {
  struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
  nanosleep(&t, NULL);
}

static int Quiet(Display* d, XErrorEvent* e) {
  (void)d;
  (void)e;
  return 0;
}

enum Kind { kPopup, kBox };

/* Whether the window says it is a dialog. */
static int IsDialog(Display* d, Window w) {
  Atom type, *types = NULL;
  int format;
  unsigned long count = 0, after;
  int dialog = 0;
  if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), 0, 8, False, XA_ATOM,
                         &type, &format, &count, &after, (unsigned char**)&types) == Success &&
      types) {
    for (unsigned long i = 0; i < count; ++i)
      dialog |= types[i] == XInternAtom(d, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XFree(types);
  }
  return dialog;
}

/* Windows of class prank-popup: the popup is 254 x 173, or that enlarged a whole number of times
   on a high-density display; its message boxes are dialogs. (In a Wayland session the popup also
   has a window of one pixel that the compositor activates for it, which is neither.) */
static int IsOurs(Display* d, Window w, enum Kind kind) {
  XClassHint hint;
  XWindowAttributes a;
  int found = 0;
  if (!XGetClassHint(d, w, &hint)) return 0;
  found = strcmp(hint.res_name, "prank-popup") == 0;
  XFree(hint.res_name);
  XFree(hint.res_class);
  if (!found || !XGetWindowAttributes(d, w, &a)) return 0;
  if (kind == kBox) return IsDialog(d, w);
  return a.width % 254 == 0 && a.width / 254 >= 1 && a.height == a.width / 254 * 173;
}

static int Viewable(Display* d, Window w) {
  XWindowAttributes a;
  return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

/* Depth-first: our windows are children of the root, or of a manager's frame. Counts the viewable
   ones of `kind` and keeps the first in *first. */
static int Count(Display* d, Window w, int depth, enum Kind kind, Window* first) {
  Window root, parent, *children = NULL;
  unsigned int n = 0;
  int count = 0;
  if (IsOurs(d, w, kind)) {
    if (!Viewable(d, w)) return 0;
    if (!*first) *first = w;
    return 1;
  }
  if (depth > 3 || !XQueryTree(d, w, &root, &parent, &children, &n)) return 0;
  for (unsigned int i = 0; i < n; ++i) count += Count(d, children[i], depth + 1, kind, first);
  if (children) XFree(children);
  return count;
}

/* The first viewable window of `kind`, waiting up to timeoutMs for one; 0 if none came. */
static Window WaitFor(Display* d, enum Kind kind, long timeoutMs) {
  const long end = NowMs() + timeoutMs;
  do {
    Window w = 0;
    if (Count(d, DefaultRootWindow(d), 0, kind, &w) > 0) return w;
    SleepMs(1);
  } while (NowMs() < end);
  return 0;
}

static Window WaitForPopup(Display* d, long timeoutMs) {
  return WaitFor(d, kPopup, timeoutMs);
}

/* The popup shows its face in a child of its top-level window, placed where the program put the
   popup even when that is partly off the screen; a window without children shows its own. */
static Window Face(Display* d, Window w) {
  Window root, parent, *children = NULL, face = w;
  unsigned int n = 0;
  if (XQueryTree(d, w, &root, &parent, &children, &n) && n > 0) face = children[0];
  if (children) XFree(children);
  return face;
}

static int Position(Display* d, Window w, int* x, int* y) {
  Window child;
  return XTranslateCoordinates(d, Face(d, w), DefaultRootWindow(d), 0, 0, x, y, &child);
}

/* The windows from the popup's face up to the root, each with its place inside its parent as the
   server last reported it; the face's place on the screen is their sum. */
enum { kMaxChain = 8 };
struct Chain {
  int n;
  Window w[kMaxChain];
  int x[kMaxChain], y[kMaxChain];
};

/* Reads the chain afresh and asks for the server's report of every later move of its windows. */
static int ReadChain(Display* d, Window face, struct Chain* c) {
  Window root = DefaultRootWindow(d), w = face;
  XGrabServer(d); /* no move may fall between the reading and the asking */
  for (c->n = 0; w != root && c->n < kMaxChain; ++c->n) {
    Window r, parent, *children = NULL;
    unsigned int n, width, height, border, depth;
    int x, y;
    if (!XGetGeometry(d, w, &r, &x, &y, &width, &height, &border, &depth) ||
        !XQueryTree(d, w, &r, &parent, &children, &n)) {
      break;
    }
    if (children) XFree(children);
    XSelectInput(d, w, StructureNotifyMask);
    c->w[c->n] = w;
    c->x[c->n] = x + (int)border;
    c->y[c->n] = y + (int)border;
    w = parent;
  }
  XUngrabServer(d);
  XSync(d, False);
  return w == root;
}

static void ChainPosition(const struct Chain* c, int* x, int* y) {
  *x = *y = 0;
  for (int i = 0; i < c->n; ++i) {
    *x += c->x[i];
    *y += c->y[i];
  }
}

/* Whether an event is there to be read, after waiting up to `ms` for one. */
static int EventWithin(Display* d, long ms) {
  if (XPending(d)) return 1;
  struct pollfd connection = {ConnectionNumber(d), POLLIN, 0};
  return poll(&connection, 1, (int)ms) > 0 && XPending(d);
}

/* Follows the face by the server's reports, which keep every place it passed through however late
   this client reads them. Prints "milliseconds left top what-moved" at the start ("start") and at
   every change, where what moved is the "face" inside the popup's window or a "window" it lies in,
   until the top has reached `target` and `thenMs` more have passed. */
static int Follow(Display* d, Window popup, long endMs, int target, long thenMs) {
  const Window face = Face(d, popup);
  const long start = NowMs();
  struct Chain c;
  int x, y;
  if (!ReadChain(d, face, &c)) return 1;
  ChainPosition(&c, &x, &y);
  printf("0 %d %d start\n", x, y);
  long reached = y == target ? start : -1;
  for (;;) {
    const long left = (reached >= 0 ? reached + thenMs : endMs) - NowMs();
    if (left <= 0) return reached >= 0 ? 0 : 1;
    if (!EventWithin(d, left)) continue;
    XEvent e;
    XNextEvent(d, &e);
    int moved = -1;
    if (e.type == ConfigureNotify &&
        !e.xconfigure.send_event) { /* a manager's own copy: not a move */
      for (int i = 0; i < c.n; ++i) {
        if (c.w[i] != e.xconfigure.window) continue;
        c.x[i] = e.xconfigure.x + e.xconfigure.border_width;
        c.y[i] = e.xconfigure.y + e.xconfigure.border_width;
        moved = i;
      }
    } else if (e.type == ReparentNotify) {
      if (!ReadChain(d, face, &c)) return 1;
      moved = 1;
    } else if (e.type == DestroyNotify) {
      return 1;
    }
    if (moved < 0) continue;
    int nx, ny;
    ChainPosition(&c, &nx, &ny);
    if (nx == x && ny == y) continue;
    x = nx;
    y = ny;
    printf("%ld %d %d %s\n", NowMs() - start, x, y, moved == 0 ? "face" : "window");
    fflush(stdout);
    if (reached < 0 && y == target) reached = NowMs();
  }
}

/* Prints each rectangle of the window's bounding shape, "x y width height" in its own pixels. */
static int PrintShape(Display* d, Window w) {
  int count = 0, ordering;
  XRectangle* r = XShapeGetRectangles(d, w, ShapeBounding, &count, &ordering);
  for (int i = 0; i < count; ++i) printf("%d %d %d %d\n", r[i].x, r[i].y, r[i].width, r[i].height);
  if (r) XFree(r);
  return 0;
}

/* Prints the screen rectangle that holds every visible pixel of the window (its bounding shape,
   clipped to the screen), or "none". */
static int PrintVisible(Display* d, Window w) {
  int count = 0, ordering, rx, ry;
  Window child, root = DefaultRootWindow(d);
  XWindowAttributes ra;
  if (!XGetWindowAttributes(d, root, &ra)) return 1;
  if (!XTranslateCoordinates(d, w, root, 0, 0, &rx, &ry, &child)) return 1;
  XRectangle* r = XShapeGetRectangles(d, w, ShapeBounding, &count, &ordering);
  int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);
  for (int i = 0; i < count; ++i) {
    int l = rx + r[i].x, t = ry + r[i].y, rr = l + r[i].width, b = t + r[i].height;
    if (l < 0) l = 0;
    if (t < 0) t = 0;
    if (rr > ra.width) rr = ra.width;
    if (b > ra.height) b = ra.height;
    if (l >= rr || t >= b) continue;
    if (l < left) left = l;
    if (t < top) top = t;
    if (rr > right) right = rr;
    if (b > bottom) bottom = b;
  }
  if (r) XFree(r);
  if (right <= left) {
    puts("none");
  } else {
    printf("%d %d %d %d\n", left, top, right - left, bottom - top);
  }
  return 0;
}

static void SendClientMessage(Display* d, Window to, long mask, Window about, const char* type,
                              long l0, long l1) {
  XEvent e;
  memset(&e, 0, sizeof e);
  e.xclient.type = ClientMessage;
  e.xclient.window = about;
  e.xclient.message_type = XInternAtom(d, type, False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = l0;
  e.xclient.data.l[1] = l1;
  XSendEvent(d, to, False, mask, &e);
  XSync(d, False);
}

/* A desktop's bottom panel: a dock window across the whole width of the screen, `height` pixels
   tall, that reserves its rows with the struts the managers read, so that they shrink the work
   area as a real panel makes them do. Prints its window once the server has mapped it and stays
   until killed. */
static _Noreturn void Panel(Display* d, int height) {
  const int screen = DefaultScreen(d);
  const int width = DisplayWidth(d, screen), top = DisplayHeight(d, screen) - height;
  XSetWindowAttributes a;
  a.background_pixel = 0x2e8b57; /* sea green: no part of the popup or of a manager's look */
  a.event_mask = StructureNotifyMask;
  Window w =
      XCreateWindow(d, DefaultRootWindow(d), 0, top, (unsigned)width, (unsigned)height, 0,
                    CopyFromParent, InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &a);
  XSizeHints* size = XAllocSizeHints();
  size->flags = USPosition | USSize | PMinSize | PMaxSize;
  size->x = 0;
  size->y = top;
  size->width = size->min_width = size->max_width = width;
  size->height = size->min_height = size->max_height = height;
  XClassHint class_hint = {"e2e-panel", "E2ePanel"};
  XmbSetWMProperties(d, w, "e2e panel", NULL, NULL, 0, size, NULL, &class_hint);
  XFree(size);
  Atom dock = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DOCK", False);
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                  (unsigned char*)&dock, 1);
  /* left, right, top, bottom; then the start and end of each: the bottom rows along every column */
  long strut[12] = {0, 0, 0, height, 0, 0, 0, 0, 0, 0, 0, width - 1};
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                  (unsigned char*)strut, 4);
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                  PropModeReplace, (unsigned char*)strut, 12);
  long all_desktops = 0xFFFFFFFF;
  XChangeProperty(d, w, XInternAtom(d, "_NET_WM_DESKTOP", False), XA_CARDINAL, 32, PropModeReplace,
                  (unsigned char*)&all_desktops, 1);
  XMapWindow(d, w);
  /* A manager that places the dock where it likes (awesome puts it at the top) is asked, as panels
     do, for the panel's own place again; a few times, so as not to fight one that refuses. */
  for (int mapped = 0, asked = 0;;) {
    /* Once in many runs, under openbox, the panel was never mapped (the cause is not known): it
       asks again every 5 s, and says so, so that a failure tells which it was. */
    if (!mapped && !EventWithin(d, 5000)) {
      fputs("panel: not mapped 5 s after asking; asking again\n", stderr);
      XMapWindow(d, w);
      XFlush(d);
      continue;
    }
    XEvent e;
    XNextEvent(d, &e); /* a lost server ends the program through Xlib's I/O error handler */
    if (e.type == MapNotify && e.xmap.window == w && !mapped) {
      mapped = 1;
      printf("%lu\n", w);
      fflush(stdout);
    }
    int x, y;
    Window child;
    if (e.type == ConfigureNotify && asked < 5 &&
        XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child) &&
        (x != 0 || y != top)) {
      ++asked;
      XMoveWindow(d, w, 0, top);
    }
  }
}

/* The root's child that holds w: a manager's frame, or w itself. */
static Window TopLevel(Display* d, Window w) {
  Window r, parent, *children = NULL, top = w;
  unsigned int n;
  while (XQueryTree(d, top, &r, &parent, &children, &n)) {
    if (children) XFree(children);
    if (parent == r) break;
    top = parent;
  }
  return top;
}

/* Where w's top-level stands among the root's children, from the bottom; -1 if it is not one. */
static int StackingPlace(Display* d, Window w) {
  Window r, parent, *children = NULL, top = TopLevel(d, w);
  unsigned int n;
  int place = -1;
  if (!XQueryTree(d, DefaultRootWindow(d), &r, &parent, &children, &n)) return -1;
  for (unsigned int i = 0; i < n; ++i)
    if (children[i] == top) place = (int)i;
  if (children) XFree(children);
  return place;
}

/* Prints "WINDOW LEFT TOP" for every viewable popup. */
static int PrintPopups(Display* d, Window w, int depth) {
  Window root, parent, *children = NULL;
  unsigned int n = 0;
  int x, y;
  if (IsOurs(d, w, kPopup)) {
    if (Viewable(d, w) && Position(d, w, &x, &y)) printf("%lu %d %d\n", w, x, y);
    return 0;
  }
  if (depth > 3 || !XQueryTree(d, w, &root, &parent, &children, &n)) return 0;
  for (unsigned int i = 0; i < n; ++i) PrintPopups(d, children[i], depth + 1);
  if (children) XFree(children);
  return 0;
}

static int Usage(void) {
  fputs(
      "usage: e2e_probe find TIMEOUT_MS | watch TIMEOUT_MS TARGET_TOP | screen |\n"
      "       follow TIMEOUT_MS TARGET_TOP THEN_MS |\n"
      "       box TIMEOUT_MS | boxes | nobox TIMEOUT_MS |\n"
      "       toplevel WINDOW | frame WINDOW | visible WINDOW | shape WINDOW |\n"
      "       position WINDOW |\n"
      "       viewable WINDOW |\n"
      "       close-delete WINDOW | close-net WINDOW | close-net-root WINDOW | wake WINDOW |\n"
      "       panel HEIGHT | owner SELECTION | focus WINDOW | above WINDOW OTHER |\n"
      "       popups | grabbed\n",
      stderr);
  return 2;
}

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  Display* d = XOpenDisplay(NULL);
  if (!d) {
    fputs("e2e_probe: no display\n", stderr);
    return 2;
  }
  XSetErrorHandler(Quiet);
  const char* verb = argv[1];
  Window root = DefaultRootWindow(d);

  if (strcmp(verb, "screen") == 0) {
    XWindowAttributes a;
    XGetWindowAttributes(d, root, &a);
    printf("%d %d\n", a.width, a.height);
    return 0;
  }
  /* Message boxes: wait for one and print it, print how many are open, or wait until none is. */
  if (strcmp(verb, "box") == 0 && argc == 3) {
    Window w = WaitFor(d, kBox, atol(argv[2]));
    if (!w) return 1;
    printf("%lu\n", w);
    return 0;
  }
  if (strcmp(verb, "boxes") == 0) {
    Window w = 0;
    printf("%d\n", Count(d, root, 0, kBox, &w));
    return 0;
  }
  if (strcmp(verb, "nobox") == 0 && argc == 3) {
    const long end = NowMs() + atol(argv[2]);
    Window w = 0;
    while (Count(d, root, 0, kBox, &w) > 0) {
      if (NowMs() > end) return 1;
      w = 0;
      SleepMs(5);
    }
    return 0;
  }
  if (strcmp(verb, "find") == 0 && argc == 3) {
    Window w = WaitForPopup(d, atol(argv[2]));
    if (!w) return 1;
    printf("%lu\n", w);
    return 0;
  }
  /* Prints every place the popup is seen at, from the moment it is first viewable, until its top
     reaches TARGET_TOP: "milliseconds-since-first-seen left top". */
  if (strcmp(verb, "watch") == 0 && argc == 4) {
    const long timeout = atol(argv[2]);
    const int target = atoi(argv[3]);
    const long start = NowMs();
    Window w = WaitForPopup(d, timeout);
    if (!w) return 1;
    const long seen = NowMs();
    int lastX = 0, lastY = 0, first = 1;
    while (NowMs() - start < timeout) {
      int x, y;
      if (!Position(d, w, &x, &y)) return 1;
      if (first || x != lastX || y != lastY) {
        printf("%ld %d %d\n", NowMs() - seen, x, y);
        fflush(stdout);
        lastX = x;
        lastY = y;
        first = 0;
      }
      if (y == target) return 0;
      SleepMs(1);
    }
    return 1;
  }
  if (strcmp(verb, "follow") == 0 && argc == 5) {
    const long end = NowMs() + atol(argv[2]);
    Window w = WaitForPopup(d, atol(argv[2]));
    if (!w) return 1;
    return Follow(d, w, end, atoi(argv[3]), atol(argv[4]));
  }
  if (strcmp(verb, "panel") == 0 && argc == 3) Panel(d, atoi(argv[2]));
  /* Succeeds while a client owns the selection, such as a compositing manager's _NET_WM_CM_S0. */
  if (strcmp(verb, "owner") == 0 && argc == 3) {
    Window owner = XGetSelectionOwner(d, XInternAtom(d, argv[2], False));
    printf("%lu\n", owner);
    return owner != None ? 0 : 1;
  }
  if (strcmp(verb, "popups") == 0) return PrintPopups(d, root, 0);
  /* Succeeds while a client holds the keyboard: a grab of our own is refused. */
  if (strcmp(verb, "grabbed") == 0) {
    const int grab = XGrabKeyboard(d, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (grab == GrabSuccess) {
      XUngrabKeyboard(d, CurrentTime);
      XSync(d, False);
    }
    return grab == AlreadyGrabbed ? 0 : 1;
  }
  /* Succeeds when WINDOW stands above OTHER, each as the root's child that holds it. */
  if (strcmp(verb, "above") == 0 && argc == 4) {
    const int place = StackingPlace(d, (Window)strtoul(argv[2], NULL, 0));
    const int other = StackingPlace(d, (Window)strtoul(argv[3], NULL, 0));
    printf("%d %d\n", place, other);
    return place >= 0 && other >= 0 && place > other ? 0 : 1;
  }
  if (argc != 3) return Usage();
  Window w = (Window)strtoul(argv[2], NULL, 0);
  /* The window that stands for the popup among the root's children: a frame, or itself. */
  if (strcmp(verb, "toplevel") == 0) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, TopLevel(d, w), &a)) return 1;
    printf("%d %d %d %d %d\n", a.x, a.y, a.width, a.height, a.border_width);
    return 0;
  }
  if (strcmp(verb, "visible") == 0) return PrintVisible(d, w);
  /* The frame the user sees round a managed window, "x y width height": the window widened by the
     _NET_FRAME_EXTENTS its manager announces (a frame window may be larger, with invisible
     borders); the window that holds it among the root's children when none are announced. */
  if (strcmp(verb, "frame") == 0) {
    XWindowAttributes a;
    Window child;
    int x, y;
    Atom type;
    int format;
    unsigned long count = 0, after;
    long* extents = NULL;
    if (!XGetWindowAttributes(d, w, &a) || !XTranslateCoordinates(d, w, root, 0, 0, &x, &y, &child))
      return 1;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_FRAME_EXTENTS", False), 0, 4, False,
                           XA_CARDINAL, &type, &format, &count, &after,
                           (unsigned char**)&extents) == Success &&
        extents && count == 4) {
      printf("%ld %ld %ld %ld\n", x - extents[0], y - extents[2], a.width + extents[0] + extents[1],
             a.height + extents[2] + extents[3]);
    } else {
      if (!XGetWindowAttributes(d, TopLevel(d, w), &a)) return 1;
      printf("%d %d %d %d\n", a.x, a.y, a.width, a.height);
    }
    if (extents) XFree(extents);
    return 0;
  }
  /* Prints the window with the keyboard focus; succeeds when that is the popup's window or one in
     it. */
  if (strcmp(verb, "focus") == 0) {
    Window focus, r, parent, *children;
    unsigned int n;
    int revert;
    XGetInputFocus(d, &focus, &revert);
    printf("%lu\n", focus);
    for (Window f = focus; f != None && f != PointerRoot && f != root; f = parent) {
      if (f == w) return 0;
      if (!XQueryTree(d, f, &r, &parent, &children, &n)) break;
      if (children) XFree(children);
    }
    return 1;
  }
  if (strcmp(verb, "shape") == 0) return PrintShape(d, w);
  if (strcmp(verb, "position") == 0) { /* where the popup's face stands */
    int x, y;
    if (!Position(d, w, &x, &y)) return 1;
    printf("%d %d\n", x, y);
    return 0;
  }
  /* Succeeds while the popup's face is on view: the face and every window it lies in mapped. */
  if (strcmp(verb, "viewable") == 0) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, Face(d, w), &a)) return 2;
    puts(a.map_state == IsViewable     ? "viewable"
         : a.map_state == IsUnviewable ? "unviewable"
                                       : "unmapped");
    return a.map_state == IsViewable ? 0 : 1;
  }
  if (strcmp(verb, "close-delete") == 0) {
    SendClientMessage(d, w, NoEventMask, w, "WM_PROTOCOLS",
                      (long)XInternAtom(d, "WM_DELETE_WINDOW", False), CurrentTime);
    return 0;
  }
  if (strcmp(verb, "close-net") == 0) { /* no manager to pass it on: straight to the window */
    SendClientMessage(d, w, NoEventMask, w, "_NET_CLOSE_WINDOW", CurrentTime, 2);
    return 0;
  }
  if (strcmp(verb, "close-net-root") == 0) { /* as a pager does, through the manager */
    SendClientMessage(d, root, SubstructureRedirectMask | SubstructureNotifyMask, w,
                      "_NET_CLOSE_WINDOW", CurrentTime, 2);
    return 0;
  }
  /* An event of no meaning to the program, which only makes it look at its clock again: a wait
     blocks until its end as the program's clock goes, and a test that moves that clock wakes it. */
  if (strcmp(verb, "wake") == 0) {
    SendClientMessage(d, w, NoEventMask, w, "PRANK_E2E_WAKE", 0, 0);
    return 0;
  }
  return Usage();
}
