#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/own_queue_platform.h"
#include "platform/text/text_drawer.h"

namespace prank {

struct SimConfig {
  std::uint32_t startTick = 0;  // the tick count at virtual time 0
  int screenWidth = 1024;
  int screenHeight = 768;
  int displayScale = 1;
  std::string executablePath = "/sim/prank-popup";
  // Virtual time past which the run is a failure (a program that never ends).
  std::uint64_t limitMs = 10ull * 24 * 60 * 60 * 1000;
  bool windowCreationFails = false;
};

// Thrown when the program would block with nothing left that could ever wake it, or runs past its
// virtual time limit.
struct SimStuck : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A change of the window's place or visibility, as the program made it.
struct SimWindowEvent {
  enum class Kind { Move, Show, Hide };
  std::uint64_t at;
  Kind kind;
  Point position;  // where the window stands after the change
  friend bool operator==(const SimWindowEvent&, const SimWindowEvent&) = default;
};

struct SimMessageBox {
  std::string text;     // GBK, as the program passed it
  std::string caption;  // GBK
  std::uint64_t shownAt = 0;
  std::optional<std::uint64_t> dismissedAt;
  // When the program's call returned: later than the dismissal when a wait began inside the box.
  std::optional<std::uint64_t> returnedAt;
};

// A headless desktop in virtual time. The clock moves only while the program blocks, and then
// jumps straight to the earliest of the next timer tick, the next scripted action and the waiter's
// own time limit, so hours of the program's life pass in milliseconds. The window keeps real
// state: position, visibility, outline, cursor, capture and the pixels last presented.
//
// Scripted actions run at their virtual time, from inside the program's wait, in the order they
// were scheduled; they may call any of the scripting operations below.
class SimPlatform final : public OwnQueuePlatform {
 public:
  explicit SimPlatform(SimConfig config = {});

  // ---- Scripting
  void At(std::uint64_t atMs, std::function<void()> action);
  void MovePointer(int screenX, int screenY);
  void PressButton(PointerButton button);
  void ReleaseButton(PointerButton button);
  void RequestClose();
  void SetScreenSize(int width, int height);
  // Dismisses the most recently opened box that is still open.
  void DismissMessageBox();
  // From now on every box that opens is dismissed this long after it was shown; nullopt: only by
  // DismissMessageBox.
  void DismissBoxesAfter(std::optional<std::uint64_t> delayMs) { autoDismissMs_ = delayMs; }
  void SetExecutablePath(std::string path) { config_.executablePath = std::move(path); }
  // The program computes for `ms` without taking a message, as a long handler does: the clock
  // moves on, timers fall due, and scripted actions come due to run at its next wait.
  void Busy(std::uint64_t ms);

  // ---- Observation
  std::uint64_t Now() const { return now_; }
  // How often the program has blocked and let the clock move: a busy loop would never block.
  int Blocks() const { return blocks_; }
  Point PointerPosition() const { return pointer_; }
  PointerShape Cursor() const { return cursor_; }
  bool Captured() const { return captured_; }
  bool Moving() const { return moving_; }
  int Activations() const { return activations_; }
  int Presents() const { return presents_; }
  const std::vector<SimWindowEvent>& History() const { return history_; }
  const std::vector<Rect>& Outline() const { return outline_; }
  bool HasOutline() const { return outlineSet_; }
  const Bitmap& Screen() const { return presented_; }  // the window's face as last presented
  const Bitmap& Icon() const { return icon_; }
  const std::vector<SimMessageBox>& MessageBoxes() const { return boxes_; }
  // Message box calls that have not returned yet, dismissed or not.
  int OpenMessageBoxes() const;
  // True when a pointer at this screen point would be over the window (visible, inside its
  // outline). While a message box call is running the window takes no pointer input all the same.
  bool WindowAt(Point screen);

  // ---- Platform (the messages and timers are OwnQueuePlatform's)
  std::uint32_t DoTickCount() override;
  std::string DoExecutablePath() override { return config_.executablePath; }
  char DoPathSeparator() override { return '/'; }
  // The configured executable, not the test program that runs the sim.
  ReadOnlyFile DoOpenExecutable(const std::string& path) override { return ReadOnlyFile(path); }
  int DoScreenWidth() override { return config_.screenWidth; }
  int DoScreenHeight() override { return config_.screenHeight; }
  int DoDisplayScale() override { return config_.displayScale; }
  bool DoOpenWindow(int width, int height, WindowHandler& handler) override;
  void DoDestroyWindow() override;
  Rect DoWindowRect() override { return window_; }
  void DoShowWindow(bool visible) override;
  bool DoIsWindowVisible() override { return visible_; }
  void DoSetOutline(const std::vector<Rect>& outline) override;
  void DoSetCursor(PointerShape shape) override { cursor_ = shape; }
  void DoSetCapture() override { captured_ = true; }
  void DoReleaseCapture() override { captured_ = false; }
  void DoBeginInteractiveMove(Point grabbed) override;
  void DoPresent(const Bitmap& face, const Rect& area) override;
  void DoSetIcon(const Bitmap& icon) override { icon_ = icon; }
  void DoDrawLabelText(Bitmap& target, const Rect& box, const Rect& clip, std::string_view gbk,
                       Colour colour, TextLines lines) override;
  void DoShowMessageBox(std::string_view gbkText, std::string_view gbkCaption) override;
  // On the standard error stream only, on every system: the sim shows no window of the system's.
  void DoReportStartFailure(std::string_view what) override {
    std::fprintf(stderr, "prank-popup: %.*s\n", static_cast<int>(what.size()), what.data());
  }

 private:
  void DoMoveWindow(int left, int top) override;
  // InputSource
  void CollectInput(MessageQueue& queue, std::optional<std::uint32_t> timeoutMs) override;
  bool RunDueActions();
  void PostPointer(MessageType type, PointerButton button);
  bool TakesPointer(Point screen);

  SimConfig config_;
  std::uint64_t now_ = 0;
  int blocks_ = 0;
  std::multimap<std::uint64_t, std::function<void()>> script_;

  Rect window_;
  bool visible_ = false;
  int activations_ = 0;
  int presents_ = 0;
  std::vector<SimWindowEvent> history_;
  std::vector<Rect> outline_;
  bool outlineSet_ = false;
  Bitmap presented_;
  Bitmap icon_;
  PointerShape cursor_ = PointerShape::Arrow;

  Point pointer_{-1, -1};
  bool leftDown_ = false;
  bool captured_ = false;
  bool moving_ = false;
  Point moveGrab_;  // the pointer's offset from the window's corner while moving

  std::vector<SimMessageBox> boxes_;
  std::optional<std::uint64_t> autoDismissMs_;

  TextDrawer text_;
};

}  // namespace prank
