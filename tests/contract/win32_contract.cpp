// The platform contract on the Windows backend, under Wine, on the system's own message queue.
// The pointer is the system's, moved and pressed through SendInput as a user's would be.

#include "platform/native_platform.h"
#include "platform/win32/win32_platform.h"
#include "tests/contract/platform_contract.h"

namespace prank::testing {
namespace {

// This thread's popup: other programs on the display may have popups of their own.
HWND Popup() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        wchar_t name[64] = {};
        GetClassNameW(window, name, 64);
        if (std::wstring(name) != L"PrankPopup") return TRUE;
        *reinterpret_cast<HWND*>(data) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

DWORD ButtonFlag(PointerButton button, bool down) {
  switch (button) {
    case PointerButton::Middle:
      return down ? MOUSEEVENTF_MIDDLEDOWN : MOUSEEVENTF_MIDDLEUP;
    case PointerButton::Right:
      return down ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_RIGHTUP;
    default:
      return down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
  }
}

ContractBackend Win32() {
  return {
      .name = "Win32",
      .make = CreateNativePlatform,
      .busy = [](Platform&, std::uint32_t ms) { Sleep(ms); },
      .input =
          [](Platform&, const std::vector<PointerStep>& steps) {
            for (const PointerStep& step : steps) {
              ASSERT_TRUE(SetCursorPos(step.at.x, step.at.y));
              if (step.button == PointerButton::NoButton) continue;
              INPUT press{};
              press.type = INPUT_MOUSE;
              press.mi.dwFlags = ButtonFlag(step.button, step.down);
              ASSERT_EQ(SendInput(1, &press, sizeof press), 1u);
            }
          },
      .post =
          [](Platform&) {
            const HWND popup = Popup();
            ASSERT_NE(popup, nullptr);
            ASSERT_TRUE(PostMessageW(popup, WM_CLOSE, 0, 0));
          },
  };
}

INSTANTIATE_TEST_SUITE_P(Win32, PlatformContract, ::testing::Values(Win32()));

}  // namespace
}  // namespace prank::testing
