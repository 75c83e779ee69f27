/*
 * Routes pointer messages to the popup's controls. PreTranslate raises the controls' reactions,
 * then HandlePointer updates the cursor, drives the close button and starts window moves. Both
 * find the target the same way, so while the close button holds capture every message goes to it,
 * whatever lies under the pointer.
 */
#include "popup/popup_window.h"
#include "popup/stacking.h"

namespace prank {

namespace {

// Presses on picture boxes, plain labels or the bare window start a drag; transparent labels and
// the close button do not.
bool StartsMove(std::optional<ControlName> target) {
  if (!target) return true;  // the window's own area
  const ControlKind kind = LayoutOf(*target).kind;
  return kind == ControlKind::PicBox || kind == ControlKind::Label;
}

}  // namespace

std::optional<ControlName> PopupWindow::TargetOf(const Message& message) const {
  // While captured, messages go to the button even when the pointer is off it, so it sees the
  // pointer leave and the release.
  if (closeButtonCaptured_) return ControlName::图形按钮1;
  return ControlAt(message.point);
}

// The controls' pointer events, raised before the window handles the message itself.
void PopupWindow::PreTranslate(const Message& message) {
  const std::optional<ControlName> target = TargetOf(message);
  if (message.type == MessageType::PointerMove) {
    // Moves over other controls change nothing, so the body keeps its hover colour until the
    // pointer reaches the window's bare area.
    if (!target) OnWindowMouseMove();
    if (target == ControlName::透明标签_内容) OnBodyMouseMove();
  } else if (message.type == MessageType::ButtonDown && message.button == PointerButton::Left) {
    if (target == ControlName::透明标签_标题 || target == ControlName::透明标签_内容) {
      ShowPrankMessage();
    }
  }
}

void PopupWindow::HandlePointer(const Message& message) {
  const std::optional<ControlName> target = TargetOf(message);
  if (message.type == MessageType::PointerMove) UpdateCursor(target);
  if (target == ControlName::图形按钮1) {
    UpdateCloseButton(message);
  } else if (message.type == MessageType::ButtonDown && message.button == PointerButton::Left &&
             StartsMove(target)) {
    platform_.BeginInteractiveMove(message.point);
  }
}

void PopupWindow::UpdateCursor(std::optional<ControlName> target) {
  const PointerShape shape = target ? LayoutOf(*target).pointer : PointerShape::Arrow;
  // cursor_ starts empty, so the first move always sets a cursor; after that, only a change
  // reaches the platform.
  if (cursor_ == shape) return;
  cursor_ = shape;
  platform_.SetCursor(shape);
}

void PopupWindow::UpdateCloseButton(const Message& message) {
  const ButtonInput input{
      .type = message.type,
      .button = message.button,
      .leftDown = message.leftButtonDown,
      .over = ControlAt(message.point) == ControlName::图形按钮1,
      .insideRect = WindowRectOf(ControlName::图形按钮1).Contains(message.point),
  };
  const ButtonStep step = NextButtonStep(face_.CloseButtonState(), input);
  // The platform is called only when the flag changes, so repeated Take steps while hovering call
  // SetCapture once.
  if (step.capture == CaptureChange::Take && !closeButtonCaptured_) {
    closeButtonCaptured_ = true;
    platform_.SetCapture();
  } else if (step.capture == CaptureChange::Release && closeButtonCaptured_) {
    closeButtonCaptured_ = false;
    platform_.ReleaseCapture();
  }
  // The redraw comes before the click, so the new state shows before OnCloseClick runs.
  if (step.state != face_.CloseButtonState()) face_.SetCloseButtonState(step.state);
  if (step.click) OnCloseClick();
}

}  // namespace prank
