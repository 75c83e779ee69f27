#include <windows.h>

#include <algorithm>
#include <utility>

#include "platform/file.h"
#include "platform/wide_text.h"

namespace prank {

namespace {

HANDLE Handle(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

// ReadFile counts in DWORD; a larger buffer is filled in pieces.
constexpr std::size_t kMaxRead = std::size_t{1} << 30;

// The UTF-8 path as the system takes it. Windows refuses a path of MAX_PATH characters or more
// unless it is written in its extended form, which must be absolute and normalised: a copy in a
// deep folder must still find its texts.
std::wstring SystemPath(const std::string& utf8) {
  std::wstring path = WideFromUtf8(utf8);
  if (path.size() < MAX_PATH || path.starts_with(L"\\\\?\\")) return path;
  const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (size == 0) return path;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return path;
  full.resize(length);
  if (full.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

}  // namespace

static_assert(sizeof(std::intptr_t) >= sizeof(HANDLE));

ReadOnlyFile::ReadOnlyFile(const std::string& path) {
  // The path is UTF-8 whatever the system's code page, so every file name can be reached. A folder
  // does not open without FILE_FLAG_BACKUP_SEMANTICS, which is what we want. Every kind of sharing,
  // deletion included: a running copy may be renamed, replaced or removed while it reads.
  const HANDLE file = CreateFileW(SystemPath(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  handle_ = reinterpret_cast<std::intptr_t>(file);
}

bool ReadOnlyFile::Seek(std::int64_t distance, SeekOrigin origin) {
  if (!IsOpen()) return false;
  // SetFilePointerEx refuses a target before the start and leaves the position where it was, and
  // accepts one past the end: what the reader relies on.
  LARGE_INTEGER move;
  move.QuadPart = distance;
  return SetFilePointerEx(Handle(handle_), move, nullptr,
                          origin == SeekOrigin::Begin ? FILE_BEGIN : FILE_END) != FALSE;
}

std::optional<std::int64_t> ReadOnlyFile::Position() const {
  if (!IsOpen()) return std::nullopt;
  LARGE_INTEGER none{};
  LARGE_INTEGER position{};
  if (!SetFilePointerEx(Handle(handle_), none, &position, FILE_CURRENT)) return std::nullopt;
  return position.QuadPart;
}

std::optional<std::size_t> ReadOnlyFile::Read(std::span<char> buffer) {
  if (!IsOpen()) return std::nullopt;
  std::size_t done = 0;
  while (done < buffer.size()) {
    const auto want = static_cast<DWORD>(std::min(buffer.size() - done, kMaxRead));
    DWORD got = 0;
    if (!ReadFile(Handle(handle_), buffer.data() + done, want, &got, nullptr)) {
      if (done == 0) return std::nullopt;
      break;
    }
    if (got == 0) break;
    done += got;
  }
  return done;
}

void ReadOnlyFile::Close() {
  if (!IsOpen()) return;
  CloseHandle(Handle(std::exchange(handle_, kNoHandle)));
}

ReadOnlyFile OpenRunningExecutable(const std::string& path) {
  // The path comes whole from GetModuleFileNameW and opens in its extended form however long.
  return ReadOnlyFile(path);
}

}  // namespace prank
