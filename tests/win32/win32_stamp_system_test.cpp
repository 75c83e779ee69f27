// prank-stamp's files and console on Windows: the exclusive creation of its temporary copy, its
// replacing of a file in use, and its output to a console.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/stamp/system_files.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace prank {
namespace {

namespace fs = std::filesystem;

TEST(Win32StampFiles, ANewFileIsCreatedOnlyWhereNoneIsAndNothingIsOverwritten) {
  const fs::path folder = fs::temp_directory_path() / L"prank-stamp-新建";
  fs::create_directories(folder);
  const fs::path path = folder / L"副本.tmp";
  fs::remove(path);

  std::FILE* made = CreateNewFile(path);
  ASSERT_NE(made, nullptr) << "errno " << errno;
  EXPECT_EQ(std::fwrite("new", 1, 3, made), 3u);
  EXPECT_EQ(std::fclose(made), 0);
  EXPECT_EQ(fs::file_size(path), 3u);

  errno = 0;
  EXPECT_EQ(CreateNewFile(path), nullptr);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_EQ(fs::file_size(path), 3u) << "the existing file was touched";

  errno = 0;
  EXPECT_EQ(CreateNewFile(folder / L"no such folder" / L"x.tmp"), nullptr);
  EXPECT_NE(errno, EEXIST);
  fs::remove_all(folder);
}

TEST(Win32StampConsole, ChineseTextReachesAConsoleAsItsCharactersAndAFileAsUtf8) {
  // A console of this test's own, whatever the test was started with.
  FreeConsole();
  ASSERT_TRUE(AllocConsole()) << GetLastError();
  const HANDLE screen =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(screen, INVALID_HANDLE_VALUE);
  CONSOLE_SCREEN_BUFFER_INFO before{};
  ASSERT_TRUE(GetConsoleScreenBufferInfo(screen, &before));
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(screen), _O_WRONLY);
  ASSERT_NE(descriptor, -1);
  std::FILE* console = _fdopen(descriptor, "w");
  ASSERT_NE(console, nullptr);

  WriteUtf8(console, "title: 系统消息\n");
  std::fflush(console);
  wchar_t shown[16] = {};
  DWORD read = 0;
  ASSERT_TRUE(ReadConsoleOutputCharacterW(screen, shown, 11, before.dwCursorPosition, &read));
  // A character of this console takes one cell or two, as the console's font has it.
  std::wstring line(shown, read);
  line.erase(std::remove(line.begin(), line.end(), L' '), line.end());
  EXPECT_EQ(line.substr(0, 10), L"title:系统消息") << "the console shows mojibake";
  std::fclose(console);
  FreeConsole();

  const fs::path path = fs::temp_directory_path() / L"prank-stamp-output.txt";
  std::FILE* file = _wfopen(path.c_str(), L"wb");
  ASSERT_NE(file, nullptr);
  WriteUtf8(file, "title: 系统消息\n");
  std::fclose(file);
  std::FILE* back = _wfopen(path.c_str(), L"rb");
  ASSERT_NE(back, nullptr);
  char bytes[64] = {};
  const std::size_t got = std::fread(bytes, 1, sizeof bytes, back);
  std::fclose(back);
  fs::remove(path);
  EXPECT_EQ(std::string(bytes, got), "title: 系统消息\n");
}

// A copy saved over a file another program holds open is refused in Windows' words, saying what
// to do, and both files stay as they were.
TEST(Win32StampFiles, AFileInUseIsNotReplacedAndTheUserIsToldWhatToDo) {
  const fs::path folder = fs::temp_directory_path() / L"prank-stamp-占用";
  fs::create_directories(folder);
  const fs::path target = folder / L"副本.exe";
  const fs::path copy = folder / L".副本.exe.tmp";
  for (const auto& [path, text] : {std::pair{target, "old"}, std::pair{copy, "new"}}) {
    std::FILE* file = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(file, nullptr);
    std::fputs(text, file);
    std::fclose(file);
  }
  // Open as a running program or an editor holds it: others may read it, not replace it.
  const HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const std::optional<std::string> refused = RenameOver(copy, target);
  CloseHandle(held);
  ASSERT_TRUE(refused.has_value());
  EXPECT_EQ(*refused, "is being used by another program: close it and save again");
  EXPECT_EQ(fs::file_size(target), 3u);
  EXPECT_TRUE(fs::exists(copy));

  EXPECT_EQ(RenameOver(copy, target), std::nullopt) << "once it is closed, it is replaced";
  EXPECT_FALSE(fs::exists(copy));
  fs::remove_all(folder);
}

}  // namespace
}  // namespace prank
