/*
 * Runs a message box's loop on the shared queue. It blocks while nothing is pending, and it
 * dispatches each message it takes except pointer input, which it drops.
 */
#include "platform/modal_loop.h"

namespace prank {

namespace {

bool IsPointerInput(MessageType type) {
  return type == MessageType::PointerMove || type == MessageType::ButtonDown ||
         type == MessageType::ButtonUp;
}

}  // namespace

void RunModalLoop(MessageQueue& queue, const std::function<void(const Message&)>& dispatch,
                  const std::function<bool()>& dismissed) {
  while (!dismissed()) {
    Message next;
    if (!queue.Peek(next)) {
      queue.Wait(std::nullopt);
      continue;
    }
    // The quit request is only peeked at and never taken, so it stays queued for the main loop.
    if (next.type == MessageType::Quit) return;
    queue.Get(next);
    if (!IsPointerInput(next.type)) dispatch(next);
  }
}

}  // namespace prank
