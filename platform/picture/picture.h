#pragma once

#include <cstdint>
#include <span>

#include "platform/bitmap.h"

namespace prank {

// Decodes a BMP, JPEG or ICO picture, recognised by its first bytes ("BM", FF D8, 00 00 01 00),
// at its own size. Returns an empty Bitmap for empty, truncated, oversized or otherwise
// malformed bytes: such a picture is simply not drawn.
Bitmap DecodePicture(std::span<const std::uint8_t> bytes);

}  // namespace prank
