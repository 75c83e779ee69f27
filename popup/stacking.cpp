/*
 * Turns the layout table's parent links into one bottom-up drawing order, computed on first use
 * and then kept. It hit-tests a window point by walking that order from its top, so the control
 * found is the one drawn last over that point.
 */
#include "popup/stacking.h"

#include <vector>

namespace prank {

namespace {

// Appends, bottom-up, the children of `parent` and everything on them.
void AppendBottomUp(std::optional<ControlName> parent, std::vector<ControlName>& order) {
  // Walking in reverse means that, of two siblings, the later Layout entry is drawn first, under
  // the earlier one.
  for (auto it = Layout.rbegin(); it != Layout.rend(); ++it) {
    if (it->parent != parent) continue;
    order.push_back(it->name);
    AppendBottomUp(it->name, order);
  }
}

std::array<ControlName, ControlCount> ComputeDrawingOrder() {
  std::vector<ControlName> order;
  AppendBottomUp(std::nullopt, order);
  std::array<ControlName, ControlCount> result{};
  std::copy(order.begin(), order.end(), result.begin());
  return result;
}

}  // namespace

const std::array<ControlName, ControlCount>& DrawingOrder() {
  static const std::array<ControlName, ControlCount> order = ComputeDrawingOrder();
  return order;
}

std::optional<ControlName> ControlAt(Point point) {
  const auto& order = DrawingOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if (VisibleRectOf(*it).Contains(point)) return *it;
  }
  return std::nullopt;
}

}  // namespace prank
