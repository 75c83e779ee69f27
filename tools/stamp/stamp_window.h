#pragma once

#include "tools/stamp/window_start.h"

namespace prank {

// Windows only. Gives up the console the process was started with (a double-click's, which
// nobody reads), opens the stamping window and returns the process's exit code once it is closed.
int RunStampWindow(const WindowStart& start);

}  // namespace prank
