/*
 * Splits a path at its last separator, dropping that separator, and joins the two parts back
 * around one; a path without a separator is all file name.
 */
#include "texts/executable_path.h"

namespace prank {

ExecutablePath SplitExecutablePath(std::string_view path, char separator) {
  const std::size_t last = path.rfind(separator);
  if (last == std::string_view::npos) return {"", std::string(path)};
  return {std::string(path.substr(0, last)), std::string(path.substr(last + 1))};
}

std::string JoinExecutablePath(const ExecutablePath& path, char separator) {
  return path.directory + separator + path.fileName;
}

}  // namespace prank
