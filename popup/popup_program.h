#pragma once

#include "platform/platform.h"

namespace prank {

// Runs the whole program on `platform`, start to end, and returns its exit code.
int RunPrankPopup(Platform& platform);

}  // namespace prank
