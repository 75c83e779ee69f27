#include "platform/x11/x11_platform.h"

#include <unistd.h>

namespace prank {

std::string X11Platform::DoExecutablePath() {
  // The link is read whole however long it is: a buffer that came back full may have been cut.
  std::string path(256, '\0');
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length < 0) return {};
    if (static_cast<std::size_t>(length) < path.size()) {
      path.resize(static_cast<std::size_t>(length));
      return path;
    }
    path.resize(path.size() * 2);
  }
}

}  // namespace prank
