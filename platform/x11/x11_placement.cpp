#include "platform/x11/x11_placement.h"

#include <algorithm>

namespace prank {

void WindowPlacement::Written(Point to, std::uint32_t now) {
  position_ = to;
  pending_.push_back({to, now});
}

std::optional<Point> WindowPlacement::Reported(Point at, std::uint32_t now) {
  ForgetUnanswered(now);
  if (!pending_.empty()) {
    const auto answered = std::find_if(pending_.begin(), pending_.end(),
                                       [at](const PendingMove& m) { return m.to == at; });
    if (answered != pending_.end()) {
      // Earlier requests may have been merged into this answer by the manager.
      pending_.erase(pending_.begin(), std::next(answered));
      return std::nullopt;
    }
    // The manager's own answer to the oldest request: it put the window elsewhere.
    pending_.pop_front();
    if (!pending_.empty()) return std::nullopt;  // later answers will tell where it ends up
  }
  if (Correcting(now) && at != position_) {
    --correctionsLeft_;
    Written(position_, now);
    return position_;
  }
  position_ = at;
  return std::nullopt;
}

void WindowPlacement::MapRequested(std::uint32_t now) {
  map_ = MapState::Requested;
  mapChangedAt_ = now;
  correctionsLeft_ = kMaxCorrections;
}

void WindowPlacement::MapConfirmed(std::uint32_t now) {
  if (map_ != MapState::Requested) return;
  map_ = MapState::Mapped;
  mapChangedAt_ = now;
}

void WindowPlacement::Unmapped() {
  map_ = MapState::Unmapped;
  correctionsLeft_ = 0;
}

bool WindowPlacement::Settling(std::uint32_t now) {
  ForgetUnanswered(now);
  return !pending_.empty() || Correcting(now);
}

void WindowPlacement::ForgetUnanswered(std::uint32_t now) {
  while (!pending_.empty() && now - pending_.front().sentAt > kAnswerTimeoutMs)
    pending_.pop_front();
}

bool WindowPlacement::Correcting(std::uint32_t now) const {
  if (correctionsLeft_ <= 0) return false;
  // A manager that never maps the window is not waited for beyond the grace either.
  const std::uint32_t limit = map_ == MapState::Requested ? kAnswerTimeoutMs : kMapGraceMs;
  return map_ != MapState::Unmapped && now - mapChangedAt_ <= limit;
}

}  // namespace prank
