#pragma once

#include <cstdint>
#include <span>

#include "platform/colour.h"
#include "platform/platform.h"

namespace prank {

// Cuts the window's outline from a picture: every pixel whose colour is not exactly `key` belongs
// to it. False, with the outline left as it was, when the picture is empty or cannot be decoded.
bool SetOutlineFromPicture(Platform& platform, std::span<const std::uint8_t> picture,
                           Colour key = 0x00FFFFFF);

}  // namespace prank
