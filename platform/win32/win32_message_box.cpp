#include "platform/win32/win32_platform.h"

#include "platform/wide_text.h"

namespace prank {

void Win32Platform::DoShowMessageBox(std::string_view gbkText, std::string_view gbkCaption) {
  // The box must get the pointer; the popup sees none until the box is gone.
  ReleaseCapture();
  const std::wstring text = WideFromGbk(gbkText);
  const std::wstring caption = WideFromGbk(gbkCaption);
  // No owner, task-modal: every window of the program is disabled while the box is open, and the
  // box's own loop keeps dispatching the rest of the queue, timer ticks included. A quit request
  // ends the box and is queued again for the loops below it.
  MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_TASKMODAL);
}

}  // namespace prank
