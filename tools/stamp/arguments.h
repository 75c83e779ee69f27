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

using StampToolCommand = std::variant<HelpCommand, ShowCommand, StampCommand>;

// A command line that asks for nothing the tool can do. The message says what is wrong with it.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The command that `arguments` (without the program's name) ask for. Throws UsageError.
StampToolCommand ParseStampArguments(std::span<const std::string_view> arguments);

extern const char kStampUsage[];

}  // namespace prank
