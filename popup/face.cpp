/*
 * Composes the popup's face into one scaled buffer and presents only the rectangles that change.
 * Both constructors read the output's scale once, clamped to at least 1, and size the buffer from
 * it. Every setter stores the control's state, then redraws just that control's visible rectangle.
 * A redraw fills the face colour, tiles the background, draws the controls in drawing order, and
 * hands the scaled rectangle to Present.
 */
#include "popup/face.h"

#include <algorithm>

#include "popup/stacking.h"

namespace prank {

namespace {

// Returned for controls without a picture; being static, the reference handed out stays valid.
const Bitmap NoPicture;

}  // namespace

Face::Face(FaceOutput& output, const Pictures& pictures)
    : output_(output),
      pictures_(pictures),
      scale_(std::max(1, output.Scale())),
      pixels_(PopupWidth * scale_, PopupHeight * scale_) {
  SetDesignTexts();
}

// platformOutput_ is declared before output_, so it is built first and output_ binds to a live
// object.
Face::Face(Platform& platform, const Pictures& pictures)
    : platformOutput_(std::in_place, platform),
      output_(*platformOutput_),
      pictures_(pictures),
      scale_(std::max(1, output_.Scale())),
      pixels_(PopupWidth * scale_, PopupHeight * scale_) {
  SetDesignTexts();
}

void Face::SetDesignTexts() {
  for (const ControlLayout& control : Layout) {
    state(control.name) = {std::string(control.designText), control.textColour};
  }
}

void Face::Redraw(const Rect& area) {
  // Clipping is done in window pixels: for example, area {250,170,10,10} becomes {250,170,4,3}
  // against the 254×173 window.
  const Rect clipped = area.Intersect({0, 0, PopupWidth, PopupHeight});
  if (clipped.Empty()) return;
  Compose(clipped);
  output_.Present(pixels_, Scaled(clipped));
}

// Converts window pixels to face pixels: at scale 2, {10,5,20,8} becomes {20,10,40,16}.
Rect Face::Scaled(const Rect& r) const {
  return {r.x * scale_, r.y * scale_, r.width * scale_, r.height * scale_};
}

void Face::SetText(ControlName name, std::string_view text) {
  state(name).text = std::string(text);
  Redraw(VisibleRectOf(name));
}

void Face::SetTextBeforeComposing(ControlName name, std::string_view text) {
  state(name).text = std::string(text);
}

void Face::SetTextColour(ControlName name, Colour colour) {
  state(name).textColour = colour;
  Redraw(VisibleRectOf(name));
}

void Face::SetCloseButtonState(ButtonState newState) {
  buttonState_ = newState;
  Redraw(VisibleRectOf(ControlName::图形按钮1));
}

void Face::Compose(const Rect& area) {
  const Rect scaledArea = Scaled(area);
  // The face colour goes down first, so any part of the area the background leaves uncovered shows
  // it rather than an older compose.
  pixels_.Fill(scaledArea, PixelFromColour(FaceColour));
  // The background picture is tiled from the window's corner at its own size.
  const Bitmap& background = pictures_.background;
  if (!background.Empty()) {
    // Tile origins step in window pixels and are scaled for the blit. Every blit is clipped to
    // scaledArea, so tiles outside the area write nothing.
    for (int y = 0; y < PopupHeight; y += background.Height()) {
      for (int x = 0; x < PopupWidth; x += background.Width()) {
        pixels_.Blit(background, {x * scale_, y * scale_}, scaledArea, scale_);
      }
    }
  }
  // Each control is cut both to its visible rectangle and to the redrawn area, and skipped when
  // nothing of it falls inside.
  for (ControlName name : DrawingOrder()) {
    const Rect clip = VisibleRectOf(name).Intersect(area);
    if (!clip.Empty()) DrawControl(name, clip);
  }
}

const Bitmap& Face::PictureOf(ControlName name) const {
  if (name == ControlName::图片框1) return pictures_.titleBar;
  if (name != ControlName::图形按钮1) return NoPicture;
  // Hover and Pressed fall back to the normal picture when their own picture is empty.
  switch (buttonState_) {
    case ButtonState::Hover:
      if (!pictures_.closeHover.Empty()) return pictures_.closeHover;
      break;
    case ButtonState::Pressed:
      if (!pictures_.closePressed.Empty()) return pictures_.closePressed;
      break;
    case ButtonState::Normal:
      break;
  }
  return pictures_.closeNormal;
}

void Face::DrawControl(ControlName name, const Rect& clip) {
  const ControlLayout& control = LayoutOf(name);
  const ControlState& s = state(name);
  // box is the control's whole scaled rectangle, unclipped, so pictures and text are placed as if
  // whole and only scaledClip limits the writing.
  const Rect box = Scaled(WindowRectOf(name));
  const Rect scaledClip = Scaled(clip);
  switch (control.kind) {
    case ControlKind::PicBox:
    case ControlKind::PicBtn:
      // A button is drawn on black, so a picture smaller than the button would show black.
      pixels_.Fill(scaledClip, PixelFromColour(control.background));
      pixels_.Blit(PictureOf(name), {box.x, box.y}, scaledClip, scale_);
      break;
    case ControlKind::Label:
      pixels_.Fill(scaledClip, PixelFromColour(control.background));
      // A Label fills its background, then draws its text as a TransLabel does, which writes its
      // text straight over whatever lies beneath.
      [[fallthrough]];
    case ControlKind::TransLabel:
      if (!s.text.empty()) {
        output_.DrawLabelText(pixels_, box, scaledClip, s.text, s.textColour, control.lines);
      }
      break;
  }
}

}  // namespace prank
