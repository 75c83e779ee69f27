#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/win32_platform.h"

namespace prank::testing {

// Keeps every message the window handler is given, and runs a test's reaction to it.
class RecordingHandler final : public WindowHandler {
 public:
  void HandleMessage(const Message& message) override {
    seen.push_back(message);
    if (onMessage) onMessage(message);
  }
  int Count(MessageType type) const {
    int n = 0;
    for (const Message& m : seen) n += m.type == type;
    return n;
  }

  std::vector<Message> seen;
  std::function<void(const Message&)> onMessage;
};

// The open box of this thread: a visible window of the dialog class.
inline HWND OpenBox() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        if (!IsWindowVisible(window) ||
            GetClassLongPtrW(window, GCW_ATOM) != reinterpret_cast<ULONG_PTR>(WC_DIALOG)) {
          return TRUE;
        }
        *reinterpret_cast<HWND*>(data) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// What a message box that `show` opens on this thread says, read once it is open, and then
// dismissed with OK so that `show` can return.
struct ShownBox {
  bool found = false;
  std::wstring caption;
  std::wstring text;
};
inline ShownBox BoxShownBy(const std::function<void()>& show) {
  static ShownBox shown;
  shown = {};
  const UINT_PTR reader = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR timer, DWORD) {
    const HWND box = OpenBox();
    if (!box) return;
    KillTimer(nullptr, timer);
    shown.found = true;
    wchar_t text[1024] = {};
    GetWindowTextW(box, text, 1024);
    shown.caption = text;
    // The message box's text is the static control of id 0xFFFF.
    GetDlgItemTextW(box, 0xFFFF, text, 1024);
    shown.text = text;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  show();
  KillTimer(nullptr, reader);
  return shown;
}

// The Windows backend with its popup created (hidden), on the test's own thread and queue.
class Win32Test : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    platform_ = Win32Platform::Start(error);
    ASSERT_TRUE(platform_) << error;
    ASSERT_TRUE(platform_->OpenWindow(254, 173, handler_));
    popup_ = ThreadWindow(L"PrankPopup");
    owner_ = ThreadWindow(L"PrankPopupOwner");
    ASSERT_TRUE(popup_ && owner_);
  }
  void TearDown() override {
    platform_.reset();
    // Nothing a test left queued, the quit request included, reaches the next one.
    MSG left;
    while (PeekMessageW(&left, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  // This thread's top-level window of `windowClass`: other programs may have popups of their own.
  static HWND ThreadWindow(const wchar_t* windowClass) {
    struct Search {
      const wchar_t* windowClass;
      HWND found;
    } search{windowClass, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
          auto* s = reinterpret_cast<Search*>(data);
          wchar_t name[64] = {};
          GetClassNameW(window, name, 64);
          if (std::wstring(name) != s->windowClass) return TRUE;
          s->found = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
  }

  RecordingHandler handler_;
  std::unique_ptr<Win32Platform> platform_;
  HWND popup_ = nullptr;
  HWND owner_ = nullptr;
};

}  // namespace prank::testing
