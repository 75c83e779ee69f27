#pragma once

#include <cstdint>

#include "platform/message.h"

namespace prank {

enum class ButtonState : std::uint8_t { Normal, Hover, Pressed };
enum class CaptureChange : std::uint8_t { Keep, Take, Release };

// Pointer input as the close button sees it.
struct ButtonInput {
  MessageType type;
  PointerButton button;
  bool leftDown;    // the left button's state with this input
  bool over;        // the button is the topmost thing under the pointer
  bool insideRect;  // the pointer lies inside the button's rectangle
};

struct ButtonStep {
  ButtonState state;
  CaptureChange capture;
  bool click;  // raise OnClick, after the new state has been drawn
};

// The close button's states: hover while the pointer is over it, pressed while the left button is
// held over it, and a click only when the left button goes up over it. It keeps the pointer
// captured while it is hovered or held, so it also learns when the pointer leaves.
ButtonStep NextButtonStep(ButtonState current, const ButtonInput& input);

}  // namespace prank
