#pragma once

#include "platform/message.h"

namespace prank {

// The program's one window as the shell drives it through start-up and the dispatch step.
class AppWindow {
 public:
  // Creates the window and every control, the window still hidden. Raises no event. False when
  // the window cannot be created.
  virtual bool Create() = 0;
  // The creation step, raised exactly once, before the window is first shown.
  virtual void OnCreated() = 0;
  // The pre-translation step: raises the pointer events of the window and its controls before the
  // message is delivered.
  virtual void PreTranslate(const Message& message) = 0;
  // The window's own handling of pointer input once a message has been delivered to it: pointer
  // shapes, the move by drag and the close button's states.
  virtual void HandlePointer(const Message& message) = 0;

 protected:
  ~AppWindow() = default;
};

}  // namespace prank
