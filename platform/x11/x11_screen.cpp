// The screen as the program knows it: the primary monitor, counted from its top-left corner, in
// the program's own pixels, each of which the display shows as a square of DisplayScale() pixels.
#include "platform/x11/x11_platform.h"

#include <X11/Xresource.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cstdlib>

#include "platform/x11/x11_display_scale.h"
#include "platform/x11/x11_session.h"

namespace prank {

namespace {

// The scale a high-density desktop asks for through the dots per inch it gives its fonts.
int ScaleAskedByFonts(Display* display) {
  const char* resources = XResourceManagerString(display);
  if (!resources) return 1;
  XrmInitialize();
  XrmDatabase database = XrmGetStringDatabase(resources);
  char* type = nullptr;
  XrmValue value{};
  int scale = 1;
  if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
    scale = ScaleFromFontDpi(value.addr);
  }
  XrmDestroyDatabase(database);
  return scale;
}

}  // namespace

int X11Platform::ReadRandrVersion(Display* display) {
  int event = 0;
  int error = 0;
  int major = 0;
  int minor = 0;
  if (!XRRQueryExtension(display, &event, &error) || !XRRQueryVersion(display, &major, &minor)) {
    return 0;
  }
  return RandrVersion(major, minor);
}

int X11Platform::ReadDisplayScale() {
  // A forced count, for trying a scale on any display and for the tests; else none under XWayland,
  // where the compositor enlarges X programs itself; else what the desktop's fonts ask for.
  const char* forced = std::getenv("PRANK_POPUP_SCALE");
  if (!forced && ServedByXWayland(display_)) return 1;
  const int wanted = forced ? ScaleFromCount(forced) : ScaleAskedByFonts(display_);
  const Rect monitor = ScreenRect();
  return FitScaleToMonitor(wanted, monitor.width, monitor.height);
}

Rect X11Platform::ScreenRect() {
  // Monitors come and go and the primary one changes, so they are asked every time.
  int count = 0;
  XRRMonitorInfo* monitors = hasRandr_ ? XRRGetMonitors(display_, root_, True, &count) : nullptr;
  if (monitors && count > 0) {
    const XRRMonitorInfo* primary = std::find_if(
        monitors, monitors + count, [](const XRRMonitorInfo& m) { return m.primary != 0; });
    if (primary == monitors + count) primary = monitors;  // none marked: the first
    const Rect monitor{primary->x, primary->y, primary->width, primary->height};
    XRRFreeMonitors(monitors);
    return monitor;
  }
  if (monitors) XRRFreeMonitors(monitors);
  const Rect root = GeometryOf(root_).value_or(Rect{});
  return {0, 0, root.width, root.height};
}

int X11Platform::DoScreenWidth() {
  return ScreenRect().width / scale_;
}

int X11Platform::DoScreenHeight() {
  return ScreenRect().height / scale_;
}

Point X11Platform::ToRoot(Point program, const Rect& screen) const {
  // Window positions travel as 16 bits.
  const auto fit = [](long v) { return static_cast<int>(std::clamp(v, -32768L, 32767L)); };
  return {fit(screen.x + static_cast<long>(program.x) * scale_),
          fit(screen.y + static_cast<long>(program.y) * scale_)};
}

Point X11Platform::FromRoot(Point root, const Rect& screen) const {
  return ToProgramPixels({root.x - screen.x, root.y - screen.y});
}

Point X11Platform::ToProgramPixels(Point display) const {
  // Rounded down, so that a place between two of the program's pixels counts as the upper left.
  const auto floorDiv = [this](int v) {
    return v >= 0 ? v / scale_ : -((-v + scale_ - 1) / scale_);
  };
  return {floorDiv(display.x), floorDiv(display.y)};
}

}  // namespace prank
