#include "app/executable_path.h"

namespace prank {

ExecutablePath SplitExecutablePath(std::string_view path, char separator,
                                   LeadBytePredicate isLeadByte) {
  // Walked from the front: only there is it known which bytes are the second half of a character.
  std::string_view::size_type last = std::string_view::npos;
  for (std::string_view::size_type i = 0; i < path.size(); ++i) {
    if (path[i] == separator) {
      last = i;
    } else if (isLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size()) {
      ++i;
    }
  }
  if (last == std::string_view::npos) return {"", std::string(path)};
  return {std::string(path.substr(0, last)), std::string(path.substr(last + 1))};
}

std::string JoinExecutablePath(const ExecutablePath& path, char separator) {
  return path.directory + separator + path.fileName;
}

}  // namespace prank
