/*
 * Keeps the simulated window's state and turns scripted pointer actions into window messages: a
 * pointer event is posted only when no message box call is running and the window is captured or
 * under the pointer, with window-local coordinates; during an interactive move the pointer drags
 * the window instead, and the left button's release ends it.
 */
#include <algorithm>

#include "platform/sim/sim_platform.h"

namespace prank {

bool SimPlatform::DoOpenWindow(int width, int height, WindowHandler& handler) {
  if (config_.windowCreationFails) return false;
  handler_ = &handler;
  // Centred on the screen: a 200×100 window on the default 1024×768 screen starts at (412, 334).
  window_ = {(config_.screenWidth - width) / 2, (config_.screenHeight - height) / 2, width, height};
  presented_ = Bitmap(width * config_.displayScale, height * config_.displayScale);
  return true;
}

void SimPlatform::DoDestroyWindow() {
  handler_ = nullptr;
  visible_ = false;
  captured_ = false;
  moving_ = false;
  // Timers go with the window, so none fall due for a window that no longer exists.
  queue_.KillAllTimers();
}

void SimPlatform::DoMoveWindow(int left, int top) {
  window_.x = left;
  window_.y = top;
  history_.push_back({now_, SimWindowEvent::Kind::Move, {window_.x, window_.y}});
}

void SimPlatform::DoShowWindow(bool visible) {
  // Only a real change is recorded, so History alternates Show and Hide and each activation is a
  // hidden-to-shown change.
  if (visible == visible_) return;
  visible_ = visible;
  if (visible) ++activations_;
  history_.push_back({now_,
                      visible ? SimWindowEvent::Kind::Show : SimWindowEvent::Kind::Hide,
                      {window_.x, window_.y}});
}

void SimPlatform::DoSetOutline(const std::vector<Rect>& outline) {
  outline_ = outline;
  outlineSet_ = true;
}

void SimPlatform::DoBeginInteractiveMove(Point grabbed) {
  if (!leftDown_) return;
  moving_ = true;
  moveGrab_ = grabbed;
  // Snaps the window so the grabbed point sits under the pointer: pointer (500, 300) grabbed at
  // (20, 10) puts the corner at (480, 290).
  MoveWindow(pointer_.x - moveGrab_.x, pointer_.y - moveGrab_.y);
}

void SimPlatform::DoPresent(const Bitmap& face, const Rect& area) {
  presented_.Blit(face, {0, 0}, area);
  ++presents_;
}

bool SimPlatform::WindowAt(Point screen) {
  if (!handler_ || !visible_ || !window_.Contains(screen)) return false;
  if (!outlineSet_) return true;
  const Point local{screen.x - window_.x, screen.y - window_.y};
  return std::any_of(outline_.begin(), outline_.end(),
                     [&](const Rect& r) { return r.Contains(local); });
}

// The window is disabled from the moment a message box opens until its call returns, which a wait
// begun inside the box can put off long after the box was dismissed.
bool SimPlatform::TakesPointer(Point screen) {
  return OpenMessageBoxes() == 0 && (captured_ || WindowAt(screen));
}

void SimPlatform::PostPointer(MessageType type, PointerButton button) {
  // While captured the pointer may lie outside the window, so the local point can be negative or
  // past its size.
  queue_.PostInput({.type = type,
                    .point = {pointer_.x - window_.x, pointer_.y - window_.y},
                    .button = button,
                    .leftButtonDown = leftDown_});
}

void SimPlatform::MovePointer(int screenX, int screenY) {
  pointer_ = {screenX, screenY};
  if (moving_) {
    MoveWindow(screenX - moveGrab_.x, screenY - moveGrab_.y);
    return;
  }
  if (TakesPointer(pointer_)) PostPointer(MessageType::PointerMove, PointerButton::NoButton);
}

void SimPlatform::PressButton(PointerButton button) {
  if (button == PointerButton::Left) leftDown_ = true;
  if (TakesPointer(pointer_)) PostPointer(MessageType::ButtonDown, button);
}

void SimPlatform::ReleaseButton(PointerButton button) {
  if (button == PointerButton::Left) {
    leftDown_ = false;
    if (moving_) {  // the end of an interactive move belongs to the move, not to the window
      moving_ = false;
      return;
    }
  }
  if (TakesPointer(pointer_)) PostPointer(MessageType::ButtonUp, button);
}

}  // namespace prank
