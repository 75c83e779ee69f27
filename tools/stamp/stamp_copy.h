#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>

#include "platform/file.h"
#include "tools/stamp/text_block.h"

namespace prank {

// A copy that could not be made, or a file refused. The message names the file concerned.
class StampFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A build of the popup, opened for reading and checked, as stamping, showing and previewing take
// it.
struct OpenedPopup {
  std::filesystem::path path;
  ReadOnlyFile file;
  std::filesystem::perms permissions;
  std::int64_t size = 0;
  std::int64_t imageSize = 0;  // where the block it ends with starts; its size when it has none
  bool Stamped() const { return imageSize != size; }
};

// `executable` opened and checked: a regular file, so that a FIFO or a device is refused at once
// instead of being read from or waited on; readable; and a build of the popup for either system,
// stamped or not, which its marker shows. Throws StampFailed.
OpenedPopup OpenPopup(const std::filesystem::path& executable);

// Refuses, with StampFailed, a `target` that exists and is not a regular file (a folder, a
// device, a FIFO, a socket, or a symbolic link to one of them): only a regular file is ever
// replaced.
void CheckReplaceable(const std::filesystem::path& target);

// A file written in place of `target` only once it is whole: first into a temporary file beside
// it, then flushed to disk and renamed into place, so `target` is always either what it was or
// the whole new file. Made only for a target CheckReplaceable accepts, which it checks again just
// before the rename. Dropped before Commit, it removes the temporary file and leaves `target` as
// it was. Throws StampFailed.
class PendingFile {
 public:
  explicit PendingFile(const std::filesystem::path& target);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  void Write(std::span<const char> bytes);
  // Puts the file in place, first given `permissions` when there are any. A new file without
  // them gets those the system gives a file the user creates.
  void Commit(std::optional<std::filesystem::perms> permissions);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Writes into `copy` the popup's image (without the block it may end with) followed by the block
// of `texts`, then closes the popup, so that `copy` may replace it. Throws StampFailed, for a
// popup of 2 GiB or more too: the popup reads its text offset as a signed 32-bit number.
void WriteCopy(OpenedPopup popup, const BlockTexts& texts, PendingFile& copy);

// Refuses, with StampFailed, a popup that WriteCopy would refuse for its size; no byte is written.
void CheckCopyable(const OpenedPopup& popup);

// The whole of it: `output` written as `input` with `texts` as its block, with the permissions of
// `input`. `input` is only changed when `output` names it.
void StampCopy(const std::filesystem::path& input, const std::filesystem::path& output,
               const BlockTexts& texts);

// The copy's name when none is given: the input's name with "-stamped" before the extension, in
// the current folder.
std::filesystem::path DefaultStampedPath(const std::filesystem::path& input);

// Writes `bytes` to standard output, as they are on every system. Throws StampFailed.
void WriteToStandardOutput(std::string_view bytes);

}  // namespace prank
