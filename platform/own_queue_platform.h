#pragma once

#include <cstdint>

#include "platform/message_queue.h"
#include "platform/platform.h"

namespace prank {

// The message and timer operations of a backend that keeps its own MessageQueue (the X11 backend
// and the sim; Windows has the system's), written once so that both keep the same rules. The
// backend is the queue's InputSource: it gives the clock and moves its native input in.
class OwnQueuePlatform : public Platform, protected InputSource {
 public:
  bool DoTakeMessage(Message& out) final;
  bool DoPeekAtMessage(Message& out) final;
  // The quit request is never delivered: it ends the loop that takes it. Nothing is delivered once
  // the window is gone.
  void DoDeliverMessage(const Message& message) final;
  void DoPostQuitMessage(int code) final;
  void DoWaitMessage(std::uint32_t timeoutMs) final;
  // Ignored once the window is gone: destroying it cancelled every timer, and none comes back.
  void DoSetTimer(int id, std::uint32_t periodMs) final;
  void DoKillTimer(int id) final;
  bool DoWindowExists() final { return handler_ != nullptr; }
  std::uint32_t Clock() final { return TickCount(); }

 protected:
  OwnQueuePlatform() : queue_(*this) {}

  MessageQueue queue_;
  // The window's handler from CreateWindow until DestroyWindow; null while there is no window.
  WindowHandler* handler_ = nullptr;
};

}  // namespace prank
