#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "platform/message.h"

namespace prank {

class MessageQueue;

// What a backend gives the queue: its clock and its native input.
class InputSource {
 public:
  virtual std::uint32_t Clock() = 0;
  // Moves whatever native input has arrived into `queue` (PostInput). When none has arrived yet,
  // blocks until some does or `timeoutMs` has passed; nullopt blocks without a time limit, 0 only
  // polls. May return early, with nothing posted.
  virtual void CollectInput(MessageQueue& queue, std::optional<std::uint32_t> timeoutMs) = 0;

 protected:
  ~InputSource() = default;
};

// The program's one message queue and its one set of timers, shared by every loop that takes
// messages: the main loop, each pumping wait and each message box.
class MessageQueue {
 public:
  // Reads the source's clock only from its first use on, so that a backend may make its queue
  // before its clock is ready.
  explicit MessageQueue(InputSource& source);

  // Takes the next message, blocking while none is pending. False when it is the quit request,
  // which is then cleared.
  bool Get(Message& out);
  // Reports the next message, leaving it (and the quit request) queued. Never blocks.
  bool Peek(Message& out);
  // Blocks until a message is pending or `timeoutMs` has passed; nullopt waits without limit.
  void Wait(std::optional<std::uint32_t> timeoutMs);

  void Post(const Message& message);
  void PostInput(const Message& message);
  void PostQuit(int code);
  bool QuitPending() const { return quitCode_.has_value(); }

  void SetTimer(int id, std::uint32_t periodMs);
  void KillTimer(int id);
  void KillAllTimers();

 private:
  struct TimerEntry {
    int id;
    std::uint64_t periodMs;
    std::uint64_t dueAt;
    std::uint64_t armedSequence;  // orders timers that fall due at the same moment
  };

  // The tick count widened to 64 bits, so that timers and waits see no wrap.
  std::uint64_t Now();
  // Whether Next leaves the message it reports or removes it (and, for a tick, moves its timer on).
  enum class Read { Peek, Take };
  // The next message, in the order the queue promises.
  bool Next(Message& out, Read read);
  TimerEntry* DueTimer(std::uint64_t now);
  std::optional<std::uint32_t> TimeToNextTimer(std::uint64_t now) const;

  InputSource& source_;
  std::deque<Message> posted_;
  std::deque<Message> input_;
  std::optional<int> quitCode_;
  std::vector<TimerEntry> timers_;
  std::uint64_t armedCount_ = 0;
  std::optional<std::uint32_t> lastTick_;  // none before the first reading
  std::uint64_t elapsed_ = 0;
};

}  // namespace prank
