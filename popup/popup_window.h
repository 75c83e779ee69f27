#pragma once

#include "app/app_window.h"
#include "app/program.h"
#include "app/timer.h"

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

  Timer& RiseTimer() { return 时钟1; }
  Timer& FallTimer() { return 时钟2; }

 private:
  // The window's edges as it stands now, moves by the user included.
  int Left();
  int Top();
  void SetLeft(int left);
  void SetTop(int top);
  void SetVisible(bool visible);

  Program& program_;
  Platform& platform_;
  Timer 时钟2;
  Timer 时钟1;
  // Read by every hold; set by the creation step as its last action.
  int HoldTimeMs = 0;
};

}  // namespace prank
