#pragma once

#include <cstdint>
#include <span>

#include "platform/bitmap.h"

// One decoder per file format. Each returns an empty Bitmap for anything it cannot decode whole.
namespace prank::picture_format {

Bitmap DecodeBmp(std::span<const std::uint8_t> file);
Bitmap DecodeIco(std::span<const std::uint8_t> file);
Bitmap DecodeJpeg(std::span<const std::uint8_t> file);

}  // namespace prank::picture_format
