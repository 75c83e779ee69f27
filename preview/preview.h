#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace prank {

// The three texts a copy carries, in GBK, as its block holds them (line breaks as CR LF).
struct PreviewTexts {
  std::string title;
  std::string body;
  std::string signature;
};

// A picture of the popup as a copy shows it once fully raised: its face with the copy's texts, the
// body in its normal colour, the close button at rest, at the program's own size (one pixel per
// program pixel), transparent outside the window's outline.
struct PreviewPicture {
  int width = 0;
  int height = 0;
  // Row by row from the top, 0xAARRGGBB: inside the outline the face's pixel with alpha 0xFF,
  // outside it 0 in all four channels. Every pixel is either opaque or wholly transparent, so
  // this is at once straight and premultiplied alpha: the layout of a Cairo ARGB32 surface and of
  // a top-down 32-bit Windows DIB for AlphaBlend with AC_SRC_ALPHA.
  std::vector<std::uint32_t> argb;

  std::uint32_t At(int x, int y) const {
    return argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)];
  }
  bool Inside(int x, int y) const { return (At(x, y) >> 24) != 0; }
};

// Draws previews with the popup's own face composition, pictures, outline and text drawing. The
// pictures are decoded, the outline cut and the text drawing set up once, when it is made, so a
// window that previews as the user types keeps one and renders each change with it. Not for use
// from two threads at once.
class PreviewRenderer {
 public:
  PreviewRenderer();
  ~PreviewRenderer();
  PreviewRenderer(const PreviewRenderer&) = delete;
  PreviewRenderer& operator=(const PreviewRenderer&) = delete;

  // The popup showing `texts`. Each text is kept as the popup keeps what it reads from a copy:
  // at most its first kMostKeptTextBytes bytes.
  PreviewPicture Render(const PreviewTexts& texts);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace prank
