#pragma once

namespace prank {

class Program;

// Takes and dispatches every pending message until the queue is empty or the quit request is next.
// The quit request is only looked at, never taken: it stays queued for the main loop.
void DispatchPendingEvents(Program& program);

// Pauses the calling handler for `ms` milliseconds while every message keeps being dispatched, so
// handlers (the caller's own included) run nested on top of it; waits end in last-in, first-out
// order. Dispatches twice before each check of the clock and ends at the first check past its
// time, measured as an unsigned 32-bit difference so a wait across the tick count's wrap lasts its
// full time. Between checks it blocks until a message arrives or its time is up.
//
// Returns false when the program is ending (the window has been destroyed): the wait then returns
// at its next check, and the caller must touch nothing of the window afterwards.
[[nodiscard]] bool PumpingWait(Program& program, int ms);

}  // namespace prank
