/*
 * Converts the program's 0x00RRGGBB bitmaps into the server's pixel format in a client-side XImage
 * and uploads the changed rectangle into a server pixmap of the same size. The constructor settles
 * the visual and depth, adds a colour cube when the visual is colour-mapped, then creates the
 * zeroed image buffer, the pixmap and its GC. It ends by filling the whole pixmap once through
 * Update. Update copies rows straight across when the image's layout matches the bitmap's, and
 * converts pixel by pixel otherwise.
 */
#include "platform/x11/x11_face_pixmap.h"

#include <bit>
#include <cstdint>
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
  // With a 5-bit mask 0xF800, a value of 0xFF becomes 0xFF >> 3 = 0x1F and then 0x1F << 11 =
  // 0xF800; a 10-bit mask instead shifts the value left by 2.
  const unsigned long scaled = width >= 8 ? static_cast<unsigned long>(value) << (width - 8)
                                          : static_cast<unsigned long>(value) >> (8 - width);
  return (scaled << shift) & mask;
}

}  // namespace

FacePixmap::FacePixmap(Display* display, Drawable sameScreen, int width, int height, Pixel fill,
                       Visual* visual, int depth)
    : display_(display) {
  const int screen = DefaultScreen(display);
  if (!visual) {
    visual = DefaultVisual(display, screen);
    depth = DefaultDepth(display, screen);
  }
  // Colour-mapped visuals have no channel masks: their colours come from the shared map.
  if (visual->c_class != TrueColor && visual->c_class != DirectColor) {
    // With a cube, Update takes each pixel's colour from the cube's nearest entry and ignores the
    // channel masks.
    cube_ = std::make_unique<ColourCube>(display, screen);
  }
  // A bytes_per_line of 0 lets Xlib work out the row stride from the width, depth and 32-bit
  // padding; the pixel data is attached afterwards.
  image_ = XCreateImage(display, visual, static_cast<unsigned int>(depth), ZPixmap, 0, nullptr,
                        static_cast<unsigned int>(width), static_cast<unsigned int>(height), 32, 0);
  // XDestroyImage frees the data with free().
  image_->data = static_cast<char*>(std::calloc(
      static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(height), 1));
  pixmap_ = XCreatePixmap(display, sameScreen, static_cast<unsigned int>(width),
                          static_cast<unsigned int>(height), static_cast<unsigned int>(depth));
  gc_ = XCreateGC(display, pixmap_, 0, nullptr);
  // The first Update covers the whole bounds, so every pixel of the new pixmap has been written.
  Update(Bitmap(width, height, fill), Bounds());
}

FacePixmap::~FacePixmap() {
  XFreeGC(display_, gc_);
  XFreePixmap(display_, pixmap_);
  XDestroyImage(image_);
}

bool FacePixmap::SameLayoutAsPixels() const {
  // A 32-bit word written by this program lands in the image's byte order only when the two orders
  // agree.
  const int nativeOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  return image_->bits_per_pixel == 32 && image_->byte_order == nativeOrder &&
         image_->red_mask == 0xFF0000 && image_->green_mask == 0xFF00 && image_->blue_mask == 0xFF;
}

unsigned long FacePixmap::AlphaBits() const {
  if (image_->depth != 32) return 0;
  // At depth 32 with the usual masks this gives 0xFF000000; at depth 24 it gives 0, so no alpha
  // bits are added.
  return ~(image_->red_mask | image_->green_mask | image_->blue_mask) & 0xFFFFFFFFul;
}

void FacePixmap::Update(const Bitmap& face, const Rect& area) {
  const unsigned long alpha = AlphaBits();
  if (SameLayoutAsPixels()) {  // the usual TrueColor display: rows copy as they are
    // The bitmap's top byte is 0, so ORing these bits in makes every stored pixel fully opaque.
    const auto opaque = static_cast<std::uint32_t>(alpha);
    for (int y = area.y; y < area.Bottom(); ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(image_->data + static_cast<std::ptrdiff_t>(y) *
                                                                      image_->bytes_per_line);
      const Pixel* from = face.Row(y) + area.x;
      for (int x = 0; x < area.width; ++x) row[area.x + x] = from[x] | opaque;
    }
  } else {
    for (int y = area.y; y < area.Bottom(); ++y) {
      for (int x = area.x; x < area.Right(); ++x) {
        const Pixel p = face.At(x, y);
        XPutPixel(image_, x, y,
                  cube_ ? cube_->Nearest(p)
                        : alpha | Channel((p >> 16) & 0xFF, image_->red_mask) |
                              Channel((p >> 8) & 0xFF, image_->green_mask) |
                              Channel(p & 0xFF, image_->blue_mask));
      }
    }
  }
  // Only the updated area is sent, at the same offsets in both the image and the pixmap.
  XPutImage(display_, pixmap_, gc_, image_, area.x, area.y, area.x, area.y,
            static_cast<unsigned int>(area.width), static_cast<unsigned int>(area.height));
}

}  // namespace prank
