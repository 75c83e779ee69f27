#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/own_queue_platform.h"

#include <X11/Xlib.h>

#include "platform/x11/x11_atoms.h"
#include "platform/x11/x11_face_pixmap.h"
#include "platform/x11/x11_window_focus.h"

namespace prank {

class TextDrawer;
class X11MessageBox;

// The Linux desktop through Xlib: one connection, one popup window, our own message queue fed from
// the connection's events. Everything runs on the one thread that calls it.
//
// The popup is one override-redirect window: no window manager places, constrains, decorates or
// lists it. Managers keep the windows they manage inside the work area their panels leave, pull
// them back on the screen, frame them and paint their shapes their own way under compositing, yet
// the popup must stand exactly where the program puts it, partly or wholly below the screen's
// edge. An unmanaged window stands where it is moved, so its position is the server's and nothing
// of it shows once it lies outside the screen. What a manager would have done for the window,
// the backend does itself: it looks after the keyboard focus (KeyboardFocus), keeps the window
// above the managed ones while it can be seen, ends the program on Alt+F4, and moves the window
// with the pointer when the user drags it.
//
// The screen is the primary monitor. The program's positions count from its top-left corner, in
// the program's pixels; on a high-density display each of them shows as a square of
// DisplayScale() pixels, as Windows shows a program that declares no awareness of density.
class X11Platform final : public OwnQueuePlatform {
 public:
  // Connects to the display named by $DISPLAY. Null, with the reason in `error`, when there is
  // none.
  static std::unique_ptr<X11Platform> Connect(std::string& error);
  explicit X11Platform(Display* display);
  ~X11Platform() override;
  X11Platform(const X11Platform&) = delete;
  X11Platform& operator=(const X11Platform&) = delete;

  // ---- Platform (the messages and timers are OwnQueuePlatform's)
  std::uint32_t DoTickCount() override;
  std::string DoExecutablePath() override;
  char DoPathSeparator() override { return '/'; }
  int DoScreenWidth() override;
  int DoScreenHeight() override;
  int DoDisplayScale() override { return scale_; }
  // A version of RandR as one number that orders as the versions do.
  static constexpr int RandrVersion(int major, int minor) { return major * 100 + minor; }
  bool DoOpenWindow(int width, int height, WindowHandler& handler) override;
  void DoDestroyWindow() override;
  Rect DoWindowRect() override;
  void DoShowWindow(bool visible) override;
  bool DoIsWindowVisible() override { return visible_; }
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
  // ---- InputSource
  void CollectInput(MessageQueue& queue, std::optional<std::uint32_t> timeoutMs) override;

  // ---- Events (x11_messages.cpp)
  void HandleEvent(const XEvent& event);
  bool OfferToMessageBoxes(const XEvent& event);
  void HandleWindowEvent(const XEvent& event);
  // A focus change, key or close request of the popup's window or of the window that the focus
  // keeps beside it (WindowFocus::Companion); false for any other event.
  bool HandleKeyboardOrCloseEvent(const XEvent& event);
  void HandleClientMessage(const XClientMessageEvent& event);
  void HandlePointer(const XEvent& event);
  void PostPointer(MessageType type, PointerButton button, int x, int y, bool leftDown);

  // ---- Screen (x11_screen.cpp)
  // RandR's version as RandrVersion(major, minor) gives it; 0 without RandR.
  static int ReadRandrVersion(Display* display);
  int ReadDisplayScale();
  // The primary monitor in root pixels.
  Rect ScreenRect();
  // A position of the program's on the root window and back, for the monitor `screen`.
  Point ToRoot(Point program, const Rect& screen) const;
  Point FromRoot(Point root, const Rect& screen) const;
  // A distance in display pixels, such as a place inside the window, in the program's pixels.
  Point ToProgramPixels(Point display) const;

  // ---- Window (x11_window.cpp)
  struct PointerState {
    Point at;            // root pixels
    ::Window under = 0;  // the root's child under the pointer
    unsigned int buttons = 0;
  };
  PointerState QueryPointer();
  // Where `window` stands in its parent, and its size; nothing once it has gone.
  std::optional<Rect> GeometryOf(::Window window);
  void SetWindowProperties();
  void ApplyShape();
  void FollowOwnMove(int rootX, int rootY);
  // Ends a capture or a move: whatever holds the pointer lets go of it.
  void LetGoOfPointer();
  void ReleaseWindowResources();

  // ---- Where the window stands among the others (x11_stacking.cpp)
  // Whether any of the window lies on the screen, as the program last placed it.
  bool OnTheScreen();
  // After a move or a change of the screen's size: the focus and the stacking follow.
  void Placed();
  // The root's events the window needs now: changes of the screen's size always, and the other
  // windows' maps and restacks while the popup can be seen and so must stay above them.
  void WatchDesktop();
  void OnDesktopChange(const XEvent& event);
  void StayAbove(::Window other, bool otherIsUnmanaged);

  // ---- Keys (x11_messages.cpp)
  void OnKey(const XKeyEvent& event);
  // A box stands on the screen; a dismissed box whose loop has not returned yet does not count.
  bool BoxShowing() const;

  Display* display_;
  int screen_;
  ::Window root_;
  X11Atoms atoms_;
  int scale_ = 1;
  bool hasShape_ = false;
  bool hasRandr_ = false;

  ::Window window_ = 0;
  Point size_;  // the program's pixels
  // The last move: where the program put the window, and where on which monitor that was. A move
  // past what the server can place, or between two display pixels, reads back as written.
  Point written_;
  Point writtenRoot_;
  Rect writtenScreen_;
  bool visible_ = false;
  bool closeRequested_ = false;
  std::vector<Rect> outline_;
  bool outlineSet_ = false;

  bool onScreen_ = false;
  long rootEvents_ = NoEventMask;
  std::unique_ptr<WindowFocus> focus_;  // while the window exists

  std::unique_ptr<FacePixmap> face_;
  Colormap colormap_ = 0;  // of the window's visual, when it is not the default one
  ::Cursor arrowCursor_ = 0;
  ::Cursor handCursor_ = 0;
  PointerShape cursor_ = PointerShape::Arrow;

  bool leftDown_ = false;
  bool captured_ = false;
  bool moving_ = false;  // the user drags the window: it follows the pointer until the release
  Point moveGrab_;       // the pointer's offset from the window's corner while moving, root pixels

  std::vector<X11MessageBox*> openBoxes_;  // innermost last
  // Made at the first text drawn, by the popup or a message box, which share it: the fonts cost
  // memory and time only when text is drawn, and only once.
  TextDrawer& Text();
  std::unique_ptr<TextDrawer> text_;
};

}  // namespace prank
