#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <utility>

#include "platform/file.h"

namespace prank {

static_assert(sizeof(off_t) >= sizeof(std::int64_t), "64-bit file positions are needed");

namespace {

int Descriptor(std::intptr_t handle) {
  return static_cast<int>(handle);
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::string& path) {
  // Opened without waiting: opening a FIFO for reading would otherwise block until some writer
  // comes, for ever if none does. For a regular file the flag changes nothing.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return;
  // Only a regular file is a file to read from: a folder opens for reading here but not on
  // Windows, and a FIFO or a device would give bytes that no executable holds, or block.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return;
  }
  handle_ = fd;
}

bool ReadOnlyFile::Seek(std::int64_t distance, SeekOrigin origin) {
  if (!IsOpen()) return false;
  // lseek already refuses a negative target with the position unchanged and accepts one past the
  // end, which is the behaviour the reader relies on.
  const int whence = origin == SeekOrigin::Begin ? SEEK_SET : SEEK_END;
  return ::lseek(Descriptor(handle_), static_cast<off_t>(distance), whence) >= 0;
}

std::optional<std::int64_t> ReadOnlyFile::Position() const {
  if (!IsOpen()) return std::nullopt;
  const off_t position = ::lseek(Descriptor(handle_), 0, SEEK_CUR);
  if (position < 0) return std::nullopt;
  return static_cast<std::int64_t>(position);
}

std::optional<std::size_t> ReadOnlyFile::Read(std::span<char> buffer) {
  if (!IsOpen()) return std::nullopt;
  // read() may stop short of the end (a signal, a pipe-like file); keep going so that a short
  // count always means the end of the file.
  std::size_t done = 0;
  while (done < buffer.size()) {
    const std::size_t want =
        std::min<std::size_t>(buffer.size() - done, std::numeric_limits<ssize_t>::max());
    const ssize_t got = ::read(Descriptor(handle_), buffer.data() + done, want);
    if (got < 0) {
      if (errno == EINTR) continue;
      if (done == 0) return std::nullopt;
      break;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

void ReadOnlyFile::Close() {
  if (!IsOpen()) return;
  ::close(Descriptor(std::exchange(handle_, kNoHandle)));
}

ReadOnlyFile OpenRunningExecutable(const std::string& path) {
#ifdef __linux__
  ReadOnlyFile self("/proc/self/exe");
  if (self.IsOpen()) return self;
#endif
  return ReadOnlyFile(path);
}

}  // namespace prank
