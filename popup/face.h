#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/bitmap.h"
#include "platform/platform.h"
#include "popup/close_button.h"
#include "popup/layout.h"
#include "popup/pictures.h"

namespace prank {

// What composing a face asks of the system: the scale it is drawn at, its text drawn into it, and
// somewhere to show it. The window's face takes them from the platform (PlatformFaceOutput); a
// preview draws its text itself and shows nothing.
class FaceOutput {
 public:
  // The face's pixels to one of the window's, across and down; read once, by the face's
  // constructor.
  virtual int Scale() = 0;
  // As Platform::DrawLabelText, at Scale().
  virtual void DrawLabelText(Bitmap& target, const Rect& box, const Rect& clip,
                             std::string_view gbk, Colour colour, TextLines lines) = 0;
  // As Platform::Present: `area` of `face`, in the face's pixels, has changed.
  virtual void Present(const Bitmap& face, const Rect& area) = 0;

 protected:
  ~FaceOutput() = default;
};

// The window's own: the platform's display scale, text drawing and presenting.
class PlatformFaceOutput final : public FaceOutput {
 public:
  explicit PlatformFaceOutput(Platform& platform) : platform_(platform) {}
  int Scale() override { return platform_.DisplayScale(); }
  void DrawLabelText(Bitmap& target, const Rect& box, const Rect& clip, std::string_view gbk,
                     Colour colour, TextLines lines) override {
    platform_.DrawLabelText(target, box, clip, gbk, colour, lines);
  }
  void Present(const Bitmap& face, const Rect& area) override { platform_.Present(face, area); }

 private:
  Platform& platform_;
};

// The popup's face: one window-sized buffer into which the background picture and the controls
// are composed, bottom of the stacking order first, each cut to its parents. Every change composes
// and presents only the rectangle it touches.
class Face {
 public:
  Face(FaceOutput& output, const Pictures& pictures);
  // The window's face, on the platform's output.
  Face(Platform& platform, const Pictures& pictures);
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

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
  void SetDesignTexts();
  void Compose(const Rect& area);
  Rect Scaled(const Rect& r) const;
  void DrawControl(ControlName name, const Rect& clip);
  const Bitmap& PictureOf(ControlName name) const;

  std::optional<PlatformFaceOutput> platformOutput_;  // when made for a platform
  FaceOutput& output_;
  const Pictures& pictures_;
  int scale_;  // the face's pixels to one of the window's, across and down
  Bitmap pixels_;
  std::array<ControlState, ControlCount> controls_;
  ButtonState buttonState_ = ButtonState::Normal;
};

}  // namespace prank
