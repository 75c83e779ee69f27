#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/colour.h"
#include "platform/geometry.h"
#include "platform/platform.h"
#include "texts/appended_texts.h"

namespace prank {

enum class ControlKind : std::uint8_t { PicBox, Label, TransLabel, PicBtn };

// The popup's controls with a face, in layout order. Among controls of one parent an earlier one
// lies on top of a later one. (The two timers have no face; they live in PopupWindow.)
enum class ControlName : std::uint8_t {
  标签_署名,
  图形按钮1,
  透明标签_标题,
  图片框1,
  透明标签2,
  透明标签3,
  图片框2,
  透明标签_内容,
};
inline constexpr std::size_t ControlCount = 8;

struct ControlLayout {
  ControlName name;
  ControlKind kind;
  std::optional<ControlName> parent;  // none: the window itself
  Rect rect;                          // relative to the parent's top-left corner
  PointerShape pointer;
  Colour textColour;
  Colour background;  // PicBox and Label only
  TextLines lines;
  std::string_view designText;  // GBK; replaced by the creation step before the first show
};

// The label that shows each of the texts a copy carries.
constexpr ControlName CaptionOf(AppendedText which) {
  switch (which) {
    case AppendedText::Title:
      return ControlName::透明标签_标题;
    case AppendedText::Body:
      return ControlName::透明标签_内容;
    case AppendedText::Signature:
      break;
  }
  return ControlName::标签_署名;
}

// The window's size in the program's pixels.
inline constexpr int PopupWidth = 254;
inline constexpr int PopupHeight = 173;

inline constexpr Colour Black = ColourFromRef(0x00000000);
inline constexpr Colour White = ColourFromRef(0x00FFFFFF);
inline constexpr Colour BodyNormalColour = ColourFromRef(0x00C06000);
inline constexpr Colour BodyHoverColour = ColourFromRef(0x00FF8800);
// The system's face colour behind everything; the background picture always covers it.
inline constexpr Colour FaceColour = MakeColour(240, 240, 240);
// The background picture's transparent colour: every pixel of another colour is the window.
inline constexpr Colour OutlineKeyColour = MakeColour(255, 0, 255);

// The popup's layout: place, size, parent, pointer and colours of every control.
extern const std::array<ControlLayout, ControlCount> Layout;

inline const ControlLayout& LayoutOf(ControlName name) {
  return Layout[static_cast<std::size_t>(name)];
}

// The control's rectangle in window pixels, and the part of it that can show: cut to every parent
// and to the window.
Rect WindowRectOf(ControlName name);
Rect VisibleRectOf(ControlName name);

}  // namespace prank
