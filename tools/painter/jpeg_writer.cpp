#include <cstdio>  // jpeglib.h needs FILE declared first
#include <cstdlib>

#include <jpeglib.h>

#include "tools/painter/colour_mix.h"
#include "tools/painter/picture_writers.h"

namespace prank::painter {

// libjpeg's defaults are what we want: JFIF, YCbCr with the luminance sampled 2 × 2 against the
// chrominance, Huffman tables from the standard, the accurate integer transform.
std::vector<std::uint8_t> EncodeJpeg(const Bitmap& picture, int quality) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);  // a painter error prints and ends the run
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);

  cinfo.image_width = static_cast<JDIMENSION>(picture.Width());
  cinfo.image_height = static_cast<JDIMENSION>(picture.Height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);  // TRUE: keep the tables within baseline limits
  jpeg_start_compress(&cinfo, TRUE);

  std::vector<JSAMPLE> row(static_cast<std::size_t>(picture.Width()) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    const Pixel* from = picture.Row(static_cast<int>(cinfo.next_scanline));
    for (int x = 0; x < picture.Width(); ++x) {
      JSAMPLE* to = row.data() + static_cast<std::size_t>(x) * 3;
      to[0] = Red(from[x]);
      to[1] = Green(from[x]);
      to[2] = Blue(from[x]);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  std::vector<std::uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return out;
}

}  // namespace prank::painter
