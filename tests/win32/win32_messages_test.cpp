// The Windows backend on the system's own message queue: the queue rules the program's loops rely
// on, as Windows (here Wine) keeps them, and the way native messages become the program's.

#include <string>
#include <vector>

#include "tests/win32/win32_fixture.h"

namespace prank {
namespace {

using testing::OpenBox;
using testing::Win32Test;

// Posts the quit request before the close request, then expects the close first, the quit on every
// look until a take removes it, and the due tick only after that: a look never uses up the quit.
TEST_F(Win32Test, PostedMessagesComeFirstThenTheQuitRequestWhichPeekingLeavesThenTicks) {
  platform_->SetTimer(1, 10);
  Sleep(50);  // the timer is due
  platform_->PostQuitMessage(3);
  PostMessageW(popup_, WM_CLOSE, 0, 0);  // posted after the quit request, yet retrieved before it

  Message m;
  ASSERT_TRUE(platform_->PeekAtMessage(m));
  EXPECT_EQ(m.type, MessageType::CloseRequest);
  ASSERT_TRUE(platform_->TakeMessage(m));
  EXPECT_EQ(m.type, MessageType::CloseRequest);
  // Three looks in a row all show the same quit with its code 3, so peeking leaves it queued.
  for (int look = 0; look < 3; ++look) {
    ASSERT_TRUE(platform_->PeekAtMessage(m));
    EXPECT_EQ(m.type, MessageType::Quit);
    EXPECT_EQ(m.code, 3);
  }
  // Taking the quit answers false, as the main loop's end, yet still hands over the code.
  EXPECT_FALSE(platform_->TakeMessage(m)) << "the quit request ends the main loop";
  EXPECT_EQ(m.code, 3);
  // The tick, due since before the quit was posted, comes only once the quit has been taken.
  ASSERT_TRUE(platform_->TakeMessage(m));
  EXPECT_EQ(m.type, MessageType::Timer);
  EXPECT_EQ(m.timerId, 1);
}

// The timer is late by more than three periods, yet only one tick is queued for it.
TEST_F(Win32Test, ALateTimerTicksOnceHoweverLateItIs) {
  platform_->SetTimer(1, 300);
  Sleep(1000);  // three periods have passed
  Message m;
  ASSERT_TRUE(platform_->TakeMessage(m));
  EXPECT_EQ(m.type, MessageType::Timer);
  EXPECT_FALSE(platform_->PeekAtMessage(m)) << "the missed periods were not kept";
}

// The first arming would tick 700 ms after it began, 200 ms after the re-arming; 400 ms after the
// re-arming nothing may be queued.
TEST_F(Win32Test, ReArmingWithANewPeriodRestartsThePhaseAndKillingDropsAPendingTick) {
  platform_->SetTimer(1, 700);
  Sleep(500);
  platform_->SetTimer(1, 800);
  const DWORD rearmed = GetTickCount();
  Sleep(400);  // past the first arming's tick, short of the new period
  Message m;
  EXPECT_FALSE(platform_->PeekAtMessage(m));
  // The take waits for the new period to end, so at least some 800 ms have passed since the
  // re-arming when it returns.
  ASSERT_TRUE(platform_->TakeMessage(m));
  EXPECT_EQ(m.timerId, 1);
  EXPECT_GE(GetTickCount() - rearmed, 780u);  // the tick count moves in steps of some 16 ms

  // Timer 2 is overdue after 50 ms, so its tick is pending when it is killed; the look must then
  // find nothing.
  platform_->SetTimer(2, 10);
  Sleep(50);
  platform_->KillTimer(2);
  EXPECT_FALSE(platform_->PeekAtMessage(m));
}

// The look leaves the close request queued; a wait that ignored it would sleep its whole 5000 ms,
// well past the 2500 ms bound.
TEST_F(Win32Test, WaitingWakesForAMessageThatALookLeftQueued) {
  PostMessageW(popup_, WM_CLOSE, 0, 0);
  Message m;
  ASSERT_TRUE(platform_->PeekAtMessage(m));
  const DWORD start = GetTickCount();
  platform_->WaitMessage(5000);
  EXPECT_LT(GetTickCount() - start, 2500u) << "the wait slept on a message already queued";

  ASSERT_TRUE(platform_->TakeMessage(m));
  const DWORD empty = GetTickCount();
  platform_->WaitMessage(200);
  EXPECT_GE(GetTickCount() - empty, 180u) << "with nothing queued the wait lasts its time";
}

// Each native pointer message is posted, taken, checked field by field, then delivered to see it
// pass through the window procedure unchanged.
TEST_F(Win32Test, PointerInputBecomesTheProgramsMessagesInWindowPixels) {
  struct Case {
    UINT id;
    WPARAM keys;
    int x;
    int y;
    MessageType type;
    PointerButton button;
    bool leftDown;
  };
  // Negative coordinates test that MAKELPARAM's 16-bit halves are read back signed: -5,300 and
  // -40,-2 must come out as given.
  const Case cases[] = {
      {WM_MOUSEMOVE, 0, 10, 20, MessageType::PointerMove, PointerButton::NoButton, false},
      {WM_MOUSEMOVE, MK_LBUTTON, -5, 300, MessageType::PointerMove, PointerButton::NoButton, true},
      {WM_LBUTTONDOWN, MK_LBUTTON, 100, 14, MessageType::ButtonDown, PointerButton::Left, true},
      {WM_LBUTTONUP, 0, -40, -2, MessageType::ButtonUp, PointerButton::Left, false},
      {WM_RBUTTONDOWN, MK_RBUTTON | MK_LBUTTON, 1, 1, MessageType::ButtonDown, PointerButton::Right,
       true},
      {WM_RBUTTONUP, 0, 1, 1, MessageType::ButtonUp, PointerButton::Right, false},
      {WM_MBUTTONDOWN, MK_MBUTTON, 7, 8, MessageType::ButtonDown, PointerButton::Middle, false},
      {WM_MBUTTONUP, 0, 7, 8, MessageType::ButtonUp, PointerButton::Middle, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    PostMessageW(popup_, c.id, c.keys, MAKELPARAM(c.x, c.y));
    Message m;
    ASSERT_TRUE(platform_->TakeMessage(m));
    EXPECT_EQ(m.type, c.type);
    EXPECT_EQ(m.button, c.button);
    EXPECT_EQ(m.point, (Point{c.x, c.y}));
    // leftButtonDown follows MK_LBUTTON alone: true for the right press that also carries
    // MK_LBUTTON, false for the middle press.
    EXPECT_EQ(m.leftButtonDown, c.leftDown);

    // Cleared so that the size check counts only this case's delivery.
    handler_.seen.clear();
    platform_->DeliverMessage(m);
    ASSERT_EQ(handler_.seen.size(), 1u) << "delivery goes through the window procedure";
    EXPECT_EQ(handler_.seen[0].type, c.type);
    EXPECT_EQ(handler_.seen[0].point, m.point);
  }
}

TEST_F(Win32Test, TicksAndCloseRequestsReachTheHandlerThroughDispatch) {
  platform_->SetTimer(4, 1);
  PostMessageW(owner_, WM_CLOSE, 0, 0);  // the owner's close request is the program's too
  Message m;
  // The 1 ms timer is surely due by now, yet the posted close request comes first.
  ASSERT_TRUE(platform_->TakeMessage(m));
  EXPECT_EQ(m.type, MessageType::CloseRequest);
  platform_->DeliverMessage(m);
  ASSERT_TRUE(platform_->TakeMessage(m));
  EXPECT_EQ(m.type, MessageType::Timer);
  platform_->DeliverMessage(m);

  ASSERT_EQ(handler_.seen.size(), 2u);
  EXPECT_EQ(handler_.seen[0].type, MessageType::CloseRequest);
  EXPECT_EQ(handler_.seen[1].type, MessageType::Timer);
  EXPECT_EQ(handler_.seen[1].timerId, 4);
  EXPECT_TRUE(IsWindow(popup_) && IsWindow(owner_)) << "only the program closes its window";
}

// SendMessageW goes past the queue straight to the window procedure, so each send reaches the
// handler at once: two sends, two close requests.
TEST_F(Win32Test, CloseRequestsSentStraightToEitherWindowReachTheHandlerAndCloseNothing) {
  for (HWND window : {popup_, owner_}) {
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(popup_) && IsWindow(owner_));
  }
  EXPECT_EQ(handler_.Count(MessageType::CloseRequest), 2);
  // Both windows answer TRUE when asked whether the session may end.
  EXPECT_EQ(SendMessageW(popup_, WM_QUERYENDSESSION, 0, 0), TRUE) << "a log-off may go ahead";
  EXPECT_EQ(SendMessageW(owner_, WM_QUERYENDSESSION, 0, 0), TRUE);
}

TEST_F(Win32Test, MessagesOnlyTheSystemHandlesAreDeliveredWithoutReachingTheProgram) {
  // Keys included: Esc, Enter and F1 do nothing to the popup.
  for (const WPARAM key : {VK_ESCAPE, VK_RETURN, VK_F1}) {
    PostMessageW(popup_, WM_KEYDOWN, key, 1);
    PostMessageW(popup_, WM_KEYUP, key, 0xC0000001);
  }
  PostMessageW(popup_, WM_NULL, 0, 0);
  Message m;
  // The look finds nothing yet the queue is emptied afterwards, so these messages were handled in
  // the look and never handed on.
  EXPECT_FALSE(platform_->PeekAtMessage(m));
  EXPECT_TRUE(handler_.seen.empty());
  EXPECT_TRUE(IsWindow(popup_));
  MSG left;
  EXPECT_FALSE(PeekMessageW(&left, nullptr, 0, 0, PM_NOREMOVE)) << "the queue was left empty";
}

// The close request is taken before the destruction, so delivering it afterwards tests a message
// whose window is gone.
TEST_F(Win32Test, MessagesOfADestroyedWindowAreDropped) {
  platform_->SetTimer(1, 10);
  PostMessageW(popup_, WM_CLOSE, 0, 0);
  Message m;
  ASSERT_TRUE(platform_->TakeMessage(m));
  platform_->DestroyWindow();
  EXPECT_FALSE(IsWindow(popup_) || IsWindow(owner_));
  EXPECT_FALSE(platform_->WindowExists());
  platform_->DeliverMessage(m);
  // A timer armed after destruction gives no tick either.
  platform_->SetTimer(2, 10);
  Sleep(50);
  EXPECT_FALSE(platform_->PeekAtMessage(m)) << "the timers went with the window";
  EXPECT_TRUE(handler_.seen.empty());
}

TEST_F(Win32Test, TheMessageBoxKeepsDispatchingTicksAndEndsAtAQuitRequestThatStaysQueued) {
  int ticks = 0;
  bool popupTookInput = false;
  handler_.onMessage = [&](const Message& m) {
    if (m.type != MessageType::Timer) return;
    // Records whether the popup was enabled at any tick while the box was open.
    popupTookInput = popupTookInput || IsWindowEnabled(popup_);
    // The quit posted at the third tick ends the box's loop and must still be queued for the
    // caller's own loop afterwards.
    if (++ticks == 3) platform_->PostQuitMessage(7);
  };
  platform_->SetTimer(1, 20);
  // GBK: the caption 信息： and a line of text.
  platform_->ShowMessageBox("\xC4\xE3\xBA\xC3", "\xD0\xC5\xCF\xA2\xA3\xBA");

  EXPECT_GE(ticks, 3) << "the box returned without its loop dispatching the ticks";
  EXPECT_FALSE(popupTookInput) << "the popup took input while the box was open";
  // The popup is enabled again once the box has returned.
  EXPECT_TRUE(IsWindowEnabled(popup_));
  Message m;
  ASSERT_TRUE(platform_->PeekAtMessage(m));
  EXPECT_EQ(m.type, MessageType::Quit);
  EXPECT_EQ(m.code, 7);
}

TEST_F(Win32Test, AnOpenBoxTakesItsKeysFromALoopThatAHandlerRunsInsideTheBoxsOwn) {
  // A tick inside the box's loop starts a loop of ours, as the hold's wait does; the key reaches
  // the box through it. Esc on a box with only OK answers OK.
  for (const WPARAM key : {VK_RETURN, VK_ESCAPE, VK_SPACE}) {
    SCOPED_TRACE(key);
    bool entered = false;
    bool dismissedInside = false;
    handler_.onMessage = [&](const Message& m) {
      if (m.type != MessageType::Timer || entered) return;
      entered = true;
      // Killed so that later ticks inside this loop do not enter a second time.
      platform_->KillTimer(1);
      const HWND box = OpenBox();
      ASSERT_NE(box, nullptr);
      const HWND ok = GetDlgItem(box, IDOK);
      ASSERT_NE(ok, nullptr);
      PostMessageW(ok, WM_KEYDOWN, key, 1);
      PostMessageW(ok, WM_KEYUP, key, 0xC0000001);
      const DWORD start = GetTickCount();
      // Bounded at 10 seconds so that a box that never takes the key cannot hang the test.
      while (IsWindowVisible(box) && GetTickCount() - start < 10000) {
        Message next;
        // A quit request is left queued rather than taken, since taking it reports the end of the
        // main loop.
        if (platform_->PeekAtMessage(next) && next.type != MessageType::Quit) {
          platform_->TakeMessage(next);
          platform_->DeliverMessage(next);
        } else {
          platform_->WaitMessage(50);
        }
      }
      dismissedInside = !IsWindowVisible(box);
      // Ends the box from its own loop if ours could not.
      if (!dismissedInside) PostMessageW(box, WM_COMMAND, IDOK, 0);
    };
    platform_->SetTimer(1, 20);
    platform_->ShowMessageBox("\xC4\xE3\xBA\xC3", "\xD0\xC5\xCF\xA2\xA3\xBA");
    EXPECT_TRUE(entered);
    EXPECT_TRUE(dismissedInside) << "the box did not take the key from our loop";
  }
}

// A leaving with no capture is dropped; while captured it becomes a movement to where the pointer
// went; after release it is dropped again.
TEST_F(Win32Test, ThePointersLeavingIsAMovementToWhereItWentWhileTheProgramHoldsIt) {
  platform_->MoveWindow(100, 100);
  platform_->ShowWindow(true);
  Message m;
  // Drains what showing the window queued, stopping at a quit, so the looks below see only the
  // posted leavings.
  while (platform_->PeekAtMessage(m) && m.type != MessageType::Quit && platform_->TakeMessage(m)) {
    platform_->DeliverMessage(m);
  }
  SetCursorPos(300, 50);  // above the window, off it
  PostMessageW(popup_, WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(platform_->PeekAtMessage(m)) << "a leaving the program did not ask about reached it";

  platform_->SetCapture();
  PostMessageW(popup_, WM_MOUSELEAVE, 0, 0);
  ASSERT_TRUE(platform_->TakeMessage(m));
  EXPECT_EQ(m.type, MessageType::PointerMove);
  POINT at{};
  GetCursorPos(&at);  // where the system put it, which may be short of the asked-for place
  // The point is in window pixels, the screen position less the window's 100,100: a cursor at
  // 300,50 gives 200,-50.
  EXPECT_EQ(m.point, (Point{at.x - 100, at.y - 100}));
  EXPECT_FALSE(m.leftButtonDown);
  platform_->DeliverMessage(m);
  ASSERT_EQ(handler_.Count(MessageType::PointerMove), 1);

  // After release the same leaving is dropped again, as before the capture.
  platform_->ReleaseCapture();
  PostMessageW(popup_, WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(platform_->PeekAtMessage(m));
}

}  // namespace
}  // namespace prank
