#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

namespace prank {

enum class SeekOrigin { Begin, End };

// A read-only handle on an existing file, the way the text reader needs it.
//
// Opening never creates a file, never waits, and shares the file with every other reader and
// writer, so a copy that is running, being copied or being stamped can still be read. Only a
// regular file opens: not a folder, and on Linux not a FIFO or a device. Positions are 64-bit byte
// counts from the start of the file. Every operation on a handle that failed to open does nothing:
// Seek refuses, Read reports an error. The file is closed when the handle goes or on Close.
//
// Not thread-safe; one handle belongs to one caller.
class ReadOnlyFile {
 public:
  ReadOnlyFile() = default;
  explicit ReadOnlyFile(const std::string& path);
  ~ReadOnlyFile() { Close(); }
  ReadOnlyFile(ReadOnlyFile&& other) noexcept : handle_(std::exchange(other.handle_, kNoHandle)) {}
  ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept {
    if (this != &other) {
      Close();
      handle_ = std::exchange(other.handle_, kNoHandle);
    }
    return *this;
  }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

  bool IsOpen() const { return handle_ != kNoHandle; }

  // Moves the position to `distance` bytes from `origin`. A target before the start of the file is
  // refused and leaves the position where it was; a target at or past the end is accepted.
  // Returns false when refused.
  bool Seek(std::int64_t distance, SeekOrigin origin);

  // The current position, or nullopt when it cannot be told.
  std::optional<std::int64_t> Position() const;

  // Reads up to `buffer.size()` bytes at the position and moves it past them. Fewer bytes come
  // back only at the end of the file; 0 at or past the end. nullopt when the system reports an
  // error and no byte could be read.
  std::optional<std::size_t> Read(std::span<char> buffer);

  void Close();

 private:
  // Wide enough for a POSIX descriptor and for a Windows handle alike.
  static constexpr std::intptr_t kNoHandle = -1;
  std::intptr_t handle_ = kNoHandle;
};

// The running executable, opened for reading; `path` is where the system says it lives. Linux opens
// the file itself through /proc/self/exe, which needs no path: the kernel can neither name nor open
// a path of 4,096 bytes or more, yet a copy may well lie deeper than that. Where that fails (no
// /proc) and on Windows, `path` is opened.
ReadOnlyFile OpenRunningExecutable(const std::string& path);

}  // namespace prank
