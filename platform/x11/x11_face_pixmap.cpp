#include "platform/x11/x11_face_pixmap.h"

#include <bit>
#include <cstdlib>
#include <cstring>

#include <X11/Xutil.h>

namespace prank {

namespace {

// Places an 8-bit channel into the bits of `mask`, keeping its most significant bits.
unsigned long Channel(unsigned int value, unsigned long mask) {
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int width = std::popcount(mask);
  const unsigned long scaled = width >= 8 ? static_cast<unsigned long>(value) << (width - 8)
                                          : static_cast<unsigned long>(value) >> (8 - width);
  return (scaled << shift) & mask;
}

}  // namespace

FacePixmap::FacePixmap(Display* display, Drawable sameScreen, int width, int height, Pixel fill)
    : display_(display) {
  const int screen = DefaultScreen(display);
  const auto depth = static_cast<unsigned int>(DefaultDepth(display, screen));
  image_ = XCreateImage(display, DefaultVisual(display, screen), depth, ZPixmap, 0, nullptr,
                        static_cast<unsigned int>(width), static_cast<unsigned int>(height), 32, 0);
  // XDestroyImage frees the data with free().
  image_->data = static_cast<char*>(std::calloc(
      static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(height), 1));
  pixmap_ = XCreatePixmap(display, sameScreen, static_cast<unsigned int>(width),
                          static_cast<unsigned int>(height), depth);
  gc_ = XCreateGC(display, pixmap_, 0, nullptr);
  Update(Bitmap(width, height, fill), Bounds());
}

FacePixmap::~FacePixmap() {
  XFreeGC(display_, gc_);
  XFreePixmap(display_, pixmap_);
  XDestroyImage(image_);
}

bool FacePixmap::SameLayoutAsPixels() const {
  const int nativeOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  return image_->bits_per_pixel == 32 && image_->byte_order == nativeOrder &&
         image_->red_mask == 0xFF0000 && image_->green_mask == 0xFF00 && image_->blue_mask == 0xFF;
}

void FacePixmap::Update(const Bitmap& face, const Rect& area) {
  if (SameLayoutAsPixels()) {  // the usual 24-bit TrueColor display: rows copy as they are
    for (int y = area.y; y < area.Bottom(); ++y) {
      char* row = image_->data + static_cast<std::ptrdiff_t>(y) * image_->bytes_per_line;
      std::memcpy(row + static_cast<std::ptrdiff_t>(area.x) * 4, face.Row(y) + area.x,
                  static_cast<std::size_t>(area.width) * 4);
    }
  } else {
    for (int y = area.y; y < area.Bottom(); ++y) {
      for (int x = area.x; x < area.Right(); ++x) {
        const Pixel p = face.At(x, y);
        XPutPixel(image_, x, y,
                  Channel((p >> 16) & 0xFF, image_->red_mask) |
                      Channel((p >> 8) & 0xFF, image_->green_mask) |
                      Channel(p & 0xFF, image_->blue_mask));
      }
    }
  }
  XPutImage(display_, pixmap_, gc_, image_, area.x, area.y, area.x, area.y,
            static_cast<unsigned int>(area.width), static_cast<unsigned int>(area.height));
}

}  // namespace prank
