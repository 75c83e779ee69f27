/*
 * Keeps one platform timer under the id the program gives at construction. A positive period means
 * it is armed, so re-arming and destruction kill it first.
 */
#include "app/timer.h"

#include "app/program.h"

namespace prank {

Timer::Timer(Program& program) : program_(program), id_(program.RegisterTimer(*this)) {}

Timer::~Timer() {
  if (period_ > 0) program_.GetPlatform().KillTimer(id_);
  program_.UnregisterTimer(*this);
}

void Timer::SetPeriod(int ms) {
  if (ms < 0) ms = 0;
  if (ms == period_) return;
  Platform& platform = program_.GetPlatform();
  if (period_ > 0) platform.KillTimer(id_);
  period_ = ms;
  if (period_ > 0) platform.SetTimer(id_, static_cast<unsigned>(period_));
}

}  // namespace prank
