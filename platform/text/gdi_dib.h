#pragma once

#include <windows.h>

#include "platform/colour.h"

namespace prank {

// A 32-bit top-down DIB section, whose pixel layout is our Pixel's, so GDI draws straight into
// pixels we can read and write. Null, with `pixels` left as it was, when the system has no memory
// for it.
inline HBITMAP CreateTopDownDib(HDC dc, int width, int height, Pixel** pixels) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // negative: top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (dib) *pixels = static_cast<Pixel*>(bits);
  return dib;
}

}  // namespace prank
