#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <variant>

#include "tools/stamp/stamp_texts.h"

namespace prank {

// Wherever a command takes EXE, none given means the popup installed beside prank-stamp.

struct HelpCommand {};
struct VersionCommand {};

struct ShowCommand {
  std::optional<std::filesystem::path> executable;
};

struct StampCommand {
  Utf8Texts texts;
  std::optional<std::filesystem::path> executable;
  std::optional<std::filesystem::path> output;  // none: in the current folder, "-stamped" added
};

// A picture of the popup as a copy will show it: of the given texts, or of those the copy
// `executable` carries. With an output, the copy with the given texts is stamped there as well.
struct PreviewCommand {
  std::filesystem::path picture;   // "-": standard output
  std::optional<Utf8Texts> texts;  // none: the texts `executable` carries
  std::optional<std::filesystem::path> executable;
  std::optional<std::filesystem::path> output;  // only with texts
  // Whether the popup is read: for the texts it carries, for the copy, or because it was named.
  bool ReadsExecutable() const { return !texts || output || executable; }
};

using StampToolCommand =
    std::variant<HelpCommand, VersionCommand, ShowCommand, StampCommand, PreviewCommand>;

// A command line that asks for nothing the tool can do. The message says what is wrong with it.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The command that `arguments` (without the program's name) ask for. Throws UsageError. An option
// takes its value as the next argument or after "=" (--title=T); after "--" every argument is EXE.
StampToolCommand ParseStampArguments(std::span<const std::string_view> arguments);

// The whole help, for --help, and its usage lines alone, for a command line without arguments.
// Each speaks of the system the tool was built for, in lines of at most 80 columns.
extern const char kStampUsage[];
extern const char kStampShortUsage[];

}  // namespace prank
