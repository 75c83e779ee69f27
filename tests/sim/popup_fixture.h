#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/program.h"
#include "platform/sim/sim_platform.h"
#include "popup/popup_window.h"

namespace prank::testing {

// The real program on the sim backend, with helpers to script the pointer in window pixels and to
// read back where the window stood at any virtual time.
class PopupRun {
 public:
  explicit PopupRun(SimConfig config = {}) : sim(config), program(sim), popup(program) {}

  int RunUntilClose(std::uint64_t atMs) {
    sim.At(atMs, [this] { sim.RequestClose(); });
    return program.Run(popup);
  }

  // Moves the pointer to a point given in window pixels, wherever the window stands then.
  void PointAt(std::uint64_t atMs, Point local) {
    sim.At(atMs, [this, local] {
      const Rect w = sim.WindowRect();
      sim.MovePointer(w.x + local.x, w.y + local.y);
    });
  }
  void Press(std::uint64_t atMs, PointerButton b = PointerButton::Left) {
    sim.At(atMs, [this, b] { sim.PressButton(b); });
  }
  void Release(std::uint64_t atMs, PointerButton b = PointerButton::Left) {
    sim.At(atMs, [this, b] { sim.ReleaseButton(b); });
  }
  void ClickAt(std::uint64_t atMs, Point local) {
    PointAt(atMs, local);
    Press(atMs);
    Release(atMs);
  }
  // Drags the window by a point of its left frame by (dx, dy): press at `atMs`, move 1 ms later,
  // release 1 ms after that.
  void DragBy(std::uint64_t atMs, int dx, int dy) {
    PointAt(atMs, {1, 100});
    Press(atMs);
    sim.At(atMs + 1, [this, dx, dy] {
      const Point p = sim.PointerPosition();
      sim.MovePointer(p.x + dx, p.y + dy);
    });
    Release(atMs + 2);
  }

  // Where the window stood, and whether it was visible, once everything at `atMs` had happened.
  Point PositionAt(std::uint64_t atMs) const {
    Point p = {-1, -1};
    for (const SimWindowEvent& e : sim.History()) {
      if (e.at <= atMs) p = e.position;
    }
    return p;
  }
  bool VisibleAt(std::uint64_t atMs) const {
    bool visible = false;
    for (const SimWindowEvent& e : sim.History()) {
      if (e.at > atMs) break;
      if (e.kind != SimWindowEvent::Kind::Move) visible = e.kind == SimWindowEvent::Kind::Show;
    }
    return visible;
  }
  // Records the periods of both timers at `atMs`, before anything else happens at that moment.
  void WatchTimers(std::uint64_t atMs, int& rise, int& fall) {
    sim.At(atMs, [this, &rise, &fall] {
      rise = popup.RiseTimer().Period();
      fall = popup.FallTimer().Period();
    });
  }

  SimPlatform sim;
  Program program;
  PopupWindow popup;
};

// A test with one run of the program.
class PopupFixture : public ::testing::Test, public PopupRun {
 protected:
  explicit PopupFixture(SimConfig config = {}) : PopupRun(config) {}
};

}  // namespace prank::testing
