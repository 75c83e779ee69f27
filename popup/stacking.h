#pragma once

#include <array>
#include <optional>

#include "platform/geometry.h"
#include "popup/layout.h"

namespace prank {

// Every control from the bottom of the stacking order up, each box before the controls on it.
const std::array<ControlName, ControlCount>& DrawingOrder();

// The topmost control whose visible rectangle holds `point` (window pixels); none over the
// window's own area or outside the window.
std::optional<ControlName> ControlAt(Point point);

}  // namespace prank
