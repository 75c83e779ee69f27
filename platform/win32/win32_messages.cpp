#include "platform/win32/win32_platform.h"

#include <windowsx.h>

#include <algorithm>

namespace prank {

namespace {

NativeMessage Record(const MSG& native) {
  return {.window = reinterpret_cast<std::uintptr_t>(native.hwnd),
          .id = native.message,
          .wParam = native.wParam,
          .lParam = native.lParam};
}

MSG FromRecord(const NativeMessage& record) {
  MSG native{};
  native.hwnd = reinterpret_cast<HWND>(record.window);
  native.message = record.id;
  native.wParam = record.wParam;
  native.lParam = record.lParam;
  return native;
}

struct PointerKind {
  MessageType type;
  PointerButton button;
};

std::optional<PointerKind> PointerKindOf(UINT id) {
  switch (id) {
    case WM_MOUSEMOVE:
      return PointerKind{MessageType::PointerMove, PointerButton::NoButton};
    case WM_LBUTTONDOWN:
      return PointerKind{MessageType::ButtonDown, PointerButton::Left};
    case WM_LBUTTONUP:
      return PointerKind{MessageType::ButtonUp, PointerButton::Left};
    case WM_MBUTTONDOWN:
      return PointerKind{MessageType::ButtonDown, PointerButton::Middle};
    case WM_MBUTTONUP:
      return PointerKind{MessageType::ButtonUp, PointerButton::Middle};
    case WM_RBUTTONDOWN:
      return PointerKind{MessageType::ButtonDown, PointerButton::Right};
    case WM_RBUTTONUP:
      return PointerKind{MessageType::ButtonUp, PointerButton::Right};
    default:
      return std::nullopt;
  }
}

// The message boxes are the program's only dialogs: windows of the system's dialog class.
bool IsMessageBox(HWND window) {
  return GetClassLongPtrW(window, GCW_ATOM) == reinterpret_cast<ULONG_PTR>(WC_DIALOG);
}

}  // namespace

std::optional<Message> Win32Platform::ProgramMessage(const MSG& native) const {
  Message message{.native = Record(native)};
  if (native.message == WM_QUIT) {
    message.type = MessageType::Quit;
    message.code = static_cast<int>(native.wParam);
    return message;
  }
  // The owner is closed along with the popup by whoever closes all of the program's windows.
  if (native.message == WM_CLOSE && native.hwnd &&
      (native.hwnd == window_ || native.hwnd == owner_)) {
    message.type = MessageType::CloseRequest;
    return message;
  }
  if (!window_ || native.hwnd != window_ || PartOfOwnMove(native)) return std::nullopt;
  if (native.message == WM_TIMER) {
    message.type = MessageType::Timer;
    message.timerId = static_cast<int>(native.wParam);
    return message;
  }
  if (const std::optional<PointerKind> kind = PointerKindOf(native.message)) {
    // Client coordinates, which for a window without a frame are window coordinates; signed, as
    // a captured pointer may be left of or above the window.
    message.type = kind->type;
    message.button = kind->button;
    message.point = {GET_X_LPARAM(native.lParam), GET_Y_LPARAM(native.lParam)};
    message.leftButtonDown = (native.wParam & MK_LBUTTON) != 0;
    return message;
  }
  // The pointer has left the window while the program holds it: a movement to where it went,
  // which the window would otherwise never see, as the system sends it nothing from there.
  if (native.message == WM_MOUSELEAVE && captureWanted_) {
    POINT at{};
    GetCursorPos(&at);
    ScreenToClient(window_, &at);
    message.type = MessageType::PointerMove;
    message.point = {at.x, at.y};
    message.leftButtonDown = GetKeyState(VK_LBUTTON) < 0;
    return message;
  }
  return std::nullopt;
}

void Win32Platform::DeliverNative(const MSG& native) {
  // A message box's keys (Enter, Esc, Tab) are the dialog manager's to translate: its own loop
  // gives them to it, but a wait that a handler runs inside that loop takes them first. So every
  // loop of ours gives an open box its turn, or the box would answer only the pointer and Space.
  if (native.hwnd) {
    const HWND root = GetAncestor(native.hwnd, GA_ROOT);
    if (root && IsMessageBox(root) && IsDialogMessageA(root, const_cast<MSG*>(&native))) return;
  }
  TranslateMessage(&native);
  DispatchMessageA(&native);
}

bool Win32Platform::DoTakeMessage(Message& out) {
  for (;;) {
    MSG native{};
    // 0 is the quit request; -1 would mean a bad window handle, which a null one is not.
    if (GetMessageA(&native, nullptr, 0, 0) <= 0) {
      out = Message{.type = MessageType::Quit, .code = static_cast<int>(native.wParam)};
      return false;
    }
    if (std::optional<Message> message = ProgramMessage(native)) {
      out = *message;
      return true;
    }
    DeliverNative(native);
  }
}

bool Win32Platform::DoPeekAtMessage(Message& out) {
  for (;;) {
    MSG native{};
    // Looking at the quit request this way leaves it queued.
    if (!PeekMessageA(&native, nullptr, 0, 0, PM_NOREMOVE)) return false;
    if (std::optional<Message> message = ProgramMessage(native)) {
      out = *message;
      return true;
    }
    // Nothing for the program: delivered here, and the next one looked at.
    if (PeekMessageA(&native, native.hwnd, native.message, native.message, PM_REMOVE)) {
      DeliverNative(native);
    }
  }
}

void Win32Platform::DoDeliverMessage(const Message& message) {
  // A message of a destroyed window finds no window procedure and is dropped by the system.
  if (message.type == MessageType::Quit || message.native.id == 0) return;
  DeliverNative(FromRecord(message.native));
}

void Win32Platform::DoPostQuitMessage(int code) {
  ::PostQuitMessage(code);
}

void Win32Platform::DoWaitMessage(std::uint32_t timeoutMs) {
  // MWMO_INPUTAVAILABLE: also wakes for input that an earlier look at the queue saw but left there.
  MsgWaitForMultipleObjectsEx(0, nullptr, std::min<DWORD>(timeoutMs, INFINITE - 1), QS_ALLINPUT,
                              MWMO_INPUTAVAILABLE);
}

void Win32Platform::DoSetTimer(int id, std::uint32_t periodMs) {
  // Arming a timer of the same id again replaces it, phase included.
  if (window_) ::SetTimer(window_, static_cast<UINT_PTR>(id), periodMs, nullptr);
}

void Win32Platform::DoKillTimer(int id) {
  if (window_) ::KillTimer(window_, static_cast<UINT_PTR>(id));
}

std::uint32_t Win32Platform::DoTickCount() {
  return GetTickCount();
}

}  // namespace prank
