#pragma once

#include <string>
#include <string_view>

namespace prank {

// `utf8` with every control character written out as an escape, so that printing it can neither
// steer a terminal nor start a new line: \r, \n and \t; \xHH for the other C0 characters and DEL;
// \u0080 to \u009f for the C1 characters, which some terminals obey as well. A backslash becomes
// \\, so every escape reads back unambiguously. All else, invalid UTF-8 included, is kept as it is.
std::string EscapeControls(std::string_view utf8);

}  // namespace prank
