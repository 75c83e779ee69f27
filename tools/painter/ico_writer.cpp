#include "tools/painter/byte_sink.h"
#include "tools/painter/colour_mix.h"
#include "tools/painter/picture_writers.h"

namespace prank::painter {

std::vector<std::uint8_t> EncodeIco(const IndexedImage& image) {
  constexpr std::uint32_t kDirectorySize = 6 + 16;
  constexpr std::uint32_t kPaletteEntries = 256;
  const auto width = static_cast<std::uint32_t>(image.width);
  const auto height = static_cast<std::uint32_t>(image.height);
  const std::uint32_t pictureStride = (width + 3) / 4 * 4;
  const std::uint32_t maskStride = (width + 31) / 32 * 4;
  const std::uint32_t imageBytes = (pictureStride + maskStride) * height;
  const std::uint32_t resourceBytes = 40 + kPaletteEntries * 4 + imageBytes;

  std::vector<std::uint8_t> out;
  AppendU16(out, 0);                                // reserved
  AppendU16(out, 1);                                // an icon, not a cursor
  AppendU16(out, 1);                                // one image
  out.push_back(static_cast<std::uint8_t>(width));  // 0 would mean 256
  out.push_back(static_cast<std::uint8_t>(height));
  out.push_back(0);   // 256 colours or more
  out.push_back(0);   // reserved
  AppendU16(out, 1);  // planes
  AppendU16(out, 8);  // bits per pixel
  AppendU32(out, resourceBytes);
  AppendU32(out, kDirectorySize);

  // An icon image's header counts the picture and its mask below it.
  AppendInfoHeader(out, image.width, 2 * image.height, 8, imageBytes, kPaletteEntries);
  for (std::uint32_t i = 0; i < kPaletteEntries; ++i) {
    const Pixel p = i < image.palette.size() ? image.palette[i] : 0;
    out.insert(out.end(), {Blue(p), Green(p), Red(p), 0});
  }
  for (int y = image.height - 1; y >= 0; --y) {
    const auto row = image.indices.begin() + static_cast<std::ptrdiff_t>(y) * image.width;
    out.insert(out.end(), row, row + image.width);
    out.resize(out.size() + (pictureStride - width), 0);
  }
  out.resize(out.size() + std::size_t{maskStride} * height, 0);  // all clear: every pixel opaque
  return out;
}

}  // namespace prank::painter
