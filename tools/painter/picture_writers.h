#pragma once

#include <cstdint>
#include <vector>

#include "platform/bitmap.h"
#include "tools/painter/indexed_image.h"

// File formats the painter writes, each as the bytes of a whole file.
namespace prank::painter {

// Uncompressed 24-bit BMP, rows stored bottom-up.
std::vector<std::uint8_t> EncodeBmp(const Bitmap& picture);

// Baseline JFIF JPEG, 8-bit YCbCr with 2 × 2 chroma subsampling.
std::vector<std::uint8_t> EncodeJpeg(const Bitmap& picture, int quality);

// An ICO file holding one 8-bit palette image (BMP-in-ICO), with an AND mask that leaves every
// pixel opaque.
std::vector<std::uint8_t> EncodeIco(const IndexedImage& image);

}  // namespace prank::painter
