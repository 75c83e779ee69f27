#include "platform/own_queue_platform.h"

namespace prank {

bool OwnQueuePlatform::GetMessage(Message& out) {
  return queue_.Get(out);
}

bool OwnQueuePlatform::PeekMessage(Message& out) {
  return queue_.Peek(out);
}

void OwnQueuePlatform::DispatchMessage(const Message& message) {
  if (handler_ && message.type != MessageType::Quit) handler_->HandleMessage(message);
}

void OwnQueuePlatform::PostQuitMessage(int code) {
  queue_.PostQuit(code);
}

void OwnQueuePlatform::WaitMessage(std::uint32_t timeoutMs) {
  queue_.Wait(timeoutMs);
}

void OwnQueuePlatform::SetTimer(int id, std::uint32_t periodMs) {
  if (handler_) queue_.SetTimer(id, periodMs);
}

void OwnQueuePlatform::KillTimer(int id) {
  queue_.KillTimer(id);
}

}  // namespace prank
