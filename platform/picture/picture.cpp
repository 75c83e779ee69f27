/*
 * Picks a decoder by the picture's leading bytes, and returns an empty Bitmap when no signature
 * matches.
 */
#include "platform/picture/picture.h"

#include <algorithm>
#include <initializer_list>

#include "platform/picture/decoders.h"

namespace prank {
namespace {

bool StartsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> magic) {
  // The size check comes first, so std::equal never reads past a short buffer, and a one-byte
  // input matches nothing.
  return bytes.size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes.begin());
}

}  // namespace

Bitmap DecodePicture(std::span<const std::uint8_t> bytes) {
  if (StartsWith(bytes, {'B', 'M'})) return picture_format::DecodeBmp(bytes);
  if (StartsWith(bytes, {0xFF, 0xD8})) return picture_format::DecodeJpeg(bytes);
  if (StartsWith(bytes, {0x00, 0x00, 0x01, 0x00})) return picture_format::DecodeIco(bytes);
  return {};
}

}  // namespace prank
