// A failed start as the user of a program with windows sees it on Windows.

#include <string>

#include "platform/start_failure.h"
#include "tests/win32/win32_fixture.h"

namespace prank {
namespace {

// What the box showed, read by the timer that then dismisses it.
struct Shown {
  std::wstring caption;
  std::wstring text;
  bool boxFound = false;
};
Shown shown;

void CALLBACK ReadAndDismissBox(HWND, UINT, UINT_PTR timer, DWORD) {
  const HWND box = testing::OpenBox();
  if (!box) return;
  KillTimer(nullptr, timer);
  shown.boxFound = true;
  wchar_t text[512] = {};
  GetWindowTextW(box, text, 512);
  shown.caption = text;
  // The message box's text is the static control of id 0xFFFF.
  GetDlgItemTextW(box, 0xFFFF, text, 512);
  shown.text = text;
  PostMessageW(box, WM_COMMAND, IDOK, 0);
}

TEST(Win32StartFailure, IsShownInAMessageBoxThatNamesWhatFailed) {
  shown = {};
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, ReadAndDismissBox);
  ReportStartFailure("the window classes could not be registered");
  KillTimer(nullptr, timer);
  ASSERT_TRUE(shown.boxFound) << "the report returned without a box";
  EXPECT_EQ(shown.caption, L"prank-popup");
  EXPECT_NE(shown.text.find(L"could not start"), std::wstring::npos)
      << std::string(shown.text.begin(), shown.text.end());
  EXPECT_NE(shown.text.find(L"the window classes could not be registered"), std::wstring::npos);
}

}  // namespace
}  // namespace prank
