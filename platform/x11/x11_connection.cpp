#include "platform/x11/x11_platform.h"

#include <csignal>
#include <cstdlib>

#include <unistd.h>

#include "platform/native_platform.h"
#include "platform/text/text_drawer.h"
#include "platform/x11/x11_error_trap.h"

namespace prank {

namespace {

// The display has gone: the session has ended, as at a log-off. End at once and without a word,
// the way a logged-off program is ended, rather than letting Xlib print and exit.
int EndWithDisplay(Display*) {
  _exit(0);
}

}  // namespace

std::unique_ptr<X11Platform> X11Platform::Connect(std::string& error) {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    const char* name = std::getenv("DISPLAY");
    error = name && *name ? std::string("cannot open display ") + name
                          : "no display: DISPLAY is not set";
    return nullptr;
  }
  // A write to a connection the server has closed must reach the handler above, not kill us.
  std::signal(SIGPIPE, SIG_IGN);
  XSetErrorHandler(XErrorTrap::OnError);
  XSetIOErrorHandler(EndWithDisplay);
  return std::make_unique<X11Platform>(display);
}

X11Platform::X11Platform(Display* display)
    : display_(display),
      screen_(DefaultScreen(display)),
      root_(RootWindow(display, DefaultScreen(display))),
      atoms_(X11Atoms::Intern(display)) {
  const int randrVersion = ReadRandrVersion(display);
  // Monitors, and which of them is primary, came with version 1.5.
  hasRandr_ = randrVersion >= RandrVersion(1, 5);
  scale_ = ReadDisplayScale();
}

X11Platform::~X11Platform() {
  DestroyWindow();
  ReleaseWindowResources();
  text_.reset();
  XCloseDisplay(display_);
}

std::unique_ptr<Platform> CreateNativePlatform(std::string& error) {
  return X11Platform::Connect(error);
}

}  // namespace prank
