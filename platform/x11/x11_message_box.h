#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/bitmap.h"
#include "platform/text/text_drawer.h"
#include "platform/x11/x11_atoms.h"

#include <X11/Xlib.h>

namespace prank {

class FacePixmap;

// The message box window: a dialog with the text and one OK button, in a plain, light classic
// look, sized to its text and centred on `screen` as the user sees it, the manager's frame
// included. It has no owner: it stands transient for the root window, modal, and takes the
// keyboard focus when it appears.
//
// The box only draws itself and reads its own events; whoever shows it runs the loop, hands every
// event to HandleEvent and destroys the box once Dismissed() says so. It is dismissed by a click
// on OK (pressed and released inside the button), by Enter, Space or Esc, and by the window
// manager's close.
class X11MessageBox {
 public:
  // `scale` enlarges the box as the display enlarges the popup; `screen` is in root pixels. The
  // box draws with `text`, the backend's drawer, which draws at the same scale.
  X11MessageBox(Display* display, const X11Atoms& atoms, const Rect& screen, TextDrawer& text,
                int scale, std::string_view gbkText, std::string_view gbkCaption);
  // A box with a text drawer of its own, for a box shown without a backend.
  X11MessageBox(Display* display, const X11Atoms& atoms, const Rect& screen, int scale,
                std::string_view gbkText, std::string_view gbkCaption);
  ~X11MessageBox();
  X11MessageBox(const X11MessageBox&) = delete;
  X11MessageBox& operator=(const X11MessageBox&) = delete;

  ::Window Id() const { return window_; }
  // True when the event was the box's.
  bool HandleEvent(const XEvent& event);
  bool Dismissed() const { return dismissed_; }
  // Where the OK button lies, in the box's own (display) pixels.
  Rect OkButton() const { return button_; }

 private:
  X11MessageBox(Display* display, const X11Atoms& atoms, const Rect& screen,
                std::unique_ptr<TextDrawer> ownText, TextDrawer* sharedText, int scale,
                std::string_view gbkText, std::string_view gbkCaption);

  // The face: the box sized to its text and caption, the text and the button drawn.
  void LayOut(std::string_view gbkCaption);
  // The window at `at`, with all the box tells the manager.
  void CreateWindow(Point at, std::string_view gbkCaption);
  // What the box tells the window manager.
  void SetCaption(std::string_view gbkCaption);
  void SetDialogHints();
  void SetDialogFrame();
  // The manager's frame round the box: left, right, top, bottom.
  std::optional<std::array<long, 4>> FrameExtents();
  std::optional<std::array<long, 4>> AskFrameExtents();
  bool ManagerRuns();
  // Whether the running manager says it tells a window's frame before mapping it.
  bool ManagerAnswersFrameExtentRequests();
  // Where the box goes so that its frame, `extents` wide, stands in the middle of the screen.
  Point Centred(const std::array<long, 4>& extents) const;
  std::array<long, 4> MeasuredFrameExtents(Point inner);
  // Moves the box towards the middle, unless it stands there.
  void CentreFrame();
  void DrawButton();
  void Repaint(const Rect& area);
  void OnPointer(const XEvent& event);

  Display* display_;
  const X11Atoms& atoms_;
  Rect screen_;
  int scale_;
  ::Window window_ = 0;

  std::string text_;                           // GBK
  std::unique_ptr<TextDrawer> ownTextDrawer_;  // when the box has no backend to share one with
  TextDrawer& textDrawer_;
  Rect textBox_;
  Rect button_;
  Bitmap face_;
  // The face on the server, as the window's background: the server repaints exposures itself.
  std::unique_ptr<FacePixmap> pixmap_;

  bool focusTaken_ = false;
  Point requested_;  // where the box last asked to stand
  bool managerRuns_ = false;
  bool mapped_ = false;
  // Set once the box has been seen in the middle, or moved there kMostMoves times in vain: later
  // moves are the user's.
  bool frameCentred_ = false;
  static constexpr int kMostMoves = 4;
  int moves_ = 0;
  std::optional<Point> movedFrom_;  // where the box stood when it last asked to move
  bool buttonHeld_ = false;         // the left button went down on OK and is still down
  bool pointerOnButton_ = false;  // while held: the button shows pushed only with the pointer on it
  bool dismissed_ = false;
};

}  // namespace prank
