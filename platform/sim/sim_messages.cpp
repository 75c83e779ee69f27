/*
 * Runs the program in virtual time: scripted actions wait in a time-ordered multimap, and each
 * time the program blocks for input the clock jumps to the next action or the waiter's timeout,
 * runs what is due, and throws SimStuck when nothing could wake it or the limit passes.
 */
#include <limits>

#include "platform/sim/sim_platform.h"

namespace prank {

SimPlatform::SimPlatform(SimConfig config)
    : config_(std::move(config)), text_(config_.displayScale) {}

void SimPlatform::At(std::uint64_t atMs, std::function<void()> action) {
  script_.emplace(atMs, std::move(action));
}

std::uint32_t SimPlatform::DoTickCount() {
  // Truncated to 32 bits and added modulo 2^32, so a startTick near the top makes the count wrap
  // as a real tick counter does.
  return config_.startTick + static_cast<std::uint32_t>(now_);
}

bool SimPlatform::RunDueActions() {
  bool ran = false;
  while (!script_.empty() && script_.begin()->first <= now_) {
    auto action = std::move(script_.begin()->second);
    script_.erase(script_.begin());
    action();
    ran = true;
  }
  return ran;
}

void SimPlatform::CollectInput(MessageQueue&, std::optional<std::uint32_t> timeoutMs) {
  // A zero timeout is a poll and never moves the clock.
  if (RunDueActions() || timeoutMs == 0u) return;
  const std::uint64_t until =
      timeoutMs ? now_ + *timeoutMs : std::numeric_limits<std::uint64_t>::max();
  if (!script_.empty() && script_.begin()->first <= until) {
    now_ = script_.begin()->first;
  } else if (timeoutMs) {
    now_ = until;
  } else {
    throw SimStuck("the program blocks with nothing left that could wake it");
  }
  ++blocks_;
  if (now_ > config_.limitMs) throw SimStuck("the program runs past the virtual time limit");
  RunDueActions();
}

void SimPlatform::Busy(std::uint64_t ms) {
  now_ += ms;
  if (now_ > config_.limitMs) throw SimStuck("the program runs past the virtual time limit");
}

void SimPlatform::RequestClose() {
  if (handler_) queue_.PostInput({.type = MessageType::CloseRequest});
}

void SimPlatform::SetScreenSize(int width, int height) {
  config_.screenWidth = width;
  config_.screenHeight = height;
}

}  // namespace prank
