#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <variant>

#include "tools/stamp/stamp_texts.h"

namespace prank {

struct HelpCommand {};

struct ShowCommand {
  std::filesystem::path executable;
};

struct StampCommand {
  Utf8Texts texts;
  std::filesystem::path executable;
  std::optional<std::filesystem::path> output;  // none: beside the input, "-stamped" added
};

// A picture of the popup as a copy will show it: of the given texts, or of those the copy
// `executable` carries. With an output, the copy with the given texts is stamped there as well.
struct PreviewCommand {
  std::filesystem::path picture;
  std::optional<Utf8Texts> texts;                   // none: the texts `executable` carries
  std::optional<std::filesystem::path> executable;  // none only when the texts are given
  std::optional<std::filesystem::path> output;      // only with texts and an executable
};

using StampToolCommand = std::variant<HelpCommand, ShowCommand, StampCommand, PreviewCommand>;

// A command line that asks for nothing the tool can do. The message says what is wrong with it.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The command that `arguments` (without the program's name) ask for. Throws UsageError.
StampToolCommand ParseStampArguments(std::span<const std::string_view> arguments);

extern const char kStampUsage[];

}  // namespace prank
