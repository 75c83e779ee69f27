#pragma once

#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "platform/file.h"
#include "tools/stamp/text_block.h"

namespace prank {

// A copy that could not be made. The message names the file concerned.
class StampFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct OpenedExecutable {
  ReadOnlyFile file;
  std::filesystem::perms permissions;
};

// `executable` opened for reading, the way both stamping and showing take it: a regular file only,
// so that a FIFO or a device is refused at once instead of being read from or waited on. Throws
// StampFailed.
OpenedExecutable OpenExecutableFile(const std::filesystem::path& executable);

// Writes `output` as `input` with `texts` as its block: an existing well-formed block at the end
// of `input` is replaced, otherwise the block is appended. The copy is written to a temporary file
// beside `output`, given the permissions of `input`, and renamed into place, so `output` is either
// the old file or the whole new one. `input` is only changed when `output` names it. Throws
// StampFailed; no temporary file is left behind then.
void StampCopy(const std::filesystem::path& input, const std::filesystem::path& output,
               const BlockTexts& texts);

// Writes `bytes` as the whole of `output` the way StampCopy writes a copy: a temporary file
// beside it, flushed to disk and renamed into place, so `output` is either what it was or all of
// `bytes`. A new file gets the permissions the system gives a file the user creates. Throws
// StampFailed; no temporary file is left behind then.
void WriteWholeFile(const std::filesystem::path& output, std::string_view bytes);

// Whether `file`, opened from `path`, ends with a well-formed block, as every copy this tool made
// does. Moves the file's position. Throws StampFailed.
bool CarriesTextBlock(ReadOnlyFile& file, const std::filesystem::path& path);

// The copy's name when none is given: "-stamped" before the extension, beside the input.
std::filesystem::path DefaultStampedPath(const std::filesystem::path& input);

}  // namespace prank
