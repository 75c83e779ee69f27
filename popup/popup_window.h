#pragma once

#include <optional>

#include "app/app_window.h"
#include "app/program.h"
#include "app/timer.h"
#include "popup/face.h"
#include "popup/layout.h"
#include "popup/pictures.h"

namespace prank {

// The popup: the program's one window, its controls and its behaviour.
class PopupWindow final : public AppWindow {
 public:
  explicit PopupWindow(Program& program);

  bool Create() override;
  void OnCreated() override;
  void PreTranslate(const Message& message) override;
  void HandlePointer(const Message& message) override;

  // The slide cycle: each tick decides afresh from the screen size, the window's position and the
  // timers; nothing else is remembered between ticks.
  void RiseTick();
  void FallTick();

  // The reactions to the user.
  void OnBodyMouseMove();
  void OnWindowMouseMove();
  void ShowPrankMessage();
  void OnCloseClick();

  Timer& RiseTimer() { return 时钟1; }
  Timer& FallTimer() { return 时钟2; }
  const Face& GetFace() const { return face_; }

 private:
  // The window's edges as it stands now, moves by the user included.
  int Left();
  int Top();
  void SetLeft(int left);
  void SetTop(int top);
  void SetVisible(bool visible);

  // The control a pointer message belongs to: the close button while it holds the pointer, else
  // the topmost control under the pointer; none for the window's own area.
  std::optional<ControlName> TargetOf(const Message& message) const;
  void UpdateCloseButton(const Message& message);
  void UpdateCursor(std::optional<ControlName> target);

  Program& program_;
  Platform& platform_;
  Pictures pictures_;
  Face face_;
  Timer 时钟2;
  Timer 时钟1;
  // Read by every hold and by the close button; set by the creation step as its last action.
  int HoldTimeMs = 0;
  bool closeButtonCaptured_ = false;
  std::optional<PointerShape> cursor_;
};

}  // namespace prank
