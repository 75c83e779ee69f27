#include "popup/popup_window.h"

#include "popup/slide_cycle.h"

namespace prank {

PopupWindow::PopupWindow(Program& program)
    : program_(program), platform_(program.GetPlatform()), 时钟2(program), 时钟1(program) {
  时钟1.OnTimer = [this] { RiseTick(); };
  时钟2.OnTimer = [this] { FallTick(); };
}

bool PopupWindow::Create() {
  return platform_.CreateWindow(PopupWidth, PopupHeight, program_);
}

void PopupWindow::OnCreated() {
  SetLeft(platform_.ScreenWidth() - PopupLeftOffset);
  SetTop(platform_.ScreenHeight());
  时钟1.SetPeriod(SlidePeriodMs);
  HoldTimeMs = InitialHoldTimeMs;
}

void PopupWindow::PreTranslate(const Message&) {}

void PopupWindow::HandlePointer(const Message&) {}

int PopupWindow::Left() {
  return platform_.WindowRect().x;
}

int PopupWindow::Top() {
  return platform_.WindowRect().y;
}

void PopupWindow::SetLeft(int left) {
  platform_.MoveWindow(left, Top());
}

void PopupWindow::SetTop(int top) {
  platform_.MoveWindow(Left(), top);
}

void PopupWindow::SetVisible(bool visible) {
  platform_.ShowWindow(visible);
}

}  // namespace prank
