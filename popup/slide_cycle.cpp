#include "popup/slide_cycle.h"

#include "app/pumping_wait.h"
#include "popup/popup_window.h"

namespace prank {

void PopupWindow::RiseTick() {
  const bool raised = Top() == platform_.ScreenHeight() - PopupRaisedOffset;
  if (raised || Left() != platform_.ScreenWidth() - PopupLeftOffset) {
    // The hold. Nothing is looked at again after it: the fall starts whatever happened meanwhile.
    时钟1.SetPeriod(0);
    if (!PumpingWait(program_, HoldTimeMs)) return;
    时钟2.SetPeriod(SlidePeriodMs);
    return;
  }
  SetVisible(true);
  SetTop(Top() - SlideStep);
}

void PopupWindow::FallTick() {
  if (Left() != platform_.ScreenWidth() - PopupLeftOffset) {
    时钟2.SetPeriod(0);  // stalled: only the close button starts the cycle again
    return;
  }
  if (Top() == platform_.ScreenHeight()) {
    时钟2.SetPeriod(0);
    if (!PumpingWait(program_, HiddenTimeMs)) return;
    时钟1.SetPeriod(SlidePeriodMs);
    return;
  }
  SetTop(Top() + SlideStep);
}

}  // namespace prank
