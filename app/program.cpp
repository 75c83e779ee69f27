#include "app/program.h"

#include <algorithm>

#include "app/executable_path.h"
#include "app/timer.h"

namespace prank {

Program::Program(Platform& platform) : platform_(platform) {}

int Program::Run(AppWindow& window) {
  // Where the executable lives is known before anything else happens: the creation step reads the
  // texts appended to it.
  const ExecutablePath path =
      SplitExecutablePath(platform_.ExecutablePath(), platform_.PathSeparator());
  executableDirectory_ = path.directory;
  executableFileName_ = path.fileName;

  window_ = &window;
  if (!window.Create()) {
    platform_.ReportStartFailure("the popup window could not be created");
    return 1;
  }
  window.OnCreated();
  platform_.ShowWindow(true);

  Message message;
  while (platform_.TakeMessage(message)) Dispatch(message);
  return message.code;
}

void Program::Dispatch(const Message& message) {
  if (window_ && !ending_) window_->PreTranslate(message);
  platform_.DeliverMessage(message);
}

void Program::HandleMessage(const Message& message) {
  switch (message.type) {
    case MessageType::Timer: {
      const auto it = std::find_if(timers_.begin(), timers_.end(),
                                   [&](const Timer* t) { return t->Id() == message.timerId; });
      if (it != timers_.end() && (*it)->Period() > 0 && (*it)->OnTimer) (*it)->OnTimer();
      break;
    }
    case MessageType::CloseRequest:
      // A close request is never refused. The window goes at once; the process follows as soon
      // as every running wait has seen that the program is ending.
      ending_ = true;
      platform_.DestroyWindow();
      platform_.PostQuitMessage(0);
      break;
    case MessageType::PointerMove:
    case MessageType::ButtonDown:
    case MessageType::ButtonUp:
      if (window_ && !ending_) window_->HandlePointer(message);
      break;
    case MessageType::Quit:
      break;
  }
}

int Program::RegisterTimer(Timer& timer) {
  timers_.push_back(&timer);
  return nextTimerId_++;
}

void Program::UnregisterTimer(const Timer& timer) {
  std::erase(timers_, &timer);
}

}  // namespace prank
