// The reader's handle on a file, as other programs on Windows meet it.

#include <gtest/gtest.h>

#include <string>

#include "platform/file.h"
#include "platform/win32/win32_platform.h"

namespace prank {
namespace {

// A file of its own in the system's folder for temporary files, removed at the end.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& contents) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    wchar_t name[MAX_PATH];
    GetTempFileNameW(folder, L"prk", 0, name);
    path_ = name;
    const HANDLE file =
        CreateFileW(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr);
    CloseHandle(file);
  }
  ~TemporaryFile() {
    DeleteFileW(path_.c_str());
    DeleteFileW(Renamed().c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  const std::wstring& Path() const { return path_; }
  std::wstring Renamed() const { return path_ + L".renamed"; }
  std::string Utf8Path() const {
    std::string utf8(path_.size() * 3, '\0');
    utf8.resize(static_cast<std::size_t>(
        WideCharToMultiByte(CP_UTF8, 0, path_.c_str(), static_cast<int>(path_.size()), utf8.data(),
                            static_cast<int>(utf8.size()), nullptr, nullptr)));
    return utf8;
  }

 private:
  std::wstring path_;
};

TEST(Win32ReadOnlyFile, AFileBeingReadCanStillBeRenamedAndDeleted) {
  // As when a user replaces or removes a running copy, or a stamping renames its new copy over
  // it: the reader shares deletion as well as reading and writing.
  const TemporaryFile file("MZ and the rest");
  ReadOnlyFile reader(file.Utf8Path());
  ASSERT_TRUE(reader.IsOpen());
  EXPECT_TRUE(MoveFileExW(file.Path().c_str(), file.Renamed().c_str(), 0))
      << "renaming failed with error " << GetLastError();
  std::string head(2, '\0');
  EXPECT_EQ(reader.Read(head), 2u);
  EXPECT_EQ(head, "MZ");
  EXPECT_TRUE(DeleteFileW(file.Renamed().c_str()))
      << "deleting failed with error " << GetLastError();
}

}  // namespace
}  // namespace prank
