// prank-painter: draws the program's six pictures and writes them into a folder.
//
//   prank-painter <assets folder>
//
// The same painter and libraries always give the same bytes, so the committed pictures can be
// checked by painting them again.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/painter/background_painter.h"
#include "tools/painter/close_button_painter.h"
#include "tools/painter/icon_painter.h"
#include "tools/painter/picture_writers.h"
#include "tools/painter/title_bar_painter.h"

namespace {

// High enough that the described colours survive compression within a few units.
constexpr int kJpegQuality = 95;

bool WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "prank-painter: cannot write %s\n", path.string().c_str());
    return false;
  }
  std::printf("%s: %zu bytes\n", path.string().c_str(), bytes.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace prank::painter;
  if (argc != 2) {
    std::fprintf(stderr, "usage: prank-painter <assets folder>\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const bool written =
      WriteFile(folder / "popup_background.bmp", EncodeBmp(PaintBackground())) &&
      WriteFile(folder / "title_bar.jpg", EncodeJpeg(PaintTitleBar(), kJpegQuality)) &&
      WriteFile(folder / "close_normal.jpg", EncodeJpeg(PaintCloseNormal(), kJpegQuality)) &&
      WriteFile(folder / "close_hover.jpg", EncodeJpeg(PaintCloseHover(), kJpegQuality)) &&
      WriteFile(folder / "close_pressed.jpg", EncodeJpeg(PaintClosePressed(), kJpegQuality)) &&
      WriteFile(folder / "app_icon.ico", EncodeIco(PaintIcon()));
  return written ? 0 : 1;
}
