/*
 * Picks the focus strategy once per connection: CompositorFocus when XWayland serves the display,
 * else KeyboardFocus. The caller owns the returned object.
 */
#include "platform/x11/x11_window_focus.h"

#include "platform/x11/x11_compositor_focus.h"
#include "platform/x11/x11_keyboard_focus.h"
#include "platform/x11/x11_session.h"

namespace prank {

std::unique_ptr<WindowFocus> WindowFocus::For(Display* display, const X11Atoms& atoms,
                                              ::Window window) {
  if (ServedByXWayland(display)) return std::make_unique<CompositorFocus>(display, atoms, window);
  return std::make_unique<KeyboardFocus>(display, atoms, window);
}

}  // namespace prank
