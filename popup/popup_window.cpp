/*
 * Builds the popup window and parks it before its first rise. The constructor decodes pictures for
 * the face and wires 时钟1 to RiseTick and 时钟2 to FallTick. Create opens the platform window.
 * OnCreated then fills the texts from the executable, composes once, cuts the outline, places the
 * window just below the screen's bottom edge and starts 时钟1.
 */
#include "popup/popup_window.h"

#include "app/executable_path.h"
#include "popup/outline.h"
#include "popup/slide_cycle.h"
#include "popup/stacking.h"
#include "texts/appended_texts.h"

namespace prank {

// pictures_ is declared before face_, so it is decoded before the face keeps a reference to it.
PopupWindow::PopupWindow(Program& program)
    : program_(program),
      platform_(program.GetPlatform()),
      pictures_(Pictures::DecodeEmbedded()),
      face_(platform_, pictures_),
      时钟2(program),
      时钟1(program) {
  时钟1.OnTimer = [this] { RiseTick(); };
  时钟2.OnTimer = [this] { FallTick(); };
}

bool PopupWindow::Create() {
  if (!platform_.OpenWindow(PopupWidth, PopupHeight, program_)) return false;
  // Without a decoded icon the window still opens, only without an icon.
  if (!pictures_.icon.Empty()) platform_.SetIcon(pictures_.icon);
  return true;
}

void PopupWindow::OnCreated() {
  const std::string path = JoinExecutablePath(
      {program_.ExecutableDirectory(), program_.ExecutableFileName()}, platform_.PathSeparator());
  ReadAppendedTexts(platform_.OpenExecutable(path),
                    [this](AppendedText which, std::string_view text) {
                      face_.SetTextBeforeComposing(CaptionOf(which), text);
                    });
  // Composed only now, with the texts the window will show: laying out the design-time texts
  // would load glyphs of the font that may never be needed again.
  face_.Redraw(face_.Pixels().Bounds());
  SetOutlineFromPicture(platform_, pictures_.background, OutlineKeyColour);
  // Its top at the screen's height puts the window just below the visible screen, at the column
  // RiseTick expects.
  SetLeft(platform_.ScreenWidth() - PopupLeftOffset);
  SetTop(platform_.ScreenHeight());
  时钟1.SetPeriod(SlidePeriodMs);
  HoldTimeMs = InitialHoldTimeMs;
}

int PopupWindow::Left() {
  return platform_.WindowRect().x;
}

int PopupWindow::Top() {
  return platform_.WindowRect().y;
}

// Each setter reads the other edge back from the platform, so a move of that edge by the user is
// kept.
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
