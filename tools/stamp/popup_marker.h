#pragma once

#include <string>

namespace prank {

// The bytes every build of the popup carries in its image (app/main.cpp puts them there), by
// which a build of the popup, for Linux or for Windows, is told from any other file. Only a file
// that carries them is stamped.
std::string PopupBuildMarker();

}  // namespace prank
