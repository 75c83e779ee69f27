#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/bitmap.h"
#include "platform/platform.h"
#include "popup/close_button.h"
#include "popup/layout.h"
#include "popup/pictures.h"

namespace prank {

// The popup's face: one window-sized buffer into which the background picture and the controls
// are composed, bottom of the stacking order first, each cut to its parents. Every change composes
// and presents only the rectangle it touches.
class Face {
 public:
  Face(Platform& platform, const Pictures& pictures);

  // Composes and presents `area` (window pixels). The face holds the window's pixels at the
  // display's scale: pictures enlarged, text drawn in a larger font.
  void Redraw(const Rect& area);

  const std::string& Text(ControlName name) const { return state(name).text; }
  void SetText(ControlName name, std::string_view text);
  // Sets a text without composing anything: for the creation step, which replaces the design-time
  // texts before the face is first composed, so that they are never laid out.
  void SetTextBeforeComposing(ControlName name, std::string_view text);
  Colour TextColour(ControlName name) const { return state(name).textColour; }
  void SetTextColour(ControlName name, Colour colour);
  ButtonState CloseButtonState() const { return buttonState_; }
  void SetCloseButtonState(ButtonState state);

  const Bitmap& Pixels() const { return pixels_; }

 private:
  struct ControlState {
    std::string text;
    Colour textColour;
  };

  ControlState& state(ControlName name) { return controls_[static_cast<std::size_t>(name)]; }
  const ControlState& state(ControlName name) const {
    return controls_[static_cast<std::size_t>(name)];
  }
  void Compose(const Rect& area);
  Rect Scaled(const Rect& r) const;
  void DrawControl(ControlName name, const Rect& clip);
  const Bitmap& PictureOf(ControlName name) const;

  Platform& platform_;
  const Pictures& pictures_;
  int scale_;  // the face's pixels to one of the window's, across and down
  Bitmap pixels_;
  std::array<ControlState, ControlCount> controls_;
  ButtonState buttonState_ = ButtonState::Normal;
};

}  // namespace prank
