#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace prank {

// The backend this executable was built with, connected to the system's desktop. Null, with a
// reason in `error`, when there is no desktop to connect to.
std::unique_ptr<Platform> CreateNativePlatform(std::string& error);

}  // namespace prank
