/*
 * Forwards the message and timer hooks to the backend's own MessageQueue, with handler_ standing
 * for the window: delivery and timer arming do nothing while it is null.
 */
#include "platform/own_queue_platform.h"

namespace prank {

bool OwnQueuePlatform::DoTakeMessage(Message& out) {
  return queue_.Get(out);
}

bool OwnQueuePlatform::DoPeekAtMessage(Message& out) {
  return queue_.Peek(out);
}

void OwnQueuePlatform::DoDeliverMessage(const Message& message) {
  if (handler_ && message.type != MessageType::Quit) handler_->HandleMessage(message);
}

void OwnQueuePlatform::DoPostQuitMessage(int code) {
  queue_.PostQuit(code);
}

void OwnQueuePlatform::DoWaitMessage(std::uint32_t timeoutMs) {
  queue_.Wait(timeoutMs);
}

void OwnQueuePlatform::DoSetTimer(int id, std::uint32_t periodMs) {
  if (handler_) queue_.SetTimer(id, periodMs);
}

void OwnQueuePlatform::DoKillTimer(int id) {
  // No handler_ check is needed here, because Platform::KillTimer calls this only while
  // DoWindowExists is true.
  queue_.KillTimer(id);
}

}  // namespace prank
