/*
 * Merges posted messages, a pending quit, backend input and timer ticks into one queue, which Next
 * reports in that order. Get and Peek first poll the InputSource without waiting; Get then blocks
 * in CollectInput only until the nearest timer falls due. Time is the source's 32-bit clock, which
 * Now widens into a 64-bit count of milliseconds that SetTimer and every due check share.
 */
#include "platform/message_queue.h"

#include <algorithm>
#include <limits>

namespace prank {

namespace {

std::optional<std::uint32_t> Shorter(std::optional<std::uint32_t> a,
                                     std::optional<std::uint32_t> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

}  // namespace

MessageQueue::MessageQueue(InputSource& source) : source_(source) {}

std::uint64_t MessageQueue::Now() {
  const std::uint32_t tick = source_.Clock();
  // The unsigned difference survives a wrap: a last tick of 0xFFFFFFF0 followed by 0x10 adds 0x20
  // ms.
  if (lastTick_) elapsed_ += static_cast<std::uint32_t>(tick - *lastTick_);
  lastTick_ = tick;
  return elapsed_;
}

MessageQueue::TimerEntry* MessageQueue::DueTimer(std::uint64_t now) {
  TimerEntry* due = nullptr;
  for (TimerEntry& t : timers_) {
    if (t.dueAt > now) continue;
    // Of the timers that are due, the earliest wins; equal due times go to the one armed first.
    if (!due || t.dueAt < due->dueAt ||
        (t.dueAt == due->dueAt && t.armedSequence < due->armedSequence)) {
      due = &t;
    }
  }
  return due;
}

std::optional<std::uint32_t> MessageQueue::TimeToNextTimer(std::uint64_t now) const {
  std::optional<std::uint32_t> shortest;
  for (const TimerEntry& t : timers_) {
    // An overdue timer counts as 0 left, so the backend only polls.
    const std::uint64_t left = t.dueAt > now ? t.dueAt - now : 0;
    const auto capped = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(left, std::numeric_limits<std::uint32_t>::max()));
    shortest = Shorter(shortest, capped);
  }
  return shortest;
}

bool MessageQueue::Next(Message& out, Read read) {
  const bool take = read == Read::Take;
  if (!posted_.empty()) {
    out = posted_.front();
    if (take) posted_.pop_front();
    return true;
  }
  if (quitCode_) {
    out = Message{.type = MessageType::Quit, .code = *quitCode_};
    if (take) quitCode_.reset();
    return true;
  }
  if (!input_.empty()) {
    out = input_.front();
    if (take) input_.pop_front();
    return true;
  }
  const std::uint64_t now = Now();
  if (TimerEntry* due = DueTimer(now)) {
    out = Message{.type = MessageType::Timer, .timerId = due->id};
    if (take) {
      // One tick however late, and the phase kept: the next tick is the first one after now.
      const std::uint64_t missed = (now - due->dueAt) / due->periodMs;
      // With a due time of 1000, a period of 100 and now at 1250, missed is 2 and the timer moves
      // to 1300, not 1100.
      due->dueAt += (missed + 1) * due->periodMs;
    }
    return true;
  }
  return false;
}

bool MessageQueue::Peek(Message& out) {
  source_.CollectInput(*this, 0);
  return Next(out, Read::Peek);
}

bool MessageQueue::Get(Message& out) {
  source_.CollectInput(*this, 0);
  while (!Next(out, Read::Take)) source_.CollectInput(*this, TimeToNextTimer(Now()));
  return out.type != MessageType::Quit;
}

void MessageQueue::Wait(std::optional<std::uint32_t> timeoutMs) {
  Message next;
  if (Peek(next)) return;
  source_.CollectInput(*this, Shorter(timeoutMs, TimeToNextTimer(Now())));
}

void MessageQueue::Post(const Message& message) {
  posted_.push_back(message);
}

void MessageQueue::PostInput(const Message& message) {
  input_.push_back(message);
}

void MessageQueue::PostQuit(int code) {
  quitCode_ = code;
}

void MessageQueue::SetTimer(int id, std::uint32_t periodMs) {
  // Rearming an id replaces its old entry, and a period of 0 simply stops it.
  KillTimer(id);
  if (periodMs == 0) return;
  timers_.push_back({id, periodMs, Now() + periodMs, armedCount_++});
}

void MessageQueue::KillTimer(int id) {
  std::erase_if(timers_, [id](const TimerEntry& t) { return t.id == id; });
}

void MessageQueue::KillAllTimers() {
  timers_.clear();
}

}  // namespace prank
