/*
 * Tests MessageQueue against a hand-driven InputSource, so timer due times follow only the tick
 * the test sets. The queue hands out posted messages first, then a quit request, then input, then
 * due timer ticks. Peek shows the next message without taking it, and Get takes it, returning
 * false for the quit. Drain pairs the two to empty whatever is ready without waiting.
 */
#include "platform/message_queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace prank {
namespace {

// A clock that moves only when told to, and no native input at all: CollectInput just lets the
// clock run to the end of the requested wait.
class ManualSource final : public InputSource {
 public:
  std::uint32_t Clock() override { return tick; }
  // Waiting is simulated by jumping the clock by the whole timeout, so a blocking Get ends at
  // exactly the tick it asked to wait for.
  void CollectInput(MessageQueue&, std::optional<std::uint32_t> timeoutMs) override {
    if (timeoutMs) tick += *timeoutMs;
    ++collects;
  }
  std::uint32_t tick = 0;
  int collects = 0;
};

// A Timer message with timerId -1 marks a posted message, apart from real ticks, which carry their
// own timer's id.
Message Posted(int code) {
  return {.type = MessageType::Timer, .timerId = -1, .code = code};
}
Message Input(int x) {
  return {.type = MessageType::PointerMove, .point = {x, 0}};
}

// Get is called only after Peek finds something, so draining never waits. The false Get for a quit
// ends the drain and leaves input and timers behind it for the next Drain.
std::vector<Message> Drain(MessageQueue& queue) {
  std::vector<Message> taken;
  Message m;
  while (queue.Peek(m)) {
    const bool more = queue.Get(m);
    taken.push_back(m);
    if (!more) break;
  }
  return taken;
}

TEST(MessageQueue, PostedThenQuitThenInputThenTimers) {
  ManualSource source;
  MessageQueue queue(source);
  queue.SetTimer(7, 10);
  // Armed at 0 for 10 ms, the timer is past due at 25 but still ticks only after the input.
  source.tick = 25;  // the timer is overdue
  queue.PostInput(Input(1));
  queue.Post(Posted(1));
  queue.PostQuit(3);
  queue.Post(Posted(2));
  queue.PostInput(Input(2));

  const std::vector<Message> taken = Drain(queue);
  ASSERT_EQ(taken.size(), 3u);
  EXPECT_EQ(taken[0], Posted(1));
  EXPECT_EQ(taken[1], Posted(2));
  EXPECT_EQ(taken[2].type, MessageType::Quit);
  EXPECT_EQ(taken[2].code, 3);

  const std::vector<Message> rest = Drain(queue);
  ASSERT_EQ(rest.size(), 3u);
  EXPECT_EQ(rest[0], Input(1));
  EXPECT_EQ(rest[1], Input(2));
  EXPECT_EQ(rest[2].type, MessageType::Timer);
  EXPECT_EQ(rest[2].timerId, 7);
}

TEST(MessageQueue, PeekLeavesTheQuitRequestQueued) {
  ManualSource source;
  MessageQueue queue(source);
  queue.PostQuit(0);
  Message m;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(queue.Peek(m));
    EXPECT_EQ(m.type, MessageType::Quit);
  }
  EXPECT_TRUE(queue.QuitPending());
  // Get takes the quit and returns false; only then is it no longer pending.
  EXPECT_FALSE(queue.Get(m));
  EXPECT_FALSE(queue.QuitPending());
  EXPECT_FALSE(queue.Peek(m));
}

TEST(MessageQueue, LateTimerTicksOnceAndKeepsItsPhase) {
  ManualSource source;
  source.tick = 1000;
  MessageQueue queue(source);
  queue.SetTimer(1, 70);
  // Armed at 1000 with a 70 ms period, the ticks due from 1070 to 1350 yield just one message at
  // 1353.
  source.tick = 1000 + 70 * 5 + 3;  // five periods have passed
  EXPECT_EQ(Drain(queue).size(), 1u);

  // The next tick comes at the sixth period boundary, not 70 ms after the late one.
  source.tick = 1000 + 70 * 6 - 1;
  Message m;
  EXPECT_FALSE(queue.Peek(m));
  source.tick = 1000 + 70 * 6;
  EXPECT_TRUE(queue.Peek(m));
}

TEST(MessageQueue, ReArmingRestartsThePhaseAndKillingDropsAPendingTick) {
  ManualSource source;
  MessageQueue queue(source);
  queue.SetTimer(1, 70);
  source.tick = 60;
  // Re-arming at 60 starts the 50 ms period from there, so the tick is due at 110, not at 70 or at
  // 50.
  queue.SetTimer(1, 50);
  Message m;
  source.tick = 109;
  EXPECT_FALSE(queue.Peek(m));
  source.tick = 110;
  EXPECT_TRUE(queue.Peek(m));
  // The tick due at 110 is dropped even though it was already ready.
  queue.KillTimer(1);
  EXPECT_FALSE(queue.Peek(m));
}

TEST(MessageQueue, GetBlocksUntilTheNextTickAcrossTheTickCountWrap) {
  ManualSource source;
  source.tick = 0xFFFFFFF0u;
  MessageQueue queue(source);
  queue.SetTimer(4, 100);
  Message m;
  // With nothing ready, Get waits through CollectInput; 0xFFFFFFF0 plus 100 wraps round to 84.
  ASSERT_TRUE(queue.Get(m));
  EXPECT_EQ(m.timerId, 4);
  EXPECT_EQ(source.tick, 0xFFFFFFF0u + 100u);  // wrapped, and exactly one period later
}

TEST(MessageQueue, TimersDueTogetherTickInTheOrderTheyWereArmed) {
  ManualSource source;
  MessageQueue queue(source);
  // Timer 2 is armed before timer 1, and both fall due at 70.
  queue.SetTimer(2, 70);
  queue.SetTimer(1, 70);
  source.tick = 70;
  const std::vector<Message> taken = Drain(queue);
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].timerId, 2);
  EXPECT_EQ(taken[1].timerId, 1);
}

}  // namespace
}  // namespace prank
