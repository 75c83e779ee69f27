#pragma once

// Include this before any X11 header: Xlib defines macros (None, CursorShape) that would garble
// our own declarations, so they are read first.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/message_queue.h"
#include "platform/platform.h"
#include "platform/x11/x11_placement.h"

#include <X11/Xlib.h>
// A constant of XQueryBestSize that would hide our own type of that name; we never use it.
#undef CursorShape

#include "platform/x11/x11_atoms.h"
#include "platform/x11/x11_face_pixmap.h"

namespace prank {

class TextDrawer;
class X11MessageBox;

// The Linux desktop through Xlib: one connection, one popup window, our own message queue fed from
// the connection's events. Everything runs on the one thread that calls it.
//
// The popup is two X windows. The top-level one is a plain managed window without decoration, so
// that the window manager keeps it above other windows, off the taskbar, and closes it with its
// own close command; without a window manager all works the same. Managers keep such windows
// (mostly) on the screen and pull back any request that would leave too little of one in view,
// yet the popup must be able to stand partly or wholly below the screen's edge. So the top-level
// window always stands wholly on the screen, and the surface, its one child, which shows the face
// and takes the pointer, stands inside it at whatever offset puts the face where the program
// wants it; the top-level window's shape, the outline moved by that offset, lets only the part of
// the face inside it show. Without the Shape extension the offset stays 0 and the top-level
// window goes where it is told.
//
// Positions are root-window coordinates of the surface: where the face shows on the screen.
class X11Platform final : public Platform, private InputSource {
 public:
  // Connects to the display named by $DISPLAY. Null, with the reason in `error`, when there is
  // none.
  static std::unique_ptr<X11Platform> Connect(std::string& error);
  explicit X11Platform(Display* display);
  ~X11Platform() override;
  X11Platform(const X11Platform&) = delete;
  X11Platform& operator=(const X11Platform&) = delete;

  // ---- Platform
  bool GetMessage(Message& out) override;
  bool PeekMessage(Message& out) override;
  void DispatchMessage(const Message& message) override;
  void PostQuitMessage(int code) override;
  void WaitMessage(std::uint32_t timeoutMs) override;
  void SetTimer(int id, std::uint32_t periodMs) override;
  void KillTimer(int id) override;
  std::uint32_t TickCount() override;
  std::string ExecutablePath() override;
  char PathSeparator() override { return '/'; }
  int ScreenWidth() override;
  int ScreenHeight() override;
  bool CreateWindow(int width, int height, WindowHandler& handler) override;
  void DestroyWindow() override;
  bool WindowExists() override { return handler_ != nullptr; }
  Rect WindowRect() override;
  void MoveWindow(int left, int top) override;
  void ShowWindow(bool visible) override;
  bool IsWindowVisible() override { return visible_; }
  void SetOutline(const std::vector<Rect>& outline) override;
  void SetCursor(CursorShape shape) override;
  void SetCapture() override;
  void ReleaseCapture() override;
  void BeginInteractiveMove() override;
  void Present(const Bitmap& face, const Rect& area) override;
  void SetIcon(const Bitmap& icon) override;
  void DrawText(Bitmap& target, const Rect& box, const Rect& clip, std::string_view gbk,
                Colour colour, TextLines lines) override;
  void ShowMessageBox(std::string_view gbkText, std::string_view gbkCaption) override;

 private:
  // ---- InputSource
  void CollectInput(MessageQueue& queue, std::optional<std::uint32_t> timeoutMs) override;

  // ---- Events (x11_messages.cpp)
  void HandleEvent(const XEvent& event);
  bool OfferToMessageBoxes(const XEvent& event);
  void HandleWindowEvent(const XEvent& event);
  void HandleClientMessage(const XClientMessageEvent& event);
  void HandlePointer(const XEvent& event);
  void PostPointer(MessageType type, PointerButton button, int x, int y, bool leftDown);

  // ---- Window (x11_window.cpp)
  void SetWindowManagerHints();
  // Whether the manager may give the window the keyboard focus: not while a box is open, so that
  // a click on the popup leaves the focus with the box.
  void SetFocusable(bool focusable);
  void SetStateBeforeMapping();
  void Activate();
  bool WindowManagerSupports(Atom feature);
  Rect ScreenRect();
  // Where the top-level window stands: as last written while the server may not know yet.
  Point WindowOrigin();
  void MoveTo(Point to);
  Point OnScreenOrigin(Point surfaceAt);
  void SetSurfaceOffset(Point offset);
  void ApplyShape();
  void OnReported(Point rootPosition);
  void FollowOwnMove(int rootX, int rootY);
  void EndOwnMove();
  void ReleaseWindowResources();

  Display* display_;
  int screen_;
  ::Window root_;
  X11Atoms atoms_;
  MessageQueue queue_;
  bool hasShape_ = false;

  WindowHandler* handler_ = nullptr;
  ::Window window_ = 0;   // the top-level window the manager sees
  ::Window surface_ = 0;  // its child that shows the face and takes the pointer
  ::Window parent_ = 0;   // the manager's frame once it has taken the window, else the root
  Point size_;
  Point offset_;  // the surface's place inside the top-level window
  WindowPlacement placement_{{0, 0}};
  bool visible_ = false;
  bool closeRequested_ = false;
  std::vector<Rect> outline_;
  bool outlineSet_ = false;

  std::unique_ptr<FacePixmap> face_;
  ::Cursor arrowCursor_ = 0;
  ::Cursor handCursor_ = 0;
  CursorShape cursor_ = CursorShape::Arrow;

  bool leftDown_ = false;
  Point lastPressRoot_;  // where the last left press happened, for the manager's move
  bool captured_ = false;
  bool movingOurselves_ = false;  // our own move, when no window manager offers one
  Point moveGrab_;                // the pointer's offset from the popup's corner while moving

  std::vector<X11MessageBox*> openBoxes_;  // innermost last
  // Made at the first text drawn: the fonts cost memory and time only when text is drawn.
  std::unique_ptr<TextDrawer> text_;
};

}  // namespace prank
