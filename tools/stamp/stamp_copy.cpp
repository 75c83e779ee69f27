#include "tools/stamp/stamp_copy.h"

#ifdef _WIN32
#include <fcntl.h>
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
#include "tools/stamp/popup_marker.h"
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

// What a file that is not a regular one is, in words.
const char* KindOf(fs::file_type type) {
  switch (type) {
    case fs::file_type::directory:
      return "a folder";
    case fs::file_type::character:
    case fs::file_type::block:
      return "a device";
    case fs::file_type::fifo:
      return "a FIFO";
    case fs::file_type::socket:
      return "a socket";
    default:
      return "not a regular file";
  }
}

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

// Whether the first `imageSize` bytes hold the popup's marker. Read from the start, where a
// popup's constant data lies, and only as far as the marker: a popup is read a little way, and
// only a file that is no popup is read whole.
bool CarriesMarker(ReadOnlyFile& file, const fs::path& path, std::int64_t imageSize) {
  const std::string marker = PopupBuildMarker();
  if (!file.Seek(0, SeekOrigin::Begin)) throw StampFailed(Named(path) + ": cannot read it");
  // Each piece is searched with the end of the one before it, so a marker across two is found.
  std::string window;
  std::vector<char> chunk(kCopyChunk);
  for (std::int64_t left = imageSize; left > 0;) {
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(left, kCopyChunk));
    const std::span<char> piece = std::span(chunk).first(want);
    ReadExactly(file, path, piece);
    window.append(piece.begin(), piece.end());
    if (window.find(marker) != std::string::npos) return true;
    window.erase(0, window.size() - std::min(window.size(), marker.size() - 1));
    left -= static_cast<std::int64_t>(want);
  }
  return false;
}

}  // namespace

OpenedPopup OpenPopup(const fs::path& executable) {
  std::error_code error;
  const fs::file_status status = fs::status(executable, error);
  if (error) throw StampFailed(Named(executable) + ": " + error.message());
  if (!fs::is_regular_file(status)) {
    throw StampFailed(Named(executable) + ": is not a regular file");
  }
  OpenedPopup popup{executable, ReadOnlyFile(Named(executable)), status.permissions()};
  if (!popup.file.IsOpen()) {
    throw StampFailed(Named(executable) + ": cannot open it for reading: " + LastSystemError());
  }
  popup.size = FileSize(popup.file, executable);
  popup.imageSize = ExistingBlockStart(popup.file, executable, popup.size).value_or(popup.size);
  if (!CarriesMarker(popup.file, executable, popup.imageSize)) {
    throw StampFailed(Named(executable) + ": is neither prank-popup nor a copy of it");
  }
  return popup;
}

void CheckReplaceable(const fs::path& target) {
  std::error_code error;
  // Followed through a symbolic link: a link to a device is refused like the device.
  const fs::file_status status = fs::status(target, error);
  if (error || !fs::exists(status) || fs::is_regular_file(status)) return;
  const bool link = fs::is_symlink(fs::symlink_status(target, error));
  throw StampFailed(Named(target) + ": " + (link ? "points to " : "is ") + KindOf(status.type()) +
                    ", not a regular file; only a regular file is replaced");
}

// The temporary file beside its target. Removed when it goes unless it has been renamed into
// place, and when the process is interrupted meanwhile.
struct PendingFile::State {
  fs::path target;
  fs::path path;
  std::FILE* file = nullptr;
  bool committed = false;
  std::optional<RemovedOnSignal> removal;

  ~State() {
    if (file) std::fclose(file);
    if (!committed) {
      std::error_code ignored;
      fs::remove(path, ignored);
    }
  }
};

PendingFile::PendingFile(const fs::path& target) : state_(std::make_unique<State>()) {
  CheckReplaceable(target);
  State& s = *state_;
  s.target = target;
  std::random_device random;
  for (int attempt = 0; attempt < 16 && !s.file; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(random()));
    s.path = target;
    // Appended piece by piece: GCC 12 at -O3 misreads "." + name + suffix as overlapping copies.
    std::string name = ".";
    name += Named(target.filename());
    name += suffix;
    s.path.replace_filename(PathFromUtf8(name));
    // Created here or not at all, so that another file of that name is never overwritten.
    // Armed only once created, so that a file of that name made by someone else is never
    // removed, and with no signal between the two, so that no copy is ever left behind.
    const RemovedOnSignal::Held held;
    s.file = CreateNewFile(s.path);
    if (s.file) s.removal.emplace(s.path);
    if (!s.file && errno != EEXIST) break;
  }
  if (!s.file) {
#ifdef _WIN32
    // A folder such as Program Files, which only an administrator may write to.
    if (errno == EACCES) {
      throw StampFailed(Named(target) + ": you may not write to its folder: choose another folder");
    }
#endif
    throw StampFailed(Named(target) + ": cannot create a temporary file beside it (" +
                      Named(s.path) + "): " + LastSystemError());
  }
}

PendingFile::~PendingFile() = default;

void PendingFile::Write(std::span<const char> bytes) {
  State& s = *state_;
  if (std::fwrite(bytes.data(), 1, bytes.size(), s.file) != bytes.size()) {
    throw StampFailed(Named(s.path) + ": cannot write it: " + LastSystemError());
  }
}

void PendingFile::Commit(std::optional<fs::perms> permissions) {
  State& s = *state_;
  const bool flushed = FlushToDisk(s.file);
  const bool closed = std::fclose(std::exchange(s.file, nullptr)) == 0;
  if (!flushed || !closed) {
    throw StampFailed(Named(s.path) + ": cannot write it: " + LastSystemError());
  }
  std::error_code error;
  if (permissions) fs::permissions(s.path, *permissions, error);
  if (error) {
    throw StampFailed(Named(s.path) + ": cannot set the permissions: " + error.message());
  }
  {
    // A signal now ends the process either before the rename, the copy removed and the old
    // file in place, or after it, with the whole copy in place.
    const RemovedOnSignal::Held held;
    // Whatever may have taken the target's name since it was first checked is refused too.
    CheckReplaceable(s.target);
    if (const std::optional<std::string> failure = RenameOver(s.path, s.target)) {
      throw StampFailed(Named(s.target) + ": " + *failure);
    }
    s.committed = true;
    s.removal->Disarm();
  }
  FlushFolderToDisk(s.target.parent_path());
}

void CheckCopyable(const OpenedPopup& popup) {
  // The popup reads the offset as a signed 32-bit number.
  if (popup.imageSize > std::numeric_limits<std::int32_t>::max()) {
    throw StampFailed(Named(popup.path) +
                      ": is 2 GiB or larger; the offset of its text block would not fit in a "
                      "signed 32-bit number");
  }
}

void WriteCopy(OpenedPopup popup, const BlockTexts& texts, PendingFile& copy) {
  CheckCopyable(popup);
  if (!popup.file.Seek(0, SeekOrigin::Begin)) {
    throw StampFailed(Named(popup.path) + ": cannot read it");
  }
  std::vector<char> chunk(kCopyChunk);
  for (std::int64_t left = popup.imageSize; left > 0;) {
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(left, kCopyChunk));
    const std::span<char> piece = std::span(chunk).first(want);
    ReadExactly(popup.file, popup.path, piece);
    copy.Write(piece);
    left -= static_cast<std::int64_t>(want);
  }
  copy.Write(EncodeTextBlock(texts, static_cast<std::int32_t>(popup.imageSize)));
  // Closed before the copy is put in place: Windows does not let a file that is open be renamed
  // over, and the copy may replace the popup itself, stamped again in place.
  popup.file.Close();
}

void StampCopy(const fs::path& input, const fs::path& output, const BlockTexts& texts) {
  OpenedPopup popup = OpenPopup(input);
  CheckCopyable(popup);
  const fs::perms permissions = popup.permissions;
  PendingFile copy(output);
  WriteCopy(std::move(popup), texts, copy);
  copy.Commit(permissions);
}

fs::path DefaultStampedPath(const fs::path& input) {
  return PathFromUtf8(Named(input.stem()) + "-stamped" + Named(input.extension()));
}

void WriteToStandardOutput(std::string_view bytes) {
#ifdef _WIN32
  // Bytes as they are: the C library would write each LF as CR LF into a picture.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() ||
      std::fflush(stdout) != 0) {
    throw StampFailed(std::string("cannot write to standard output: ") + LastSystemError());
  }
}

}  // namespace prank
