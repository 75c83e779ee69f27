#include "platform/x11/x11_error_trap.h"

#include <cstdio>

namespace prank {

namespace {

// Traps nest (a focus change inside a box's loop); everything runs on the one thread.
int trapsLiving = 0;

}  // namespace

XErrorTrap::XErrorTrap(Display* display) : display_(display) {
  ++trapsLiving;
}

XErrorTrap::~XErrorTrap() {
  XSync(display_, False);
  --trapsLiving;
}

int XErrorTrap::OnError(Display* display, XErrorEvent* error) {
  if (trapsLiving > 0) return 0;
  char text[160] = {};
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "prank-popup: X error: %s (request %d.%d on 0x%lx)\n", text,
               static_cast<int>(error->request_code), static_cast<int>(error->minor_code),
               error->resourceid);
  return 0;
}

}  // namespace prank
