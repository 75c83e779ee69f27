// The rules of the platform contract that every backend keeps, written once and run on each: the
// sim, X11 under Xvfb and Windows under Wine instantiate this suite with their own backend.

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/contract/platform_contract.h"

namespace prank::testing {
namespace {

TEST_P(PlatformContract, APeekLeavesTheQuitRequestWhichComesBeforeAnyTick) {
  platform_->SetTimer(1, 100);
  GetParam().busy(*platform_, 1000);  // the timer is due
  platform_->PostQuitMessage(3);

  Message m;
  for (int look = 0; look < 3; ++look) {
    ASSERT_TRUE(platform_->PeekAtMessage(m));
    EXPECT_EQ(m.type, MessageType::Quit);
    EXPECT_EQ(m.code, 3);
  }
  EXPECT_FALSE(platform_->TakeMessage(m)) << "only taking the quit request ends the main loop";
  EXPECT_EQ(m.code, 3);
  ASSERT_TRUE(platform_->TakeMessage(m));
  EXPECT_EQ(m.type, MessageType::Timer);
  EXPECT_EQ(m.timerId, 1);
  platform_->DeliverMessage(m);
  EXPECT_EQ(handler_.handled, 1);
}

TEST_P(PlatformContract, PostedMessagesComeFirstThenTheQuitRequestThenInputInArrivalOrder) {
  platform_->ShowWindow(true);
  const Rect window = platform_->WindowRect();  // on X11 also the round trip that maps the window
  const Point a{window.x + 30, window.y + 40};
  const Point b{window.x + 200, window.y + 120};
  const std::vector<PointerStep> steps = {{a, PointerButton::Left, true},
                                          {b, PointerButton::Left, false},
                                          {b, PointerButton::Right, true},
                                          {a, PointerButton::Right, false}};
  GetParam().input(*platform_, steps);
  ASSERT_TRUE(WaitForAMessage()) << "no input reached the window";
  const bool posts = GetParam().post != nullptr;
  if (posts) GetParam().post(*platform_);
  platform_->PostQuitMessage(5);

  Message m;
  if (posts) {
    ASSERT_TRUE(platform_->TakeMessage(m));
    EXPECT_EQ(m.type, MessageType::CloseRequest) << "the posted message comes before all else";
  }
  ASSERT_TRUE(platform_->PeekAtMessage(m));
  EXPECT_EQ(m.type, MessageType::Quit) << "the quit request comes before the input that waits";
  EXPECT_FALSE(platform_->TakeMessage(m));
  EXPECT_EQ(m.code, 5);

  // Movements may come between the presses, as the pointer goes from one place to the next.
  std::vector<Message> presses;
  while (presses.size() < steps.size()) {
    ASSERT_TRUE(platform_->TakeMessage(m));
    if (m.type == MessageType::ButtonDown || m.type == MessageType::ButtonUp) presses.push_back(m);
  }
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(presses[i].type, steps[i].down ? MessageType::ButtonDown : MessageType::ButtonUp);
    EXPECT_EQ(presses[i].button, steps[i].button);
    EXPECT_EQ(presses[i].point, (Point{steps[i].at.x - window.x, steps[i].at.y - window.y}));
  }
}

// A user who presses and moves on at once, faster than the program takes the press: the move must
// still hold the pressed point under the pointer, not the point the pointer had reached by then.
TEST_P(PlatformContract, AMoveHoldsThePressedPointUnderThePointerThoughThePressWasTakenLate) {
  platform_->ShowWindow(true);
  const Rect window = platform_->WindowRect();
  const Point press{window.x + 30, window.y + 40};
  const Point away{press.x - 50, press.y - 30};  // off the window, which has not followed yet
  GetParam().input(*platform_,
                   {{press, PointerButton::Left, true}, {away, PointerButton::NoButton}});

  Message m;
  do {
    ASSERT_TRUE(WaitForAMessage()) << "the press did not reach the window";
    ASSERT_TRUE(platform_->TakeMessage(m));
  } while (m.type != MessageType::ButtonDown);
  platform_->BeginInteractiveMove(m.point);

  const Rect followed{window.x - 50, window.y - 30, kWidth, kHeight};
  for (int wait = 0; wait < 100 && platform_->WindowRect() != followed; ++wait) {
    while (platform_->PeekAtMessage(m) && platform_->TakeMessage(m)) platform_->DeliverMessage(m);
    platform_->WaitMessage(100);
  }
  EXPECT_EQ(platform_->WindowRect(), followed);
  GetParam().input(*platform_, {{away, PointerButton::Left, false}});
}

TEST_P(PlatformContract, ATimerLateByManyPeriodsTicksOnceAndRunsOn) {
  constexpr std::uint32_t kPeriod = 400;
  const std::uint32_t armed = platform_->TickCount();
  platform_->SetTimer(1, kPeriod);
  GetParam().busy(*platform_, kPeriod * 5 + kPeriod / 2);  // five ticks missed

  // Each tick that is pending now is taken at once. One is due; another only for each period
  // boundary passed since the fifth, which a slow machine may pass while it takes them.
  int ticks = 0;
  Message m;
  while (platform_->PeekAtMessage(m) && m.type == MessageType::Timer) {
    ASSERT_TRUE(platform_->TakeMessage(m));
    EXPECT_EQ(m.timerId, 1);
    ++ticks;
  }
  const std::uint32_t boundaries = (platform_->TickCount() - armed) / kPeriod;
  const int allowed = 1 + static_cast<int>(std::max<std::uint32_t>(boundaries, 5) - 5);
  EXPECT_GE(ticks, 1);
  EXPECT_LE(ticks, allowed) << "missed periods were kept as ticks of their own";

  // And the timer runs on.
  ASSERT_TRUE(platform_->TakeMessage(m));
  EXPECT_EQ(m.type, MessageType::Timer);
  EXPECT_EQ(m.timerId, 1);
}

TEST_P(PlatformContract, MovesAreClampedOnEverySystemAndKeepTheSize) {
  struct Case {
    Point to;
    Point expected;
  };
  const Case cases[] = {
      {{100, 200}, {100, 200}},
      {{40000, -40000}, {32627, -32627}},
      {{-32628, 32628}, {-32627, 32627}},
      {{-32627, 32627}, {-32627, 32627}},
      {{-2000000000, 2000000000}, {-32627, 32627}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.to.x << ", " << c.to.y);
    platform_->MoveWindow(c.to.x, c.to.y);
    EXPECT_EQ(platform_->WindowRect(), (Rect{c.expected.x, c.expected.y, kWidth, kHeight}));
  }
}

}  // namespace

}  // namespace prank::testing

namespace prank::testing {
namespace {

TEST_P(PlatformContract, ASecondWindowIsRefusedWhileOneExistsAndSizesMustBePositive) {
  CountingHandler other;
  EXPECT_FALSE(platform_->OpenWindow(kWidth, kHeight, other));
  EXPECT_TRUE(platform_->WindowExists());
  EXPECT_EQ(platform_->WindowRect().width, kWidth) << "the first window is left as it was";
  platform_->DestroyWindow();
  for (const Point size : {Point{0, kHeight}, Point{kWidth, -1}}) {
    SCOPED_TRACE(::testing::Message() << size.x << "x" << size.y);
    EXPECT_FALSE(platform_->OpenWindow(size.x, size.y, other));
    EXPECT_FALSE(platform_->WindowExists());
  }
}

// Once the window is destroyed every operation on it does nothing, on every system: nothing shows,
// no timer ticks, no message reaches the old handler; a new window can then be opened, hidden, at
// the centre of the screen, and works as the first did.
TEST_P(PlatformContract, AfterDestroyingTheWindowEveryOperationOnItDoesNothingUntilANewOne) {
  platform_->SetTimer(1, 100);
  platform_->DestroyWindow();
  platform_->DestroyWindow();  // twice is harmless

  const Bitmap face(kWidth * platform_->DisplayScale(), kHeight * platform_->DisplayScale());
  platform_->SetTimer(2, 100);
  platform_->KillTimer(1);
  platform_->MoveWindow(10, 20);
  platform_->ShowWindow(true);
  platform_->SetOutline({{0, 0, 10, 10}});
  platform_->SetCursor(PointerShape::Hand);
  platform_->SetCapture();
  platform_->ReleaseCapture();
  platform_->BeginInteractiveMove({5, 5});
  platform_->Present(face, face.Bounds());
  platform_->SetIcon(Bitmap(16, 16));
  EXPECT_FALSE(platform_->WindowExists());
  EXPECT_FALSE(platform_->IsWindowVisible());
  EXPECT_EQ(platform_->WindowRect(), Rect{});

  GetParam().busy(*platform_, 400);  // both timers would be due
  Message m;
  while (platform_->PeekAtMessage(m)) {
    ASSERT_TRUE(platform_->TakeMessage(m));
    EXPECT_NE(m.type, MessageType::Timer) << "a timer ticked after the window was destroyed";
    platform_->DeliverMessage(m);
  }
  EXPECT_EQ(handler_.handled, 0);

  CountingHandler second;
  ASSERT_TRUE(platform_->OpenWindow(kWidth, kHeight, second));
  EXPECT_TRUE(platform_->WindowExists());
  EXPECT_FALSE(platform_->IsWindowVisible());
  const Rect rect = platform_->WindowRect();
  EXPECT_EQ(rect.width, kWidth);
  EXPECT_EQ(rect.height, kHeight);
  EXPECT_LE(std::abs(rect.x - (platform_->ScreenWidth() - kWidth) / 2), 1);
  EXPECT_LE(std::abs(rect.y - (platform_->ScreenHeight() - kHeight) / 2), 1);
  platform_->SetTimer(3, 100);
  ASSERT_TRUE(platform_->TakeMessage(m));
  EXPECT_EQ(m.type, MessageType::Timer);
  EXPECT_EQ(m.timerId, 3);
  platform_->DeliverMessage(m);
  EXPECT_EQ(second.handled, 1);
  EXPECT_EQ(handler_.handled, 0);
  platform_->DestroyWindow();
}

}  // namespace
}  // namespace prank::testing
