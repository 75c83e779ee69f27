/*
 * Holds the static layout table and resolves each control's rectangle through its parent chain.
 * The table is indexed by ControlName, so every entry must sit at its enum value's position;
 * LayoutOf reads it by that index. WindowRectOf adds up parent offsets. VisibleRectOf cuts a
 * control to its parent's visible part, which is itself cut the same way, up to the window.
 */
#include "popup/layout.h"

namespace prank {

namespace {

using enum ControlName;
constexpr auto Arrow = PointerShape::Arrow;
constexpr auto Hand = PointerShape::Hand;
constexpr auto Single = TextLines::Single;

}  // namespace

// Entries follow the enum's order, so Layout[i].name is ControlName i. Reordering one without the
// other would give controls each other's layout.
const std::array<ControlLayout, ControlCount> Layout = {{
    // "淘气包论坛", a short forum name
    {.name = 标签_署名,
     .kind = ControlKind::Label,
     .parent = 图片框2,
     .rect = {147, 91, 81, 16},
     .pointer = Arrow,
     .textColour = BodyNormalColour,
     .background = White,
     .lines = Single,
     .designText = "\xCC\xD4\xC6\xF8\xB0\xFC\xC2\xDB\xCC\xB3"},
    {.name = 图形按钮1,
     .kind = ControlKind::PicBtn,
     .parent = std::nullopt,
     .rect = {214, 2, 38, 19},
     .pointer = Arrow,
     .textColour = Black,
     .background = Black,
     .lines = Single,
     .designText = ""},
    // "prank-popup 1.0 作者：淘气包阿呆"
    {.name = 透明标签_标题,
     .kind = ControlKind::TransLabel,
     .parent = 图片框1,
     .rect = {0, 1, 176, 24},
     .pointer = Arrow,
     .textColour = Black,
     .background = Black,
     .lines = Single,
     .designText =
         "prank-popup 1.0 \xD7\xF7\xD5\xDF\xA3\xBA\xCC\xD4\xC6\xF8\xB0\xFC\xB0\xA2\xB4\xF4"},
    {.name = 图片框1,
     .kind = ControlKind::PicBox,
     .parent = std::nullopt,
     .rect = {32, 2, 176, 24},
     .pointer = Arrow,
     .textColour = Black,
     .background = FaceColour,
     .lines = Single,
     .designText = ""},
    {.name = 透明标签2,
     .kind = ControlKind::TransLabel,
     .parent = std::nullopt,
     .rect = {200, 143, 48, 24},
     .pointer = Hand,
     .textColour = Black,
     .background = Black,
     .lines = Single,
     .designText = ""},
    {.name = 透明标签3,
     .kind = ControlKind::TransLabel,
     .parent = std::nullopt,
     .rect = {232, 32, 32, 16},
     .pointer = Hand,
     .textColour = Black,
     .background = Black,
     .lines = Single,
     .designText = ""},
    {.name = 图片框2,
     .kind = ControlKind::PicBox,
     .parent = std::nullopt,
     .rect = {12, 27, 236, 109},
     .pointer = Arrow,
     .textColour = Black,
     .background = White,
     .lines = Single,
     .designText = ""},
    // "简单玩具麻,随便玩玩的。"
    {.name = 透明标签_内容,
     .kind = ControlKind::TransLabel,
     .parent = 图片框2,
     .rect = {4, 19, 216, 74},
     .pointer = Hand,
     .textColour = BodyNormalColour,
     .background = Black,
     .lines = TextLines::Wrapped,
     .designText = "\xBC\xF2\xB5\xA5\xCD\xE6\xBE\xDF\xC2\xE9,"
                   "\xCB\xE6\xB1\xE3\xCD\xE6\xCD\xE6\xB5\xC4\xA1\xA3"},
}};

// Recurses up the parent chain, adding each parent's origin. For example, the title label's
// {0,1,176,24} inside 图片框1 at {32,2} gives {32,3,176,24}.
Rect WindowRectOf(ControlName name) {
  const ControlLayout& control = LayoutOf(name);
  if (!control.parent) return control.rect;
  const Rect parent = WindowRectOf(*control.parent);
  return control.rect.Offset(parent.x, parent.y);
}

// The title label's {32,3,176,24}, cut to 图片框1's visible {32,2,176,24}, leaves {32,3,176,23}. A
// top-level control is cut only to the window.
Rect VisibleRectOf(ControlName name) {
  const ControlLayout& control = LayoutOf(name);
  const Rect within =
      control.parent ? VisibleRectOf(*control.parent) : Rect{0, 0, PopupWidth, PopupHeight};
  return WindowRectOf(name).Intersect(within);
}

}  // namespace prank
