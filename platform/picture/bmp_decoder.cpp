#include "platform/picture/decoders.h"
#include "platform/picture/dib.h"
#include "platform/picture/little_endian.h"

namespace prank::picture_format {

// A BMP file: a 14-byte file header ("BM", size, reserved, offset of the pixel rows), then the
// info header and palette of a device-independent bitmap.
Bitmap DecodeBmp(std::span<const std::uint8_t> file) {
  constexpr std::size_t kFileHeaderSize = 14;
  if (file.size() < kFileHeaderSize || file[0] != 'B' || file[1] != 'M') return {};
  const std::uint32_t rowsOffset = ReadU32(file, 10);

  const auto dib = file.subspan(kFileHeaderSize);
  const auto info = ReadDibInfo(dib, DibHeight::Picture);
  if (!info) return {};
  const std::uint64_t paletteBytes = std::uint64_t{info->paletteEntries} * 4;
  if (!Fits(dib.size(), info->headerSize, paletteBytes) || rowsOffset > file.size()) return {};

  return DecodeDibRows(*info, dib.subspan(info->headerSize, paletteBytes),
                       file.subspan(rowsOffset));
}

}  // namespace prank::picture_format
