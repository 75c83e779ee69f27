#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/bitmap.h"

// The device-independent bitmap that BMP files and the images of ICO files share: an info header,
// a palette for 1, 4 and 8 bits per pixel, and rows padded to four bytes.
namespace prank::picture_format {

struct DibInfo {
  int width = 0;
  int height = 0;  // rows of the picture itself, without an icon's mask
  bool topDown = false;
  int bitsPerPixel = 0;
  std::size_t headerSize = 0;
  std::size_t paletteEntries = 0;  // 0 for 24 and 32 bits per pixel
};

// Whether the header's height counts the picture alone (BMP files) or the picture and its AND mask
// (images inside an ICO file, which are always stored bottom-up).
enum class DibHeight { Picture, PictureAndMask };

// Reads the info header at the start of `dib`. Only uncompressed 1, 4, 8, 24 and 32 bits per pixel
// are accepted, within the size cap.
std::optional<DibInfo> ReadDibInfo(std::span<const std::uint8_t> dib, DibHeight height);

// Bytes of one stored row: `width` pixels of `bitsPerPixel`, padded to a multiple of four.
std::size_t DibRowStride(int width, int bitsPerPixel);

// Decodes the rows at the start of `rows`, looking indices up in `palette` (4 bytes per entry,
// blue, green, red, unused). Empty when the rows do not fit or an index lies past the palette.
Bitmap DecodeDibRows(const DibInfo& info, std::span<const std::uint8_t> palette,
                     std::span<const std::uint8_t> rows);

}  // namespace prank::picture_format
