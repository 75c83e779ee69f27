#include <algorithm>
#include <array>
#include <optional>

#include "platform/picture/decoders.h"
#include "platform/picture/dib.h"
#include "platform/picture/little_endian.h"

namespace prank::picture_format {
namespace {

constexpr std::size_t kDirectoryHeaderSize = 6;
constexpr std::size_t kDirectoryEntrySize = 16;
constexpr std::array<std::uint8_t, 4> kPngSignature = {0x89, 'P', 'N', 'G'};

struct IconEntry {
  int side = 0;  // the larger of width and height, as the directory gives them
  int bitsPerPixel = 0;
  std::uint32_t size = 0;
  std::uint32_t offset = 0;
};

IconEntry ReadEntry(std::span<const std::uint8_t> file, std::size_t at) {
  // A width or height byte of 0 stands for 256.
  const int width = file[at] == 0 ? 256 : file[at];
  const int height = file[at + 1] == 0 ? 256 : file[at + 1];
  return {std::max(width, height), ReadU16(file, at + 6), ReadU32(file, at + 8),
          ReadU32(file, at + 12)};
}

// The largest image, and among images of one size the one with the most colours.
std::optional<IconEntry> BestEntry(std::span<const std::uint8_t> file, int count) {
  std::optional<IconEntry> best;
  for (int i = 0; i < count; ++i) {
    const IconEntry entry =
        ReadEntry(file, kDirectoryHeaderSize + static_cast<std::size_t>(i) * kDirectoryEntrySize);
    if (!best || entry.side > best->side ||
        (entry.side == best->side && entry.bitsPerPixel > best->bitsPerPixel)) {
      best = entry;
    }
  }
  return best;
}

bool IsPng(std::span<const std::uint8_t> image) {
  return image.size() >= kPngSignature.size() &&
         std::equal(kPngSignature.begin(), kPngSignature.end(), image.begin());
}

// One image of an icon: a device-independent bitmap whose header counts the picture and, below it,
// a 1-bit AND mask of the same size. The mask must be there, but is not applied: our bitmaps carry
// no transparency, and a masked pixel keeps the colour it would show over a black underlay.
Bitmap DecodeIconImage(std::span<const std::uint8_t> image) {
  const auto info = ReadDibInfo(image, DibHeight::PictureAndMask);
  if (!info) return {};
  const std::uint64_t paletteBytes = std::uint64_t{info->paletteEntries} * 4;
  if (!Fits(image.size(), info->headerSize, paletteBytes)) return {};
  const auto rows = image.subspan(info->headerSize + paletteBytes);
  const std::uint64_t height = static_cast<std::uint64_t>(info->height);
  const std::uint64_t pictureBytes = DibRowStride(info->width, info->bitsPerPixel) * height;
  const std::uint64_t maskBytes = DibRowStride(info->width, 1) * height;
  if (!Fits(rows.size(), pictureBytes, maskBytes)) return {};
  return DecodeDibRows(*info, image.subspan(info->headerSize, paletteBytes), rows);
}

}  // namespace

// An ICO file: a directory (reserved 0, type 1, image count) of 16-byte entries, each pointing to
// one image. We show the best image and refuse PNG-compressed ones.
Bitmap DecodeIco(std::span<const std::uint8_t> file) {
  if (file.size() < kDirectoryHeaderSize || ReadU16(file, 0) != 0 || ReadU16(file, 2) != 1) {
    return {};
  }
  const int count = ReadU16(file, 4);
  if (count == 0 ||
      !Fits(file.size(), kDirectoryHeaderSize, std::uint64_t{kDirectoryEntrySize} * count)) {
    return {};
  }
  const auto entry = BestEntry(file, count);
  if (!entry || !Fits(file.size(), entry->offset, entry->size)) return {};
  const auto image = file.subspan(entry->offset, entry->size);
  if (IsPng(image)) return {};
  return DecodeIconImage(image);
}

}  // namespace prank::picture_format
