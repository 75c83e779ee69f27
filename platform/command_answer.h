#pragma once

#include <string_view>

namespace prank {

// Gives the user the answer to a command-line option (the help, the version) where they asked
// for it: on standard output, and on Windows, where a program with windows started from a console
// is given no standard output, in that console, or in a message box when it was started from none
// (Explorer, a shortcut). Returns the exit code: 0, or 1 with a message on standard error when the
// answer cannot be written.
int PrintAnswer(std::string_view text);

// The answer on standard output as it stands, with the exit code above.
int WriteAnswer(std::string_view text);

}  // namespace prank
