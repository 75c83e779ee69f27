#pragma once

#include <cstdint>
#include <span>

// The program's pictures, compiled in from the files beside this header, so that it reads no file
// but its own executable. Each is the whole file's bytes, valid for the life of the program.
namespace prank::assets {

std::span<const std::uint8_t> PopupBackground();  // popup_background.bmp
std::span<const std::uint8_t> TitleBar();         // title_bar.jpg
std::span<const std::uint8_t> CloseNormal();      // close_normal.jpg
std::span<const std::uint8_t> CloseHover();       // close_hover.jpg
std::span<const std::uint8_t> ClosePressed();     // close_pressed.jpg
std::span<const std::uint8_t> AppIcon();          // app_icon.ico

}  // namespace prank::assets
