#include <algorithm>
#include <csetjmp>
#include <cstddef>
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <vector>

#include <jpeglib.h>

#include "platform/colour.h"
#include "platform/picture/decoders.h"
#include "platform/picture/picture_limits.h"

namespace prank::picture_format {
namespace {

// libjpeg's working memory for one picture. Multi-scan pictures keep every coefficient in memory;
// past this budget libjpeg gives up (it has no backing store) instead of allocating more.
constexpr long kWorkingMemoryBudget = 64L * 1024 * 1024;

// libjpeg reports errors by calling error_exit, which must not return. Ours jumps back to the
// decoding call, which then fails; it never prints. Warnings (corrupt or missing data, which
// libjpeg would paper over with grey) end the decoding the same way, so a damaged picture is
// refused rather than shown half grey.
struct QuietErrors {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

[[noreturn]] void JumpOnError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<QuietErrors*>(cinfo->err)->jump, 1);
}

void JumpOnWarning(j_common_ptr cinfo, int level) {
  if (level < 0) JumpOnError(cinfo);  // levels 0 and up are traces
}

void Silent(j_common_ptr) {}

struct Decoding {
  jpeg_decompress_struct cinfo{};
  QuietErrors errors{};
  std::vector<Pixel> pixels;  // grown row by row, so that a lying header costs nothing up front
  std::vector<JSAMPLE> row;
  int width = 0;
  int height = 0;
};

// Holds nothing with a destructor: a longjmp from libjpeg lands in this frame and returns false.
// Everything that must outlive the jump lives in `d`, owned by the caller.
bool Run(Decoding& d, std::span<const std::uint8_t> file) {
  if (setjmp(d.errors.jump) != 0) return false;
  jpeg_create_decompress(&d.cinfo);
  d.cinfo.mem->max_memory_to_use = kWorkingMemoryBudget;
  jpeg_mem_src(&d.cinfo, file.data(), static_cast<unsigned long>(file.size()));
  if (jpeg_read_header(&d.cinfo, TRUE) != JPEG_HEADER_OK) return false;
  if (!SideInRange(d.cinfo.image_width) || !SideInRange(d.cinfo.image_height)) return false;
  const J_COLOR_SPACE space = d.cinfo.jpeg_color_space;
  if (space != JCS_GRAYSCALE && space != JCS_YCbCr && space != JCS_RGB) return false;

  d.cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&d.cinfo);
  d.width = static_cast<int>(d.cinfo.output_width);
  d.height = static_cast<int>(d.cinfo.output_height);
  d.row.resize(static_cast<std::size_t>(d.width) * 3);
  JSAMPROW rows[1] = {d.row.data()};
  while (d.cinfo.output_scanline < d.cinfo.output_height) {
    if (jpeg_read_scanlines(&d.cinfo, rows, 1) != 1) return false;
    for (int x = 0; x < d.width; ++x) {
      const JSAMPLE* p = d.row.data() + static_cast<std::size_t>(x) * 3;
      d.pixels.push_back(MakePixel(p[0], p[1], p[2]));
    }
  }
  jpeg_finish_decompress(&d.cinfo);
  return true;
}

}  // namespace

Bitmap DecodeJpeg(std::span<const std::uint8_t> file) {
  Decoding d;
  d.cinfo.err = jpeg_std_error(&d.errors.manager);
  d.errors.manager.error_exit = JumpOnError;
  d.errors.manager.emit_message = JumpOnWarning;
  d.errors.manager.output_message = Silent;

  const bool decoded = Run(d, file);
  jpeg_destroy_decompress(&d.cinfo);
  if (!decoded) return {};

  Bitmap picture(d.width, d.height);
  for (int y = 0; y < d.height; ++y) {
    const auto from = d.pixels.begin() + static_cast<std::ptrdiff_t>(y) * d.width;
    std::copy(from, from + d.width, picture.Row(y));
  }
  return picture;
}

}  // namespace prank::picture_format
