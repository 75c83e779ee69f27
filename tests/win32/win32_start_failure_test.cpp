// A failed start as the user of a program with windows sees it on Windows.

#include <string>

#include "platform/start_failure.h"
#include "tests/win32/win32_fixture.h"

namespace prank {
namespace {

TEST(Win32StartFailure, IsShownInAMessageBoxThatNamesWhatFailed) {
  const testing::ShownBox shown =
      testing::BoxShownBy([] { ReportStartFailure("the window classes could not be registered"); });
  ASSERT_TRUE(shown.found) << "the report returned without a box";
  EXPECT_EQ(shown.caption, L"prank-popup");
  EXPECT_NE(shown.text.find(L"could not start"), std::wstring::npos)
      << std::string(shown.text.begin(), shown.text.end());
  EXPECT_NE(shown.text.find(L"the window classes could not be registered"), std::wstring::npos);
}

}  // namespace
}  // namespace prank
