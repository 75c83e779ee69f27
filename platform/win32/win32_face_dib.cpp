#include "platform/win32/win32_face_dib.h"

#include <cstring>

namespace prank {

FaceDib::FaceDib(int width, int height, Pixel fill)
    : width_(width), height_(height), dc_(CreateCompatibleDC(nullptr)) {
  if (!dc_) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down, like our bitmaps
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  dib_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dib_) return;
  initialBitmap_ = SelectObject(dc_, dib_);
  pixels_ = static_cast<Pixel*>(bits);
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
