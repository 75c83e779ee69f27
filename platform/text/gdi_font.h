#pragma once

#include <windows.h>

namespace prank {

// The default user-interface font, asked for with the Chinese character set. The texts are GBK
// on every system, but the stock font has Chinese glyphs only where it is a Chinese face or
// linked to one (a Chinese Windows; not a Western one without its font links, nor a default Wine
// prefix); asked for this way, the font mapper puts in the system's Chinese face at the stock
// font's size, times `pixelScale`. Null when the system has no such font to make; the caller
// deletes it.
inline HFONT ChineseUserInterfaceFont(int pixelScale) {
  LOGFONTW font{};
  if (GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font) != sizeof font) {
    return nullptr;
  }
  font.lfCharSet = GB2312_CHARSET;
  font.lfHeight *= pixelScale;
  font.lfWidth *= pixelScale;
  return CreateFontIndirectW(&font);
}

}  // namespace prank
