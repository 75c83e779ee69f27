#include "tools/stamp/stamp_copy.h"

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/file.h"
#include "tools/stamp/removed_on_signal.h"
#include "tools/stamp/system_files.h"
#include "tools/stamp/utf8_path.h"

namespace prank {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kCopyChunk = 1 << 16;

std::string Named(const fs::path& path) {
  return Utf8FromPath(path);
}

std::string LastSystemError() {
  return std::strerror(errno);
}

// Makes what has been written to `file` durable, so that a power loss after the rename cannot
// leave an empty or partial copy in place of the old one.
bool FlushToDisk(std::FILE* file) {
  if (std::fflush(file) != 0) return false;
#ifdef _WIN32
  return _commit(_fileno(file)) == 0;
#else
  return ::fsync(::fileno(file)) == 0;
#endif
}

// Makes a rename into `folder` durable. Best effort: by then the copy is in place, and some file
// systems cannot sync a folder at all.
void FlushFolderToDisk([[maybe_unused]] const fs::path& folder) {
#ifndef _WIN32
  // NTFS journals the rename itself; only POSIX file systems want the folder synced.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
#endif
}

// The copy being written, beside its target. Removed when it goes unless it has been renamed into
// place, and when the process is interrupted meanwhile.
class TemporaryFile {
 public:
  explicit TemporaryFile(const fs::path& target) {
    std::random_device random;
    for (int attempt = 0; attempt < 16 && !file_; ++attempt) {
      char suffix[32];
      std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
      path_ = target;
      // Appended piece by piece: GCC 12 at -O3 misreads "." + name + suffix as overlapping copies.
      std::string name = ".";
      name += Named(target.filename());
      name += suffix;
      path_.replace_filename(PathFromUtf8(name));
      // Created here or not at all, so that another file of that name is never overwritten.
      // Armed only once created, so that a file of that name made by someone else is never
      // removed, and with no signal between the two, so that no copy is ever left behind.
      const RemovedOnSignal::Held held;
      file_ = CreateNewFile(path_);
      if (file_) removal_.emplace(path_);
      if (!file_ && errno != EEXIST) break;
    }
    if (!file_) {
      throw StampFailed(Named(target) + ": cannot create a temporary file beside it (" +
                        Named(path_) + "): " + LastSystemError());
    }
  }
  ~TemporaryFile() {
    if (file_) std::fclose(file_);
    if (!committed_) {
      std::error_code ignored;
      fs::remove(path_, ignored);
    }
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  void Write(std::span<const char> bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
      throw StampFailed(Named(path_) + ": cannot write it: " + LastSystemError());
    }
  }

  // Renames the file into place as `target`, first given `permissions` when there are any.
  void CommitAs(const fs::path& target, std::optional<fs::perms> permissions) {
    const bool flushed = FlushToDisk(file_);
    const bool closed = std::fclose(std::exchange(file_, nullptr)) == 0;
    if (!flushed || !closed) {
      throw StampFailed(Named(path_) + ": cannot write it: " + LastSystemError());
    }
    std::error_code error;
    if (permissions) fs::permissions(path_, *permissions, error);
    if (error) {
      throw StampFailed(Named(path_) + ": cannot set the permissions: " + error.message());
    }
    {
      // A signal now ends the process either before the rename, the copy removed and the old
      // file in place, or after it, with the whole copy in place.
      const RemovedOnSignal::Held held;
      fs::rename(path_, target, error);
      if (error) throw StampFailed(Named(target) + ": cannot replace it: " + error.message());
      committed_ = true;
      removal_->Disarm();
    }
    FlushFolderToDisk(target.parent_path());
  }

 private:
  fs::path path_;
  std::FILE* file_ = nullptr;
  bool committed_ = false;
  std::optional<RemovedOnSignal> removal_;
};

std::int64_t FileSize(ReadOnlyFile& file, const fs::path& path) {
  const std::optional<std::int64_t> size =
      file.Seek(0, SeekOrigin::End) ? file.Position() : std::nullopt;
  if (!size) throw StampFailed(Named(path) + ": cannot tell its size");
  return *size;
}

// Exactly `size` bytes from the position, or StampFailed.
void ReadExactly(ReadOnlyFile& file, const fs::path& path, std::span<char> buffer) {
  if (file.Read(buffer) != buffer.size()) {
    throw StampFailed(Named(path) + ": cannot read it, or it changed while being read");
  }
}

// Where the block that an earlier stamping left starts, or nullopt when the file ends with none.
// Stops reading as soon as the bytes can no longer be a block, so a file whose last four bytes
// merely happen to point into it is rarely read far.
std::optional<std::int64_t> ExistingBlockStart(ReadOnlyFile& file, const fs::path& path,
                                               std::int64_t size) {
  if (size < 7) return std::nullopt;
  std::array<char, 4> lastFour;
  file.Seek(-4, SeekOrigin::End);
  ReadExactly(file, path, lastFour);
  const std::optional<std::int64_t> start = CandidateBlockStart(size, lastFour);
  if (!start || !file.Seek(*start, SeekOrigin::Begin)) return std::nullopt;
  ThreeTextsCheck check;
  std::vector<char> chunk(kCopyChunk);
  for (std::int64_t left = size - 4 - *start; left > 0;) {
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(left, kCopyChunk));
    const std::span<char> piece = std::span(chunk).first(want);
    ReadExactly(file, path, piece);
    if (!check.Feed(piece)) return std::nullopt;
    left -= static_cast<std::int64_t>(want);
  }
  return check.Complete() ? start : std::nullopt;
}

void CopyImage(ReadOnlyFile& file, const fs::path& path, std::int64_t imageSize,
               TemporaryFile& copy) {
  if (!file.Seek(0, SeekOrigin::Begin)) throw StampFailed(Named(path) + ": cannot read it");
  std::vector<char> chunk(kCopyChunk);
  for (std::int64_t left = imageSize; left > 0;) {
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(left, kCopyChunk));
    const std::span<char> piece = std::span(chunk).first(want);
    ReadExactly(file, path, piece);
    copy.Write(piece);
    left -= static_cast<std::int64_t>(want);
  }
}

}  // namespace

OpenedExecutable OpenExecutableFile(const fs::path& executable) {
  std::error_code error;
  const fs::file_status status = fs::status(executable, error);
  if (error) throw StampFailed(Named(executable) + ": " + error.message());
  if (!fs::is_regular_file(status)) {
    throw StampFailed(Named(executable) + ": is not a regular file");
  }
  ReadOnlyFile file(Named(executable));
  if (!file.IsOpen()) {
    throw StampFailed(Named(executable) + ": cannot open it for reading: " + LastSystemError());
  }
  return {std::move(file), status.permissions()};
}

void StampCopy(const fs::path& input, const fs::path& output, const BlockTexts& texts) {
  auto [file, permissions] = OpenExecutableFile(input);
  const std::int64_t size = FileSize(file, input);
  const std::int64_t imageSize = ExistingBlockStart(file, input, size).value_or(size);
  // The popup reads the offset as a signed 32-bit number.
  if (imageSize > std::numeric_limits<std::int32_t>::max()) {
    throw StampFailed(Named(input) +
                      ": is 2 GiB or larger; the offset of its text block would not fit in a "
                      "signed 32-bit number");
  }

  TemporaryFile copy(output);
  CopyImage(file, input, imageSize, copy);
  copy.Write(EncodeTextBlock(texts, static_cast<std::int32_t>(imageSize)));
  // Closed first: Windows does not let a file that is open be renamed over, and `output` may be
  // `input` itself, stamped again in place.
  file = ReadOnlyFile();
  copy.CommitAs(output, permissions);
}

void WriteWholeFile(const fs::path& output, std::string_view bytes) {
  TemporaryFile file(output);
  file.Write(bytes);
  file.CommitAs(output, std::nullopt);
}

bool CarriesTextBlock(ReadOnlyFile& file, const fs::path& path) {
  return ExistingBlockStart(file, path, FileSize(file, path)).has_value();
}

fs::path DefaultStampedPath(const fs::path& input) {
  fs::path stamped = input;
  stamped.replace_filename(
      PathFromUtf8(Named(input.stem()) + "-stamped" + Named(input.extension())));
  return stamped;
}

}  // namespace prank
