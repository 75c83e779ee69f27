/*
 * Keeps the window's face in a DIB section selected into a memory DC: Update copies rows of a
 * Bitmap straight into its pixels, and Paint blits any area onto a window's DC. If the DC or DIB
 * cannot be made, pixels_ stays null and both do nothing.
 */
#include "platform/win32/win32_face_dib.h"

#include <cstring>

#include "platform/text/gdi_dib.h"

namespace prank {

FaceDib::FaceDib(int width, int height, Pixel fill)
    : width_(width), height_(height), dc_(CreateCompatibleDC(nullptr)) {
  if (!dc_) return;
  Pixel* bits = nullptr;
  dib_ = CreateTopDownDib(dc_, width, height, &bits);
  if (!dib_) return;
  // The DC's first bitmap is kept so the destructor can select it back before deleting the DIB.
  initialBitmap_ = SelectObject(dc_, dib_);
  pixels_ = bits;
  Update(Bitmap(width, height, fill), Bounds());
}

FaceDib::~FaceDib() {
  if (dib_) {
    SelectObject(dc_, initialBitmap_);
    DeleteObject(dib_);
  }
  if (dc_) DeleteDC(dc_);
}

void FaceDib::Update(const Bitmap& face, const Rect& area) {
  if (!pixels_) return;
  // GDI may still be drawing from the DIB; our writes must come after.
  GdiFlush();
  // Rows are width_ pixels apart, so row 3 of a 100-wide face starts 300 pixels in.
  for (int y = area.y; y < area.Bottom(); ++y) {
    std::memcpy(pixels_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + area.x,
                face.Row(y) + area.x, static_cast<std::size_t>(area.width) * sizeof(Pixel));
  }
}

void FaceDib::Paint(HDC target, const Rect& area) const {
  if (!pixels_) return;
  BitBlt(target, area.x, area.y, area.width, area.height, dc_, area.x, area.y, SRCCOPY);
}

}  // namespace prank
