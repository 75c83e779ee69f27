/*
 * Simulates a modal message box: each call records a box, runs a nested modal loop on the sim's
 * queue until the box is dismissed, then stamps when the call returned.
 */
#include <algorithm>

#include "platform/modal_loop.h"
#include "platform/sim/sim_platform.h"

namespace prank {

void SimPlatform::DoShowMessageBox(std::string_view gbkText, std::string_view gbkCaption) {
  boxes_.push_back({std::string(gbkText), std::string(gbkCaption), now_, std::nullopt});
  const std::size_t index = boxes_.size() - 1;
  if (autoDismissMs_) {
    // Captures the index rather than a reference, since boxes opened inside the loop may grow
    // boxes_ and move its elements.
    At(now_ + *autoDismissMs_, [this, index] {
      if (!boxes_[index].dismissedAt) boxes_[index].dismissedAt = now_;
    });
  }
  RunModalLoop(
      queue_, [this](const Message& m) { DeliverMessage(m); },
      [this, index] { return boxes_[index].dismissedAt.has_value(); });
  boxes_[index].returnedAt = now_;
}

void SimPlatform::DismissMessageBox() {
  // Searched from the back, so the newest box still open is the one dismissed.
  const auto open = std::find_if(boxes_.rbegin(), boxes_.rend(),
                                 [](const SimMessageBox& b) { return !b.dismissedAt; });
  if (open != boxes_.rend()) open->dismissedAt = now_;
}

int SimPlatform::OpenMessageBoxes() const {
  return static_cast<int>(std::count_if(boxes_.begin(), boxes_.end(),
                                        [](const SimMessageBox& b) { return !b.returnedAt; }));
}

}  // namespace prank
