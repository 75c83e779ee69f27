/*
 * Pauses a handler while messages keep being dispatched. DispatchPendingEvents drains the queue
 * through Program::Dispatch but leaves the quit request queued. PumpingWait alternates draining
 * the queue with blocking until its time has passed or the program ends.
 */
#include "app/pumping_wait.h"

#include <cstdint>

#include "app/program.h"

namespace prank {

void DispatchPendingEvents(Program& program) {
  Platform& platform = program.GetPlatform();
  Message next;
  while (platform.PeekAtMessage(next) && next.type != MessageType::Quit) {
    platform.TakeMessage(next);
    program.Dispatch(next);
  }
}

bool PumpingWait(Program& program, int ms) {
  if (ms <= 0) return !program.Ending();
  Platform& platform = program.GetPlatform();
  const auto length = static_cast<std::uint32_t>(ms);
  const std::uint32_t start = platform.TickCount();
  for (;;) {
    DispatchPendingEvents(program);
    DispatchPendingEvents(program);
    if (program.Ending()) return false;
    const std::uint32_t elapsed = platform.TickCount() - start;
    if (elapsed > length) return true;
    // One millisecond more than remains, since the loop ends only once elapsed exceeds length.
    platform.WaitMessage(length - elapsed + 1);
  }
}

}  // namespace prank
