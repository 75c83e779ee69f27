/*
 * Computes the close button's next state, capture change and click flag from one pointer input, as
 * a pure function of its arguments.
 */
#include "popup/close_button.h"

namespace prank {

ButtonStep NextButtonStep(ButtonState current, const ButtonInput& input) {
  switch (input.type) {
    case MessageType::PointerMove:
      if (input.over) {
        return {input.leftDown ? ButtonState::Pressed : ButtonState::Hover, CaptureChange::Take,
                false};
      }
      // Off the button it falls back to Normal, but capture stays while the left button is held,
      // so the release is still seen.
      return {ButtonState::Normal, input.leftDown ? CaptureChange::Keep : CaptureChange::Release,
              false};
    case MessageType::ButtonDown:
      if (input.button == PointerButton::Left && input.over) {
        return {ButtonState::Pressed, CaptureChange::Take, false};
      }
      break;
    case MessageType::ButtonUp:
      if (input.button == PointerButton::Left) {
        // A release inside the rectangle clicks even if another control covers that point. Outside
        // it, the state is kept and capture dropped.
        if (input.insideRect) return {ButtonState::Normal, CaptureChange::Release, true};
        return {current, CaptureChange::Release, false};
      }
      break;
    default:
      break;
  }
  return {current, CaptureChange::Keep, false};
}

}  // namespace prank
