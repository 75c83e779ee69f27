#pragma once

// Our own headers come before the X11 ones, whose macros (CursorShape) would garble them.
#include <memory>
#include <string>
#include <string_view>

#include "platform/bitmap.h"
#include "platform/text/text_drawer.h"

#include <X11/Xlib.h>

namespace prank {

class FacePixmap;

// The message box window: a dialog with the text and one OK button, in a plain, light classic
// look, centred on the screen and sized to its text. It has no owner: it stands transient for the
// root window, modal, and takes the keyboard focus when it appears.
//
// The box only draws itself and reads its own events; whoever shows it runs the loop, hands every
// event to HandleEvent and destroys the box once Dismissed() says so. It is dismissed by a click
// on OK (pressed and released inside the button), by Enter, Space or Esc, and by the window
// manager's close.
class X11MessageBox {
 public:
  X11MessageBox(Display* display, std::string_view gbkText, std::string_view gbkCaption);
  ~X11MessageBox();
  X11MessageBox(const X11MessageBox&) = delete;
  X11MessageBox& operator=(const X11MessageBox&) = delete;

  ::Window Id() const { return window_; }
  // True when the event was the box's.
  bool HandleEvent(const XEvent& event);
  bool Dismissed() const { return dismissed_; }
  // Where the OK button lies, in the box's own pixels.
  Rect OkButton() const { return button_; }

 private:
  void SetProperties(std::string_view gbkCaption, Point at);
  void DrawButton();
  void Repaint(const Rect& area);
  void OnPointer(const XEvent& event);

  Display* display_;
  ::Window window_ = 0;
  Atom wmProtocols_;
  Atom wmDeleteWindow_;

  std::string text_;  // GBK
  TextDrawer textDrawer_;
  Rect textBox_;
  Rect button_;
  Bitmap face_;
  // The face on the server, as the window's background: the server repaints exposures itself.
  std::unique_ptr<FacePixmap> pixmap_;

  bool focusTaken_ = false;
  bool buttonHeld_ = false;       // the left button went down on OK and is still down
  bool pointerOnButton_ = false;  // while held: the button shows pushed only with the pointer on it
  bool dismissed_ = false;
};

}  // namespace prank
