#include "platform/win32/win32_platform.h"

#include <windowsx.h>

namespace prank {

// The system calls one plain function for every window of a class; the object each window
// belongs to rides along in the window's user data, from its first message to its last.
LRESULT CALLBACK Win32Platform::WindowProcedure(HWND window, UINT id, WPARAM wParam,
                                                LPARAM lParam) {
  if (id == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<Win32Platform*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (id == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  return self ? self->HandleWindowMessage(window, id, wParam, lParam)
              : DefWindowProcW(window, id, wParam, lParam);
}

LRESULT Win32Platform::HandleWindowMessage(HWND window, UINT id, WPARAM wParam, LPARAM lParam) {
  MSG native{};
  native.hwnd = window;
  native.message = id;
  native.wParam = wParam;
  native.lParam = lParam;
  // Ticks, pointer input and close requests are the program's; a close request in particular
  // never reaches the default handling, which would destroy the window behind the program's back.
  if (const std::optional<Message> message = ProgramMessage(native)) {
    // A press on the button the program holds the pointer for must keep the pointer wherever it
    // is dragged: only now, with the button down, can the window really hold it.
    if (id == WM_LBUTTONDOWN && captureWanted_) ::SetCapture(window_);
    if (handler_) handler_->HandleMessage(*message);
    return 0;
  }
  if (PartOfOwnMove(native)) {
    FollowOwnMove({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    if (id == WM_LBUTTONUP) EndOwnMove();
    return 0;
  }
  switch (id) {
    case WM_QUERYENDSESSION:
      return TRUE;  // a log-off or shut-down may always go ahead
    case WM_NCDESTROY:
      if (window == window_) window_ = nullptr;
      if (window == owner_) owner_ = nullptr;
      break;
    case WM_PAINT:
      if (window != window_) break;
      Paint();
      return 0;
    case WM_ERASEBKGND:
      // The face covers the whole window; erasing first would only flicker.
      if (window == window_) return 1;
      break;
    case WM_CAPTURECHANGED:
      // Another window took the pointer (a message box, say): the drag is over where it stands.
      if (window == window_) moving_ = false;
      break;
    case WM_SETCURSOR:
      if (window == window_ && SetCursorFor(lParam)) return TRUE;
      break;
    default:
      break;
  }
  return DefWindowProcW(window, id, wParam, lParam);
}

bool Win32Platform::SetCursorFor(LPARAM hitTest) {
  if (LOWORD(hitTest) != HTCLIENT) return false;
  ::SetCursor(cursor_ == PointerShape::Hand ? handCursor_ : arrowCursor_);
  return true;
}

void Win32Platform::Paint() {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window_, &paint);
  if (dc && face_) {
    const Rect dirty{paint.rcPaint.left, paint.rcPaint.top,
                     paint.rcPaint.right - paint.rcPaint.left,
                     paint.rcPaint.bottom - paint.rcPaint.top};
    const Rect part = dirty.Intersect(face_->Bounds());
    if (!part.Empty()) face_->Paint(dc, part);
  }
  EndPaint(window_, &paint);
}

}  // namespace prank
