// Writes the seed corpus of every fuzz target into a folder, one sub-folder per target:
//
//   build/fuzz/fuzz/prank_fuzz_seeds fuzz/corpus
//
// The seeds are small files of our own: stamped blocks and the odd files a copy may end with, a
// corner of the popup's background and its icon, and small pictures of each kind our decoders
// read, made by the picture helpers of our tests.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/embedded_assets.h"
#include "platform/picture/picture.h"
#include "tests/picture/picture_files.h"
#include "tools/stamp/text_block.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using prank::testing::Bytes;

void Write(const fs::path& folder, const std::string& name, const Bytes& bytes) {
  fs::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + (folder / name).string());
}

Bytes FromString(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

Bytes FromSpan(std::span<const std::uint8_t> s) {
  return Bytes(s.begin(), s.end());
}

// A stamped copy of a small stand-in for an executable image.
std::string Stamped(const prank::BlockTexts& texts) {
  const std::string image = "MZ\x90\0\3\0\0\0\4\0\0\0\xFF\xFF\0\0"s + std::string(16, '\xB8');
  return image + prank::EncodeTextBlock(texts, static_cast<std::int32_t>(image.size()));
}

void TextSeeds(const fs::path& folder) {
  // "系统消息", a body of two lines with an ampersand, "小明".
  const prank::BlockTexts gbk = {"\xCF\xB5\xCD\xB3\xCF\xFB\xCF\xA2",
                                 "\xC4\xE3\xBA\xC3 & hello\r\n\xD4\xD9\xBC\xFB",
                                 "\xD0\xA1\xC3\xF7"};
  std::string negative = Stamped(gbk);
  negative.replace(negative.size() - 4, 4, "\xFF\xFF\xFF\xFF");
  Write(folder, "stamped", FromString(Stamped(gbk)));
  Write(folder, "stamped_empty_texts", FromString(Stamped({})));
  Write(folder, "negative_offset", FromString(negative));
  Write(folder, "no_block", FromString("MZ\x90\0\3\0\0\0abc\0\0\0\0\0"s));
  Write(folder, "three_bytes", FromString("a\0b"s));
}

prank::Bitmap Corner(const prank::Bitmap& picture, int width, int height) {
  prank::Bitmap corner(width, height);
  corner.Blit(picture, {0, 0}, corner.Bounds());
  return corner;
}

prank::testing::IndexedPicture Indexed(int width, int height, int bits) {
  prank::testing::IndexedPicture picture{width, height, bits, {}, {}};
  const int colours = 1 << bits;
  for (int i = 0; i < colours; ++i) {
    picture.palette.push_back(prank::MakePixel(static_cast<std::uint8_t>(i * 40),
                                               static_cast<std::uint8_t>(255 - i * 16), 0xFF));
  }
  for (int i = 0; i < width * height; ++i) {
    picture.indices.push_back(static_cast<std::uint8_t>((i * 7 + i / width) % colours));
  }
  return picture;
}

void PictureSeeds(const fs::path& corpus) {
  using prank::testing::DirectBmp;
  using prank::testing::IndexedBmp;
  using prank::testing::IndexedIco;
  using prank::testing::Jpeg;
  using prank::testing::JpegKind;
  using prank::testing::Pattern;
  // The popup's top-left corner: the magenta key around the notched frame.
  const Bytes corner =
      DirectBmp(Corner(prank::DecodePicture(prank::assets::PopupBackground()), 20, 12), 24, false);
  const Bytes icon = FromSpan(prank::assets::AppIcon());
  const Bytes closeButton = FromSpan(prank::assets::CloseNormal());

  Write(corpus / "bmp", "background_corner.bmp", corner);
  Write(corpus / "bmp", "pattern_32_top_down.bmp", DirectBmp(Pattern(5, 3), 32, true));
  Write(corpus / "bmp", "indexed_4.bmp", IndexedBmp(Indexed(6, 4, 4), true));
  Write(corpus / "bmp", "indexed_1.bmp", IndexedBmp(Indexed(9, 2, 1), false));
  Write(corpus / "ico", "app_icon.ico", icon);
  Write(corpus / "ico", "indexed_4.ico", IndexedIco(Indexed(5, 5, 4)));
  Write(corpus / "jpeg", "close_normal.jpg", closeButton);
  Write(corpus / "jpeg", "progressive.jpg", Jpeg(Pattern(9, 7), JpegKind::Progressive));
  Write(corpus / "jpeg", "greyscale.jpg", Jpeg(Pattern(8, 8), JpegKind::Greyscale));
  Write(corpus / "outline", "background_corner.bmp", corner);
  Write(corpus / "outline", "app_icon.ico", icon);
  Write(corpus / "outline", "pattern.jpg", Jpeg(Pattern(6, 5), JpegKind::Baseline));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: prank_fuzz_seeds <corpus folder>\n");
    return 2;
  }
  const fs::path corpus = argv[1];
  try {
    TextSeeds(corpus / "appended_texts");
    TextSeeds(corpus / "text_block");
    PictureSeeds(corpus);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "prank_fuzz_seeds: %s\n", error.what());
    return 1;
  }
  return 0;
}
