/*
 * Wraps the file, console and command-line calls whose behaviour differs on Windows, with a Win32
 * branch and a branch built on the C and filesystem libraries. On Windows, CreateNewFile turns
 * Win32 error codes into errno through ErrnoOf, while RenameOver turns them into reasons a user
 * can read. WriteUtf8 sends text to a real console as UTF-16 and writes raw bytes everywhere else.
 * None of these functions keeps state between calls.
 */
#include "tools/stamp/system_files.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// CommandLineToArgvW; it needs windows.h first.
#include <shellapi.h>

#include <cerrno>

#include "platform/wide_text.h"
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

namespace prank {

#ifdef _WIN32

namespace {

// Sorts a few Win32 codes into errno classes, and any other code becomes EIO; only the EEXIST case
// carries a meaning the header promises.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return EACCES;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return ENOENT;
    case ERROR_DISK_FULL:
      return ENOSPC;
    default:
      return EIO;
  }
}

}  // namespace

std::FILE* CreateNewFile(const std::filesystem::path& path) {
  // The C library's "x" mode is C11's, which the system's msvcrt.dll is not documented to take;
  // CREATE_NEW is the system's own exclusive creation.
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    // Setting errno lets callers test for EEXIST just as they would after fopen with "x".
    errno = ErrnoOf(GetLastError());
    return nullptr;
  }
  // If this succeeds, the descriptor owns the handle; if it fails, the handle is still ours and
  // must be closed here.
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
  if (descriptor == -1) {
    CloseHandle(file);
    errno = EMFILE;
    return nullptr;
  }
  std::FILE* stream = _fdopen(descriptor, "wb");
  // Closing the descriptor also closes the handle it owns, so nothing leaks when _fdopen fails.
  if (!stream) _close(descriptor);
  return stream;
}

void WriteUtf8(std::FILE* stream, std::string_view utf8) {
  // GetConsoleMode succeeds only on a console handle, so files and pipes fall through to fwrite.
  const auto console = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
  DWORD mode = 0;
  if (console != INVALID_HANDLE_VALUE && GetConsoleMode(console, &mode)) {
    std::fflush(stream);  // what went before through the C library comes first
    const std::wstring wide = WideFromUtf8(utf8);
    // WriteConsoleW takes a bounded count: long texts go in pieces.
    constexpr std::size_t kPiece = 16384;
    for (std::size_t done = 0; done < wide.size();) {
      const std::size_t piece = std::min(kPiece, wide.size() - done);
      DWORD written = 0;
      if (!WriteConsoleW(console, wide.data() + done, static_cast<DWORD>(piece), &written,
                         nullptr) ||
          written == 0) {
        // Stopping on a failed or zero-count write drops the rest of the text rather than looping
        // forever.
        return;
      }
      // The loop advances by what was written, so a short write resumes where it stopped; for
      // example, 40000 characters go as 16384, 16384 and 7232.
      done += written;
    }
    return;
  }
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

ConsoleOwner ThisProcessConsole() {
  DWORD processes[2];
  // The call returns the total count even when it exceeds the buffer: 2 or more gives Shared, and
  // 1 (only this process) or 0 (no console, a failure) gives Own.
  return GetConsoleProcessList(processes, 2) >= 2 ? ConsoleOwner::Shared : ConsoleOwner::Own;
}

std::optional<std::string> RenameOver(const std::filesystem::path& from,
                                      const std::filesystem::path& to) {
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return std::nullopt;
  const DWORD error = GetLastError();
  switch (error) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return "is being used by another program: close it and save again";
    // Access can be denied for several reasons, which are told apart by the target's attributes
    // and by a probe.
    case ERROR_ACCESS_DENIED: {
      const DWORD attributes = GetFileAttributesW(to.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        return "is read-only: save the copy under another name";
      }
      // Windows refuses a file open elsewhere this way too. Opened for deletion by itself, such a
      // file is refused for sharing; one that opens so, yet was not replaced, is a program that
      // is running.
      const HANDLE probe =
          CreateFileW(to.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
      // The error is read before CloseHandle, which could overwrite it.
      const DWORD why = GetLastError();
      if (probe != INVALID_HANDLE_VALUE) CloseHandle(probe);
      if (probe != INVALID_HANDLE_VALUE || why == ERROR_SHARING_VIOLATION) {
        return "is being used by another program: close it and save again";
      }
      // The probe failed for a reason other than sharing, so the target is taken as one the user
      // may not replace.
      return "you may not replace it: choose another folder";
    }
    default: {
      wchar_t* text = nullptr;
      // With ALLOCATE_BUFFER the system stores a pointer to its own buffer in text, which is why
      // &text is cast; LocalFree releases it.
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                         FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
      // If FormatMessageW fails, text stays null and the message falls back to "error " followed
      // by the code.
      std::string message = text ? Utf8FromWide(text) : "error " + std::to_string(error);
      if (text) LocalFree(text);
      // Trimming makes "Some text.\r\n" into "Some text" so it reads well after the prefix.
      while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                  message.back() == '.' || message.back() == ' ')) {
        message.pop_back();
      }
      return "cannot be replaced: " + message;
    }
  }
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  // As a fallback the narrow argv is used; std::min skips argv[0] only when it exists, so argc 0
  // gives an empty list.
  if (!wide) return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
  std::vector<std::string> arguments;
  // Starting at 1 drops the program's own name.
  for (int i = 1; i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
  LocalFree(wide);
  return arguments;
}

std::optional<std::filesystem::path> OwnExecutable() {
  // The path may be longer than MAX_PATH: the buffer grows until it holds it.
  for (DWORD size = MAX_PATH; size <= 32768 * 2; size *= 2) {
    std::wstring path(size, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), size);
    if (length == 0) return std::nullopt;
    // A length equal to size means the name was truncated, so the buffer grows and the call is
    // repeated.
    if (length < size) {
      path.resize(length);
      return std::filesystem::path(path);
    }
  }
  return std::nullopt;
}

#else

// The "x" flag makes fopen fail with EEXIST when the name is taken.
std::FILE* CreateNewFile(const std::filesystem::path& path) {
  // "x": created here or not at all.
  return std::fopen(path.c_str(), "wbx");
}

void WriteUtf8(std::FILE* stream, std::string_view utf8) {
  std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

ConsoleOwner ThisProcessConsole() {
  // Always Shared here, so WindowStartFor never opens the window on these systems.
  return ConsoleOwner::Shared;
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

std::optional<std::string> RenameOver(const std::filesystem::path& from,
                                      const std::filesystem::path& to) {
  // On POSIX, rename replaces an existing target in one step.
  if (std::rename(from.c_str(), to.c_str()) == 0) return std::nullopt;
  return std::string("cannot replace it: ") + std::strerror(errno);
}

std::optional<std::filesystem::path> OwnExecutable() {
  std::error_code error;
  // Where /proc/self/exe is missing, error is set and the result is nullopt.
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  return path;
}

#endif

}  // namespace prank
