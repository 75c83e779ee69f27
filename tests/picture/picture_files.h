#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/bitmap.h"

// Small picture files made in memory, for decoder tests. Each is well formed as made; tests damage
// one field at a time with the Patch helpers and the offsets below.
namespace prank::testing {

using Bytes = std::vector<std::uint8_t>;

// Offsets of fields in a BMP file made here.
constexpr std::size_t kBmpRowsOffset = 10;
constexpr std::size_t kBmpInfo = 14;  // the info header; add the field offsets below
// Offsets within an info header.
constexpr std::size_t kInfoSize = 0;
constexpr std::size_t kInfoWidth = 4;
constexpr std::size_t kInfoHeight = 8;
constexpr std::size_t kInfoPlanes = 12;
constexpr std::size_t kInfoBits = 14;
constexpr std::size_t kInfoCompression = 16;
constexpr std::size_t kInfoColoursUsed = 32;
// Offsets in an ICO file made here: its one directory entry, then its image.
constexpr std::size_t kIcoType = 2;
constexpr std::size_t kIcoCount = 4;
constexpr std::size_t kIcoEntrySize = 6 + 8;
constexpr std::size_t kIcoEntryOffset = 6 + 12;
constexpr std::size_t kIcoImage = 22;

// A 24- or 32-bit BMP of `picture`, rows stored bottom-up unless `topDown`.
Bytes DirectBmp(const Bitmap& picture, int bits, bool topDown);

// A palette picture: `indices` top row first, one per pixel.
struct IndexedPicture {
  int width = 0;
  int height = 0;
  int bits = 8;  // 1, 4 or 8
  std::vector<Pixel> palette;
  std::vector<std::uint8_t> indices;

  Bitmap Expected() const;  // what a decoder should make of it
};

Bytes IndexedBmp(const IndexedPicture& picture, bool topDown);
// An ICO with one BMP-in-ICO image of `picture` and an all-clear AND mask.
Bytes IndexedIco(const IndexedPicture& picture);

enum class JpegKind { Baseline, Progressive, Greyscale };
Bytes Jpeg(const Bitmap& picture, JpegKind kind);

void PatchU16(Bytes& bytes, std::size_t at, unsigned value);
void PatchU32(Bytes& bytes, std::size_t at, std::uint32_t value);
Bytes Truncated(const Bytes& bytes, std::size_t length);

// Offset of the first JPEG marker `code` (the byte after FF), or npos.
std::size_t FindJpegMarker(const Bytes& bytes, std::uint8_t code);

// A picture whose every pixel differs from its neighbours, so that misplaced rows or columns
// show.
Bitmap Pattern(int width, int height);

}  // namespace prank::testing
