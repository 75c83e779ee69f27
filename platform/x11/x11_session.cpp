#include "platform/x11/x11_session.h"

#include <X11/extensions/Xrandr.h>

#include <string_view>

namespace prank {

bool ServedByXWayland(Display* display) {
  // Recent XWayland servers announce themselves with an extension of that name; older ones, such
  // as Debian 12's (22.1), have none, but every XWayland server names its outputs XWAYLAND0 and on.
  int opcode = 0;
  int event = 0;
  int error = 0;
  if (XQueryExtension(display, "XWAYLAND", &opcode, &event, &error)) return true;
  int major = 0;
  int minor = 0;
  // The current screen resources, which ask the server for nothing new, came with RandR 1.3.
  if (!XRRQueryExtension(display, &event, &error) || !XRRQueryVersion(display, &major, &minor) ||
      major * 100 + minor < 103) {
    return false;
  }
  XRRScreenResources* resources =
      XRRGetScreenResourcesCurrent(display, RootWindow(display, DefaultScreen(display)));
  if (!resources) return false;
  constexpr std::string_view kOutputPrefix = "XWAYLAND";
  bool xwayland = false;
  for (int i = 0; i < resources->noutput && !xwayland; ++i) {
    XRROutputInfo* output = XRRGetOutputInfo(display, resources, resources->outputs[i]);
    if (!output) continue;
    xwayland = output->name && std::string_view(output->name).starts_with(kOutputPrefix);
    XRRFreeOutputInfo(output);
  }
  XRRFreeScreenResources(resources);
  return xwayland;
}

}  // namespace prank
