#pragma once

#include <string_view>

namespace prank {

// Tells the user that the program could not start and what failed (`what`, UTF-8, a phrase such
// as "the popup window could not be created"), where the user of this system looks: on the
// standard error stream, and on Windows, where a program with windows has no console, also in a
// message box, which returns once it has been dismissed. The caller then ends the process with a
// non-zero exit code.
void ReportStartFailure(std::string_view what);

}  // namespace prank
