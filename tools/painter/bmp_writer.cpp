/*
 * Encodes a Bitmap as a 24-bit BMP. It writes the file header and the shared info header, then the
 * rows from the bottom up, each pixel blue, green, red, each row padded to a multiple of four
 * bytes.
 */
#include "tools/painter/byte_sink.h"
#include "tools/painter/colour_mix.h"
#include "tools/painter/picture_writers.h"

namespace prank::painter {

std::vector<std::uint8_t> EncodeBmp(const Bitmap& picture) {
  constexpr std::uint32_t kHeadersSize = 14 + 40;
  // Rows round up to four bytes: a width of 5 gives 15 bytes of pixels, stored as 16.
  const std::uint32_t stride = (static_cast<std::uint32_t>(picture.Width()) * 3 + 3) / 4 * 4;
  const std::uint32_t imageBytes = stride * static_cast<std::uint32_t>(picture.Height());

  std::vector<std::uint8_t> out = {'B', 'M'};
  AppendU32(out, kHeadersSize + imageBytes);
  AppendU32(out, 0);  // reserved
  AppendU32(out, kHeadersSize);
  AppendInfoHeader(out, picture.Width(), picture.Height(), 24, imageBytes, 0);
  for (int y = picture.Height() - 1; y >= 0; --y) {
    const std::size_t rowStart = out.size();
    for (int x = 0; x < picture.Width(); ++x) {
      const Pixel p = picture.At(x, y);
      out.insert(out.end(), {Blue(p), Green(p), Red(p)});
    }
    // Zero-fills the row's padding after its pixels.
    out.resize(rowStart + stride, 0);
  }
  return out;
}

}  // namespace prank::painter
