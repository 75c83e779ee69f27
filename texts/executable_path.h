#pragma once

#include <string>
#include <string_view>

namespace prank {

struct ExecutablePath {
  std::string directory;  // without a trailing separator; empty when the path has none
  std::string fileName;   // extension included
};

// Splits a path at its last separator.
ExecutablePath SplitExecutablePath(std::string_view path, char separator);

// The path that the text reader opens: directory, separator, file name.
std::string JoinExecutablePath(const ExecutablePath& path, char separator);

}  // namespace prank
