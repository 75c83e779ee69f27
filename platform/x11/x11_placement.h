#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "platform/geometry.h"

namespace prank {

// Where the program must see its window while moves travel to the X server and back.
//
// A move is only a request. Without a window manager the server carries it out at once and reports
// it with a real ConfigureNotify. With one, the manager gets the request, moves its frame and
// answers with a synthetic ConfigureNotify in root coordinates: perhaps at another place, perhaps
// late, and perhaps not at all when nothing changed. Until every move written has been answered the
// program sees the last position it wrote, since the server would still hand back an older one and
// the next edge written from it would undo the move before. Once all are answered the server is
// right, and that includes the user's drags.
//
// Managers also place a window as they take it on when it is mapped (openbox pulls a window at the
// screen's bottom edge up onto the screen). The program alone decides where the popup stands, so
// for a short while after each map a placement that differs from the position written is undone,
// a few times at most so as never to fight a manager that insists.
//
// Pure bookkeeping on the caller's clock: it sends nothing itself.
class WindowPlacement {
 public:
  static constexpr std::uint32_t kAnswerTimeoutMs =
      1000;                                          // a move unanswered this long is given up
  static constexpr std::uint32_t kMapGraceMs = 500;  // how long a map-time placement is undone
  static constexpr int kMaxCorrections = 3;

  explicit WindowPlacement(Point start) : position_(start) {}

  // The program wrote `to` and a move request has been sent.
  void Written(Point to, std::uint32_t now);
  // The server or the manager reported the window at `at`, in root coordinates. Returns the
  // position to request again when the report undoes the program's own placement; the request is
  // already counted as written.
  std::optional<Point> Reported(Point at, std::uint32_t now);
  void MapRequested(std::uint32_t now);
  void MapConfirmed(std::uint32_t now);
  void Unmapped();

  // True while the position last written is to be believed over what the server says now.
  bool Settling(std::uint32_t now);
  // What the server says, read while nothing is settling.
  void Observed(Point at) { position_ = at; }
  Point Position() const { return position_; }

 private:
  struct PendingMove {
    Point to;
    std::uint32_t sentAt;
  };
  enum class MapState : std::uint8_t { Unmapped, Requested, Mapped };

  void ForgetUnanswered(std::uint32_t now);
  bool Correcting(std::uint32_t now) const;

  Point position_;
  std::deque<PendingMove> pending_;
  MapState map_ = MapState::Unmapped;
  std::uint32_t mapChangedAt_ = 0;
  int correctionsLeft_ = 0;
};

}  // namespace prank
