#pragma once

#include <functional>

#include "app/app_window.h"
#include "app/program.h"

namespace prank::testing {

// A bare window for testing the shell, the timers and the wait without the popup: it creates a
// plain window and runs whatever the test gives it as its creation step.
class ScriptedWindow final : public AppWindow {
 public:
  explicit ScriptedWindow(Program& program) : program_(program) {}

  bool Create() override {
    if (onCreate) onCreate();
    return program_.GetPlatform().OpenWindow(254, 173, program_);
  }
  void OnCreated() override {
    if (onCreated) onCreated();
  }
  void PreTranslate(const Message&) override {}
  void HandlePointer(const Message&) override {}

  std::function<void()> onCreate;
  std::function<void()> onCreated;

 private:
  Program& program_;
};

}  // namespace prank::testing
