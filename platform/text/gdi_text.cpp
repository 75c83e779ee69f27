#include "platform/text/text_drawer.h"

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/text/gdi_dib.h"
#include "platform/text/gdi_font.h"
#include "platform/wide_text.h"

namespace prank {

namespace {

// The text as DrawTextW takes it: UTF-16 from code page 936, ending where a stored text would end,
// and on one line without its line breaks, which a one-line label never starts and some fonts
// would show as boxes.
std::wstring DisplayText(std::string_view gbk, TextLines lines) {
  std::wstring wide = WideFromGbk(gbk.substr(0, gbk.find('\0')));
  if (lines == TextLines::Single)
    std::erase_if(wide, [](wchar_t c) { return c == L'\r' || c == L'\n'; });
  if (wide.size() > INT_MAX) wide.resize(INT_MAX);
  return wide;
}

// No prefix processing, so "&" shows as itself; no ellipsis; and without DT_NOCLIP the text is
// cut at the rectangle's edges.
UINT Format(TextLines lines) {
  return lines == TextLines::Single ? DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX
                                    : DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX;
}

}  // namespace

// A memory DC with the default user-interface font in its Chinese form, and a 32-bit top-down DIB
// section selected into it, whose pixels are ours to copy in and out: its layout is our Pixel's.
struct TextDrawer::State {
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = nullptr;
  HGDIOBJ initialFont = nullptr;
  HBITMAP canvas = nullptr;
  HGDIOBJ initialBitmap = nullptr;
  Pixel* pixels = nullptr;
  int width = 0;
  int height = 0;

  explicit State(int pixelScale) {
    if (!dc) return;
    font = ChineseUserInterfaceFont(pixelScale);
    initialFont = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
  }
  ~State() {
    if (!dc) return;
    if (canvas) {
      SelectObject(dc, initialBitmap);
      DeleteObject(canvas);
    }
    SelectObject(dc, initialFont);
    if (font) DeleteObject(font);
    DeleteDC(dc);
  }
  State(const State&) = delete;
  State& operator=(const State&) = delete;

  // A canvas of at least `w` × `h` pixels, drawn on only inside its top-left `w` × `h`; null when
  // the system has no memory for it.
  Pixel* Canvas(int w, int h) {
    if (!dc) return nullptr;
    if (w > width || h > height) {
      const int newWidth = std::max(w, width);
      const int newHeight = std::max(h, height);
      Pixel* bits = nullptr;
      HBITMAP bigger = CreateTopDownDib(dc, newWidth, newHeight, &bits);
      if (!bigger) return nullptr;
      const HGDIOBJ previous = SelectObject(dc, bigger);
      if (canvas) {
        DeleteObject(canvas);
      } else {
        initialBitmap = previous;
      }
      canvas = bigger;
      pixels = bits;
      width = newWidth;
      height = newHeight;
    }
    SelectClipRgn(dc, nullptr);
    IntersectClipRect(dc, 0, 0, w, h);
    return pixels;
  }
};

// The Windows backend draws at scale 1 (Windows enlarges a program that declares no awareness of
// density itself); the sim may ask for more.
TextDrawer::TextDrawer(int pixelScale) : state_(std::make_unique<State>(std::max(1, pixelScale))) {}

TextDrawer::~TextDrawer() = default;

void TextDrawer::Draw(Bitmap& target, const Rect& box, const Rect& clip, std::string_view gbk,
                      Colour colour, TextLines lines) {
  const Rect area = box.Intersect(clip).Intersect(target.Bounds());
  if (area.Empty() || gbk.empty() || gbk.front() == '\0') return;
  const std::wstring text = DisplayText(gbk, lines);
  Pixel* canvas = state_->Canvas(area.width, area.height);
  if (text.empty() || !canvas) return;

  // The text goes onto a copy of the area, so that antialiased edges, where the system draws
  // them, blend with what lies beneath.
  const auto stride = static_cast<std::size_t>(state_->width);
  const std::size_t rowBytes = static_cast<std::size_t>(area.width) * sizeof(Pixel);
  for (int y = 0; y < area.height; ++y) {
    std::memcpy(canvas + static_cast<std::size_t>(y) * stride, target.Row(area.y + y) + area.x,
                rowBytes);
  }
  RECT rect{box.x - area.x, box.y - area.y, box.Right() - area.x, box.Bottom() - area.y};
  SetTextColor(state_->dc, static_cast<COLORREF>(ColourRefOf(colour)));
  DrawTextW(state_->dc, text.data(), static_cast<int>(text.size()), &rect, Format(lines));
  GdiFlush();
  // GDI may leave the unused top byte set; our pixels keep it zero so that they compare as values.
  for (int y = 0; y < area.height; ++y) {
    const Pixel* from = canvas + static_cast<std::size_t>(y) * stride;
    Pixel* to = target.Row(area.y + y) + area.x;
    for (int x = 0; x < area.width; ++x) to[x] = from[x] & 0x00FFFFFFu;
  }
}

TextSize TextDrawer::Measure(std::string_view gbk, int wrapWidth) {
  const std::wstring text = DisplayText(gbk, TextLines::Wrapped);
  RECT rect{0, 0, wrapWidth > 0 ? wrapWidth : 0, 0};
  if (!state_->dc) return {};
  // Wrapped, DrawTextW keeps the width and widens it only for a word that does not fit.
  DrawTextW(state_->dc, text.data(), static_cast<int>(text.size()), &rect,
            DT_CALCRECT | (wrapWidth > 0 ? Format(TextLines::Wrapped) : DT_LEFT | DT_NOPREFIX));
  return {static_cast<int>(rect.right - rect.left), static_cast<int>(rect.bottom - rect.top)};
}

}  // namespace prank
