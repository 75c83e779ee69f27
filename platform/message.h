#pragma once

#include <cstdint>

#include "platform/geometry.h"

namespace prank {

enum class MessageType : std::uint8_t {
  Timer,         // a tick of the timer `timerId`
  PointerMove,   // the pointer moved over the window (or anywhere, while captured)
  ButtonDown,    // a pointer button went down over the window (or anywhere, while captured)
  ButtonUp,      // a pointer button went up
  CloseRequest,  // the window manager's close command: Alt+F4, a pager, a log-off
  Quit,          // the quit request; `code` is the exit code it carries
};

enum class PointerButton : std::uint8_t { NoButton, Left, Middle, Right };

// The system's own record of a message, for a backend whose queue is the system's (Windows), so
// that the message can be handed back to the system for delivery. Opaque to everyone else; zero
// on backends with a queue of their own.
struct NativeMessage {
  std::uintptr_t window = 0;
  std::uint32_t id = 0;
  std::uintptr_t wParam = 0;
  std::intptr_t lParam = 0;

  friend bool operator==(const NativeMessage&, const NativeMessage&) = default;
};

// One message of the program's queue. Pointer positions are in window pixels (counted from the
// window's top-left corner), as the window stood when the input arrived.
struct Message {
  MessageType type = MessageType::Quit;
  int timerId = 0;
  Point point;
  PointerButton button = PointerButton::NoButton;
  bool leftButtonDown = false;  // state of the left button at the time of the message
  int code = 0;
  NativeMessage native;

  friend bool operator==(const Message&, const Message&) = default;
};

}  // namespace prank
