#include "platform/x11/x11_platform.h"

#include <algorithm>

#include "platform/modal_loop.h"
#include "platform/x11/x11_message_box.h"

namespace prank {

void X11Platform::DoShowMessageBox(std::string_view gbkText, std::string_view gbkCaption) {
  // The box must get the pointer: a capture or a move of the popup would keep it from the box, and
  // the popup sees no pointer input until the box is gone.
  LetGoOfPointer();
  if (focus_) focus_->BoxOpened();

  X11MessageBox box(display_, atoms_, ScreenRect(), Text(), scale_, gbkText, gbkCaption);
  openBoxes_.push_back(&box);
  XFlush(display_);
  RunModalLoop(
      queue_, [this](const Message& m) { DeliverMessage(m); }, [&box] { return box.Dismissed(); });
  std::erase(openBoxes_, &box);
  // Ended by a quit request rather than by the user.
  if (!box.Dismissed() && focus_) focus_->BoxDismissed();
}

}  // namespace prank
