/*
 * Reads a DIB info header into a DibInfo and decodes the padded rows after it into a Bitmap. BMP
 * and ICO decoders call ReadDibInfo first, then pass its result to DecodeDibRows with the palette
 * and row spans. Only the first 40 header bytes are read, so larger header versions are accepted.
 */
#include "platform/picture/dib.h"

#include <cstdlib>

#include "platform/colour.h"
#include "platform/picture/little_endian.h"
#include "platform/picture/picture_limits.h"

namespace prank::picture_format {
namespace {

constexpr std::size_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER; later versions only add fields
constexpr std::size_t kLargestInfoHeader = 124;
constexpr std::uint32_t kUncompressed = 0;

bool IsSupportedDepth(int bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
}

// The palette index of pixel `x` in a row of 1, 4 or 8 bits per pixel, leftmost pixel in the
// highest bits.
unsigned IndexAt(const std::uint8_t* row, int x, int bits) {
  // At 4 bits, perByte is 2. Pixel 3 lies in byte 1 with shift (2-1-1)*4 = 0, the low nibble, and
  // pixel 2 has shift 4, the high nibble.
  const int perByte = 8 / bits;
  const int shift = (perByte - 1 - x % perByte) * bits;
  return (row[x / perByte] >> shift) & ((1u << bits) - 1u);
}

bool DecodeIndexedRow(const std::uint8_t* row, int width, int bits,
                      std::span<const std::uint8_t> palette, Pixel* out) {
  const std::size_t entries = palette.size() / 4;
  for (int x = 0; x < width; ++x) {
    const unsigned index = IndexAt(row, x, bits);
    // One index past a short palette fails the whole picture.
    if (index >= entries) return false;
    const std::uint8_t* entry = palette.data() + std::size_t{index} * 4;
    out[x] = MakePixel(entry[2], entry[1], entry[0]);
  }
  return true;
}

void DecodeDirectRow(const std::uint8_t* row, int width, int bits, Pixel* out) {
  const int step = bits / 8;
  for (int x = 0; x < width; ++x) {
    const std::uint8_t* p = row + static_cast<std::size_t>(x) * static_cast<std::size_t>(step);
    out[x] = MakePixel(p[2], p[1], p[0]);  // a 32-bit pixel's fourth byte is ignored
  }
}

}  // namespace

std::size_t DibRowStride(int width, int bitsPerPixel) {
  const std::size_t bits = static_cast<std::size_t>(width) * static_cast<std::size_t>(bitsPerPixel);
  // Rounds up to whole 32-bit words. For 3 pixels at 24 bits, that is 72 bits, (72+31)/32 = 3
  // words, which is 12 bytes.
  return (bits + 31) / 32 * 4;
}

std::optional<DibInfo> ReadDibInfo(std::span<const std::uint8_t> dib, DibHeight height) {
  if (dib.size() < kInfoHeaderSize) return std::nullopt;
  const std::uint32_t headerSize = ReadU32(dib, 0);
  // The header must lie inside the buffer, because callers take the palette from right after it.
  if (headerSize < kInfoHeaderSize || headerSize > kLargestInfoHeader || headerSize > dib.size()) {
    return std::nullopt;
  }
  const std::int32_t width = ReadI32(dib, 4);
  const std::int32_t storedHeight = ReadI32(dib, 8);
  const int planes = ReadU16(dib, 12);
  const int bits = ReadU16(dib, 14);
  const std::uint32_t compression = ReadU32(dib, 16);
  const std::uint32_t coloursUsed = ReadU32(dib, 32);
  if (planes != 1 || !IsSupportedDepth(bits) || compression != kUncompressed) return std::nullopt;

  DibInfo info;
  info.width = width;
  info.bitsPerPixel = bits;
  info.headerSize = headerSize;
  if (height == DibHeight::PictureAndMask) {
    // ICO heights count the picture and its mask, so a stored 64 gives 32 rows.
    if (storedHeight <= 0 || storedHeight % 2 != 0) return std::nullopt;
    info.height = storedHeight / 2;
  } else {
    info.topDown = storedHeight < 0;
    // A negative height marks top-down rows. llabs on the widened value keeps even the most
    // negative height positive, and SideInRange then rejects it.
    info.height = static_cast<int>(std::llabs(storedHeight));
  }
  if (!SideInRange(width) || !SideInRange(info.height)) return std::nullopt;

  if (bits <= 8) {
    const std::uint32_t full = 1u << bits;
    if (coloursUsed > full) return std::nullopt;
    // A count of 0 means the full palette, for example 256 entries at 8 bits.
    info.paletteEntries = coloursUsed == 0 ? full : coloursUsed;
  }
  return info;
}

Bitmap DecodeDibRows(const DibInfo& info, std::span<const std::uint8_t> palette,
                     std::span<const std::uint8_t> rows) {
  const std::size_t stride = DibRowStride(info.width, info.bitsPerPixel);
  // The product is taken in 64 bits, so a large width times height cannot wrap before the length
  // check.
  if (!Fits(rows.size(), 0, std::uint64_t{stride} * static_cast<std::uint64_t>(info.height))) {
    return {};
  }
  Bitmap picture(info.width, info.height);
  for (int stored = 0; stored < info.height; ++stored) {
    const std::uint8_t* row = rows.data() + static_cast<std::size_t>(stored) * stride;
    // Bottom-up storage puts stored row 0 at the picture's last row.
    Pixel* out = picture.Row(info.topDown ? stored : info.height - 1 - stored);
    if (info.bitsPerPixel <= 8) {
      if (!DecodeIndexedRow(row, info.width, info.bitsPerPixel, palette, out)) return {};
    } else {
      DecodeDirectRow(row, info.width, info.bitsPerPixel, out);
    }
  }
  return picture;
}

}  // namespace prank::picture_format
