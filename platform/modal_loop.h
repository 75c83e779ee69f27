#pragma once

#include <functional>

#include "platform/message_queue.h"

namespace prank {

// The loop of a message box, on the program's one queue. Until `dismissed` says so it keeps
// dispatching every message except pointer input, which the window does not take while a box is
// open. A quit request ends the loop and stays queued for the main loop.
void RunModalLoop(MessageQueue& queue, const std::function<void(const Message&)>& dispatch,
                  const std::function<bool()>& dismissed);

}  // namespace prank
