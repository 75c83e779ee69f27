#pragma once

#include <functional>

namespace prank {

class Program;

// A control without a face that raises OnTimer once per period while its period is positive.
// Ticks arrive through the program's queue, so whichever loop is taking messages at the time (the
// main loop, a pumping wait at any depth, a message box) runs OnTimer, even while an earlier call
// of the same handler is still waiting.
class Timer {
 public:
  explicit Timer(Program& program);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  // Negative is taken as 0. The period already stored changes nothing, not even the phase; any
  // other value re-arms the timer with its first tick one full period later; 0 stops it.
  void SetPeriod(int ms);
  int Period() const { return period_; }
  int Id() const { return id_; }

  std::function<void()> OnTimer;

 private:
  Program& program_;
  int id_;
  int period_ = 0;
};

}  // namespace prank
