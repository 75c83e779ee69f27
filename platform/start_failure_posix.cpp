/*
 * Reports a start failure as one prefixed line on standard error.
 */
#include <cstdio>

#include "platform/start_failure.h"

namespace prank {

void ReportStartFailure(std::string_view what) {
  std::fprintf(stderr, "prank-popup: %.*s\n", static_cast<int>(what.size()), what.data());
}

}  // namespace prank
