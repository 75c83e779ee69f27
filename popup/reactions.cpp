#include "app/pumping_wait.h"
#include "popup/popup_window.h"
#include "popup/slide_cycle.h"

namespace prank {

namespace {

// "你也想这样整蛊你的朋友吗？", CR LF, "—— 作者：淘气包阿呆　电话：000-0000-0000", in GBK. The
// author is made up and the number is all zeros, so it can never reach anyone.
constexpr std::string_view PrankMessage =
    "\xC4\xE3\xD2\xB2\xCF\xEB\xD5\xE2\xD1\xF9\xD5\xFB\xB9\xC6\xC4\xE3\xB5\xC4\xC5\xF3\xD3\xD1\xC2"
    "\xF0\xA3\xBF"
    "\r\n"
    "\xA1\xAA\xA1\xAA \xD7\xF7\xD5\xDF\xA3\xBA\xCC\xD4\xC6\xF8\xB0\xFC\xB0\xA2\xB4\xF4\xA1\xA1\xB5"
    "\xE7\xBB\xB0\xA3\xBA"
    "000-0000-0000";

// "信息：" in GBK.
constexpr std::string_view PrankCaption = "\xD0\xC5\xCF\xA2\xA3\xBA";

}  // namespace

// The colour is written only when it changes, so moving over the body redraws it once per
// crossing, not once per movement.
void PopupWindow::OnBodyMouseMove() {
  if (face_.TextColour(ControlName::透明标签_内容) != BodyHoverColour) {
    face_.SetTextColour(ControlName::透明标签_内容, BodyHoverColour);
  }
}

void PopupWindow::OnWindowMouseMove() {
  if (face_.TextColour(ControlName::透明标签_内容) != BodyNormalColour) {
    face_.SetTextColour(ControlName::透明标签_内容, BodyNormalColour);
  }
}

void PopupWindow::ShowPrankMessage() {
  platform_.ShowMessageBox(PrankMessage, PrankCaption);
}

// The close button only hides the popup and sends it back to the start of its rise; timers that
// run go on running.
void PopupWindow::OnCloseClick() {
  SetVisible(false);
  SetLeft(platform_.ScreenWidth() - PopupLeftOffset);
  SetTop(platform_.ScreenHeight());
  if (!PumpingWait(program_, HoldTimeMs)) return;
  时钟1.SetPeriod(SlidePeriodMs);
  ShowPrankMessage();
}

}  // namespace prank
