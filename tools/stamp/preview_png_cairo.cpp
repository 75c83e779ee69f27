#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/stamp/preview_png.h"

namespace prank {

namespace {

struct SurfaceDestroy {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::string EncodePng(const PreviewPicture& picture) {
  // The picture's pixels are already Cairo's ARGB32, premultiplied (each one opaque or wholly
  // transparent) in native byte order, with no padding at the end of a row.
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, picture.width);
  if (stride != picture.width * 4) throw EncodingFailed("the picture's rows do not suit Cairo");
  std::vector<std::uint32_t> pixels = picture.argb;
  const std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(
      cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                          CAIRO_FORMAT_ARGB32, picture.width, picture.height,
                                          stride));
  std::string png;
  const cairo_status_t status = cairo_surface_write_to_png_stream(surface.get(), Append, &png);
  if (status != CAIRO_STATUS_SUCCESS) {
    throw EncodingFailed(std::string("cannot encode the PNG: ") + cairo_status_to_string(status));
  }
  return png;
}

}  // namespace prank
