#pragma once

#include <string>
#include <vector>

#include "app/app_window.h"
#include "platform/platform.h"

namespace prank {

class Timer;

// The one program context: the platform, where the executable lives, the timers and whether the
// program is ending. Runs start-up, the main loop and shutdown.
class Program final : public WindowHandler {
 public:
  explicit Program(Platform& platform);

  // Start-up, the main loop and shutdown. Returns the process's exit code.
  int Run(AppWindow& window);

  // One message through the dispatch step: pre-translation, then delivery to the window.
  void Dispatch(const Message& message);

  Platform& GetPlatform() { return platform_; }
  const std::string& ExecutableDirectory() const { return executableDirectory_; }
  const std::string& ExecutableFileName() const { return executableFileName_; }
  // True once the window has been destroyed and the quit request posted: from then on nothing of
  // the window may be touched, and every wait returns at its next check.
  bool Ending() const { return ending_; }

  void HandleMessage(const Message& message) override;

  int RegisterTimer(Timer& timer);
  void UnregisterTimer(const Timer& timer);

 private:
  Platform& platform_;
  AppWindow* window_ = nullptr;
  std::string executableDirectory_;
  std::string executableFileName_;
  std::vector<Timer*> timers_;
  int nextTimerId_ = 1;
  bool ending_ = false;
};

}  // namespace prank
