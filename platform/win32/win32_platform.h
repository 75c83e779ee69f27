#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

#include <windows.h>

#include "platform/win32/win32_face_dib.h"

namespace prank {

class TextDrawer;

// The Windows desktop through user32 and gdi32: the thread's own message queue, window timers,
// one popup window. Everything runs on the one thread that calls it.
//
// The popup is a WS_POPUP window owned by a hidden tool window, which keeps it off the taskbar; it
// stands in the topmost band. Both windows reach this object through the window procedure's
// trampoline. Messages are the system's own: GetMessage and PeekMessage hand the program the
// ones it knows (ticks, pointer input, close requests, the quit request) with the system's record
// inside, and deliver every other one (painting, keys, the interactive move) themselves, as
// Windows does with sent messages; DispatchMessage hands the record back to the system.
//
// Windows runs modal loops of its own (a message box's, the system's window move), and a handler
// that waits inside one takes its messages through our loops. So nothing here leans on a loop
// of the system's: the move by drag is our own, on the pointer capture, and every loop of ours
// gives an open message box's dialog manager its keys.
class Win32Platform final : public Platform {
 public:
  // Registers the window classes. Null, with the reason in `error`, when that fails.
  static std::unique_ptr<Win32Platform> Start(std::string& error);
  explicit Win32Platform(HINSTANCE instance);
  ~Win32Platform() override;
  Win32Platform(const Win32Platform&) = delete;
  Win32Platform& operator=(const Win32Platform&) = delete;

  // ---- Platform
  bool DoTakeMessage(Message& out) override;
  bool DoPeekAtMessage(Message& out) override;
  void DoDeliverMessage(const Message& message) override;
  void DoPostQuitMessage(int code) override;
  void DoWaitMessage(std::uint32_t timeoutMs) override;
  void DoSetTimer(int id, std::uint32_t periodMs) override;
  void DoKillTimer(int id) override;
  std::uint32_t DoTickCount() override;
  std::string DoExecutablePath() override;
  char DoPathSeparator() override { return '\\'; }
  int DoScreenWidth() override;
  int DoScreenHeight() override;
  // The program declares no awareness of density: Windows itself shows it enlarged.
  int DoDisplayScale() override { return 1; }
  bool DoOpenWindow(int width, int height, WindowHandler& handler) override;
  void DoDestroyWindow() override;
  bool DoWindowExists() override { return handler_ != nullptr; }
  Rect DoWindowRect() override;
  void DoShowWindow(bool visible) override;
  bool DoIsWindowVisible() override;
  void DoSetOutline(const std::vector<Rect>& outline) override;
  void DoSetCursor(PointerShape shape) override;
  void DoSetCapture() override;
  void DoReleaseCapture() override;
  void DoBeginInteractiveMove(Point grabbed) override;
  void DoPresent(const Bitmap& face, const Rect& area) override;
  void DoSetIcon(const Bitmap& icon) override;
  void DoDrawLabelText(Bitmap& target, const Rect& box, const Rect& clip, std::string_view gbk,
                       Colour colour, TextLines lines) override;
  void DoShowMessageBox(std::string_view gbkText, std::string_view gbkCaption) override;

 private:
  void DoMoveWindow(int left, int top) override;
  static constexpr const wchar_t* kPopupClass = L"PrankPopup";
  static constexpr const wchar_t* kOwnerClass = L"PrankPopupOwner";

  // ---- Messages (win32_messages.cpp)
  // The program's view of a native message; nullopt for one that is the system's business only.
  std::optional<Message> ProgramMessage(const MSG& native) const;
  static void DeliverNative(const MSG& native);

  // ---- Window procedure (win32_window_procedure.cpp)
  static LRESULT CALLBACK WindowProcedure(HWND window, UINT id, WPARAM wParam, LPARAM lParam);
  LRESULT HandleWindowMessage(HWND window, UINT id, WPARAM wParam, LPARAM lParam);
  bool SetCursorFor(LPARAM hitTest);
  void Paint();
  // The move by drag: the window follows the pointer, at the client point `at`, until the left
  // button goes up or the capture is lost.
  bool PartOfOwnMove(const MSG& native) const;
  void FollowOwnMove(POINT at);
  void EndOwnMove();

  // ---- Window (win32_window.cpp)
  void ReleaseWindowResources();

  HINSTANCE instance_;
  WindowHandler* handler_ = nullptr;
  HWND owner_ = nullptr;   // the hidden tool window that owns the popup
  HWND window_ = nullptr;  // the popup
  Point size_;
  std::unique_ptr<FaceDib> face_;
  HCURSOR arrowCursor_;
  HCURSOR handCursor_;
  PointerShape cursor_ = PointerShape::Arrow;
  HICON icon_ = nullptr;
  // The program holds the pointer (the close button's hover or press). Windows lets a window
  // hold it only while a button is down or the pointer is over it, so the pointer's leaving is
  // also watched for, and reported to the program as a movement.
  bool captureWanted_ = false;
  bool moving_ = false;  // our own move by drag is on
  POINT moveGrab_{};     // where in the window the pointer holds it, during the move
  // Made at the first text drawn: the font costs only when text is drawn.
  std::unique_ptr<TextDrawer> text_;
};

}  // namespace prank
