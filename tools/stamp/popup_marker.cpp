#include "tools/stamp/popup_marker.h"

#include <string_view>

namespace prank {

namespace {

// Kept back to front, so that prank-stamp's own file never holds the marker and is never taken
// for a popup. Turned round at run time, where no compiler folds it into a constant.
constexpr std::string_view kMarkerReversed =
    "\x03"
    "elbapmats ,dliub pupop-knarp"
    "\x02";

}  // namespace

std::string PopupBuildMarker() {
  return std::string(kMarkerReversed.rbegin(), kMarkerReversed.rend());
}

}  // namespace prank
