#include "popup/layout.h"

#include "popup/slide_cycle.h"

namespace prank {

namespace {

using enum ControlName;
constexpr auto Arrow = CursorShape::Arrow;
constexpr auto Hand = CursorShape::Hand;
constexpr auto Single = TextLines::Single;

}  // namespace

const std::array<ControlLayout, ControlCount> Layout = {{
    // "淘气包论坛", a short forum name
    {标签_署名,
     ControlKind::Label,
     图片框2,
     {147, 91, 81, 16},
     Arrow,
     BodyNormalColour,
     White,
     Single,
     "\xCC\xD4\xC6\xF8\xB0\xFC\xC2\xDB\xCC\xB3"},
    {图形按钮1,
     ControlKind::PicBtn,
     std::nullopt,
     {214, 2, 38, 19},
     Arrow,
     Black,
     Black,
     Single,
     ""},
    // "prank-popup 1.0 作者：淘气包阿呆"
    {透明标签_标题,
     ControlKind::TransLabel,
     图片框1,
     {0, 1, 176, 24},
     Arrow,
     Black,
     Black,
     Single,
     "prank-popup 1.0 \xD7\xF7\xD5\xDF\xA3\xBA\xCC\xD4\xC6\xF8\xB0\xFC\xB0\xA2\xB4\xF4"},
    {图片框1,
     ControlKind::PicBox,
     std::nullopt,
     {32, 2, 176, 24},
     Arrow,
     Black,
     FaceColour,
     Single,
     ""},
    {透明标签2,
     ControlKind::TransLabel,
     std::nullopt,
     {200, 143, 48, 24},
     Hand,
     Black,
     Black,
     Single,
     ""},
    {透明标签3,
     ControlKind::TransLabel,
     std::nullopt,
     {232, 32, 32, 16},
     Hand,
     Black,
     Black,
     Single,
     ""},
    {图片框2,
     ControlKind::PicBox,
     std::nullopt,
     {12, 27, 236, 109},
     Arrow,
     Black,
     White,
     Single,
     ""},
    // "简单玩具麻,随便玩玩的。"
    {透明标签_内容,
     ControlKind::TransLabel,
     图片框2,
     {4, 19, 216, 74},
     Hand,
     BodyNormalColour,
     Black,
     TextLines::Wrapped,
     "\xBC\xF2\xB5\xA5\xCD\xE6\xBE\xDF\xC2\xE9,\xCB\xE6\xB1\xE3\xCD\xE6\xCD\xE6\xB5\xC4\xA1\xA3"},
}};

Rect WindowRectOf(ControlName name) {
  const ControlLayout& control = LayoutOf(name);
  if (!control.parent) return control.rect;
  const Rect parent = WindowRectOf(*control.parent);
  return control.rect.Offset(parent.x, parent.y);
}

Rect VisibleRectOf(ControlName name) {
  const ControlLayout& control = LayoutOf(name);
  const Rect within =
      control.parent ? VisibleRectOf(*control.parent) : Rect{0, 0, PopupWidth, PopupHeight};
  return WindowRectOf(name).Intersect(within);
}

}  // namespace prank
