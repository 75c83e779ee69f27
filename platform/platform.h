#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bitmap.h"
#include "platform/colour.h"
#include "platform/file.h"
#include "platform/geometry.h"
#include "platform/message.h"
#include "platform/start_failure.h"

namespace prank {

// Receives every message that DispatchMessage delivers to the popup window. The program has one.
class WindowHandler {
 public:
  virtual void HandleMessage(const Message& message) = 0;

 protected:
  ~WindowHandler() = default;
};

enum class PointerShape : std::uint8_t { Arrow, Hand };

// The furthest a window's corner goes from the screen's origin, either way, on every system: as far
// as Windows places a window, so that a slide ends at the same place wherever it runs.
inline constexpr int kWindowPositionLimit = 32627;
// The smallest screen, in the program's own pixels, that DisplayScale() leaves on the primary
// monitor: the risen popup with its margin. A desktop asking for more density than that fits gets
// the largest scale that still fits, so no part of the program lies off the monitor.
inline constexpr int kSmallestScreenWidth = 270;
inline constexpr int kSmallestScreenHeight = 200;

// The shortest period a timer has, as Windows makes any shorter one (USER_TIMER_MINIMUM).
inline constexpr std::uint32_t kShortestTimerPeriodMs = 10;

enum class TextLines : std::uint8_t { Single, Wrapped };

// What the program needs of the system it runs on, with the meaning the program relies on.
//
// Threading and re-entry: everything is called on the one user-interface thread. DispatchMessage
// runs the handler on the caller's stack, and the handler may call back into any operation here,
// GetMessage and ShowMessageBox included; nested loops share the one queue and the one set of
// timers.
//
// Messages follow the Windows rules: posted messages first, in order; then the quit request, which
// is a flag rather than a queue entry and is reported only once no posted message is left; then
// input in arrival order; then timer ticks, made only when nothing else is pending, one per timer
// however late it is, its phase kept.
class Platform {
 public:
  virtual ~Platform() = default;

  // Every operation below checks here, once for every backend, what the contract promises whatever
  // the system (that the window exists, sizes, periods, positions), then calls the backend's hook
  // of the same name with "Do" before it. The names are our own, not those of the Windows calls
  // they resemble (GetMessage, CreateWindow, DrawText, ...), which windows.h turns into macros.

  // ---- Messages
  // Takes the next message, blocking while there is none. Returns false, with `out` holding the
  // quit request, when the quit request is taken; only the main loop calls this for that.
  bool TakeMessage(Message& out) { return DoTakeMessage(out); }
  // Reports the next message without removing it and without blocking; false when none is pending.
  // The quit request is reported as a message of type Quit and stays where it is.
  bool PeekAtMessage(Message& out) { return DoPeekAtMessage(out); }
  // Delivers a message to the window handler. Messages for a destroyed window are dropped.
  void DeliverMessage(const Message& message) { DoDeliverMessage(message); }
  void PostQuitMessage(int code) { DoPostQuitMessage(code); }
  // Blocks until a message is pending or `timeoutMs` has passed, whichever comes first.
  void WaitMessage(std::uint32_t timeoutMs) { DoWaitMessage(timeoutMs); }

  // ---- Timers and time
  // Arms (or re-arms, restarting its phase) the periodic timer `id`: its first tick comes one full
  // period later. A period shorter than kShortestTimerPeriodMs is that long, as on Windows.
  // Ignored once the window has been destroyed.
  void SetTimer(int id, std::uint32_t periodMs) {
    if (WindowExists()) DoSetTimer(id, std::max(periodMs, kShortestTimerPeriodMs));
  }
  void KillTimer(int id) {
    if (WindowExists()) DoKillTimer(id);
  }
  // Milliseconds since some fixed moment, wrapping after 2^32 - 1.
  std::uint32_t TickCount() { return DoTickCount(); }

  // ---- The program's own file
  // The full path of the running executable, as bytes, however long.
  std::string ExecutablePath() { return DoExecutablePath(); }
  // The character that separates a path's folders on this system.
  char PathSeparator() { return DoPathSeparator(); }
  // The running executable opened for reading, `path` being ExecutablePath() as the program
  // recorded it. The system's own way by default, which finds the file however long its path.
  ReadOnlyFile OpenExecutable(const std::string& path) { return DoOpenExecutable(path); }

  // ---- Screen and window. Sizes and positions are read afresh from the system at every call.
  // The screen is the primary monitor, and positions count from its top-left corner. All of them,
  // and every size below, are in the program's own pixels.
  int ScreenWidth() { return DoScreenWidth(); }
  int ScreenHeight() { return DoScreenHeight(); }
  // How many pixels of the display show one of the program's pixels across and down: more than 1
  // on a high-density display, which shows the program at its usual size that way. Fixed for the
  // run. The face that Present shows is drawn at this scale.
  int DisplayScale() { return DoDisplayScale(); }
  // Creates the program's one window: borderless, topmost, off the taskbar, hidden, at the centre
  // of the screen. False when it cannot be created, when one exists already, or for a size that
  // is not positive.
  bool OpenWindow(int width, int height, WindowHandler& handler) {
    if (WindowExists() || width <= 0 || height <= 0) return false;
    return DoOpenWindow(width, height, handler);
  }
  // Destroys the window and cancels every timer. Nothing of the window is touched afterwards:
  // every operation on the window below does nothing until a window is opened again.
  void DestroyWindow() {
    if (WindowExists()) DoDestroyWindow();
  }
  bool WindowExists() { return DoWindowExists(); }
  // The window's outer rectangle on the screen, including moves made by the user; empty with no
  // window.
  Rect WindowRect() { return WindowExists() ? DoWindowRect() : Rect{}; }
  // Moves the window's top-left corner, keeping its size, without activating it. Both values are
  // clamped to -kWindowPositionLimit..kWindowPositionLimit first.
  void MoveWindow(int left, int top) {
    if (!WindowExists()) return;
    DoMoveWindow(std::clamp(left, -kWindowPositionLimit, kWindowPositionLimit),
                 std::clamp(top, -kWindowPositionLimit, kWindowPositionLimit));
  }
  // Hides, or shows and activates, the window. Showing a visible window changes nothing.
  void ShowWindow(bool visible) {
    if (WindowExists()) DoShowWindow(visible);
  }
  bool IsWindowVisible() { return WindowExists() && DoIsWindowVisible(); }
  // The window's outline as rectangles in window pixels; pixels outside it are neither drawn nor
  // take pointer input.
  void SetOutline(const std::vector<Rect>& outline) {
    if (WindowExists()) DoSetOutline(outline);
  }
  void SetCursor(PointerShape shape) {
    if (WindowExists()) DoSetCursor(shape);
  }
  // Pointer capture: while held, pointer messages come to the window wherever the pointer is.
  void SetCapture() {
    if (WindowExists()) DoSetCapture();
  }
  void ReleaseCapture() {
    if (WindowExists()) DoReleaseCapture();
  }
  // Starts the interactive move of the window, as a press on a caption would: the window follows
  // the pointer until the left button is released, holding `grabbed` (the point of the window, in
  // its pixels, where the press being handled was made) under it. The pointer may have gone on
  // since that press, as it does when the program is slow to take it: the window catches up.
  void BeginInteractiveMove(Point grabbed) {
    if (WindowExists()) DoBeginInteractiveMove(grabbed);
  }
  // Shows `area` of the window's face, a buffer of the window's size times DisplayScale(); `area`
  // is in the face's pixels, and only its part inside the face is shown.
  void Present(const Bitmap& face, const Rect& area) {
    const Rect shown = area.Intersect(face.Bounds());
    if (WindowExists() && !shown.Empty()) DoPresent(face, shown);
  }
  void SetIcon(const Bitmap& icon) {
    if (WindowExists() && !icon.Empty()) DoSetIcon(icon);
  }

  // ---- Text
  // Draws GBK text into `target` inside `box`, writing only inside `clip`, in `colour`, left
  // aligned, with no background, in a font DisplayScale() times its usual size (the face's pixels).
  // Single: one line, centred vertically, cut at the right edge, no ellipsis. Wrapped: broken at
  // word boundaries and at line breaks to the box's width, from the top, cut at the bottom. "&" is
  // shown as itself. The backend's own because the scale is: the X11 backend draws at its display's
  // scale, the sim at its configured one, Windows at 1 (the system enlarges the whole program).
  void DrawLabelText(Bitmap& target, const Rect& box, const Rect& clip, std::string_view gbk,
                     Colour colour, TextLines lines) {
    if (!box.Intersect(clip).Intersect(target.Bounds()).Empty()) {
      DoDrawLabelText(target, box, clip, gbk, colour, lines);
    }
  }

  // ---- Message box
  // Shows a message box with GBK `text` and `caption` and an OK button, and returns when it has
  // been dismissed. Modal for the whole program: the window takes no pointer input while it is
  // open, but every other message, timer ticks included, keeps being dispatched by its loop. A quit
  // request ends the box and stays queued.
  void ShowMessageBox(std::string_view gbkText, std::string_view gbkCaption) {
    DoShowMessageBox(gbkText, gbkCaption);
  }

  // ---- Start-up
  // Tells the user that the program could not start and what failed, where the system's user
  // looks for it (see the free function of this name); the caller then ends with a failure code.
  void ReportStartFailure(std::string_view what) { DoReportStartFailure(what); }

 private:
  // The backend's own work, called only by the operations above once their checks have passed.
  virtual bool DoTakeMessage(Message& out) = 0;
  virtual bool DoPeekAtMessage(Message& out) = 0;
  virtual void DoDeliverMessage(const Message& message) = 0;
  virtual void DoPostQuitMessage(int code) = 0;
  virtual void DoWaitMessage(std::uint32_t timeoutMs) = 0;
  virtual void DoSetTimer(int id, std::uint32_t periodMs) = 0;
  virtual void DoKillTimer(int id) = 0;
  virtual std::uint32_t DoTickCount() = 0;
  virtual std::string DoExecutablePath() = 0;
  virtual char DoPathSeparator() = 0;
  virtual ReadOnlyFile DoOpenExecutable(const std::string& path) {
    return OpenRunningExecutable(path);
  }
  virtual int DoScreenWidth() = 0;
  virtual int DoScreenHeight() = 0;
  virtual int DoDisplayScale() = 0;
  virtual bool DoOpenWindow(int width, int height, WindowHandler& handler) = 0;
  virtual void DoDestroyWindow() = 0;
  virtual bool DoWindowExists() = 0;
  virtual Rect DoWindowRect() = 0;
  virtual void DoMoveWindow(int left, int top) = 0;
  virtual void DoShowWindow(bool visible) = 0;
  virtual bool DoIsWindowVisible() = 0;
  virtual void DoSetOutline(const std::vector<Rect>& outline) = 0;
  virtual void DoSetCursor(PointerShape shape) = 0;
  virtual void DoSetCapture() = 0;
  virtual void DoReleaseCapture() = 0;
  virtual void DoBeginInteractiveMove(Point grabbed) = 0;
  virtual void DoPresent(const Bitmap& face, const Rect& area) = 0;
  virtual void DoSetIcon(const Bitmap& icon) = 0;
  virtual void DoDrawLabelText(Bitmap& target, const Rect& box, const Rect& clip,
                               std::string_view gbk, Colour colour, TextLines lines) = 0;
  virtual void DoShowMessageBox(std::string_view gbkText, std::string_view gbkCaption) = 0;
  virtual void DoReportStartFailure(std::string_view what) { prank::ReportStartFailure(what); }
};

}  // namespace prank
