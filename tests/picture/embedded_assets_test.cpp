/*
 * Checks the pictures built into the program through assets: each must decode to its known size.
 * The background BMP must keep its exact outline, frame, band, separator and text colours. The
 * JPEGs must keep their encoding settings and probed colours within a tolerance, and the icon's
 * directory and image header must hold the expected fields. BMP and ICO header fields are read
 * straight from the bytes with little-endian U16 and U32. JPEG settings come from libjpeg's header
 * reader plus a walk over the marker segments to find the frame type.
 */
#include "assets/embedded_assets.h"

#include <gtest/gtest.h>

#include <cstdio>  // jpeglib.h needs FILE declared first
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "platform/picture/outline.h"
#include "platform/picture/picture.h"

namespace prank {
namespace {

// bytes views the embedded data without owning it; width and height are the sizes DecodePicture
// must report for it.
struct Asset {
  std::string name;
  std::span<const std::uint8_t> bytes;
  int width;
  int height;
};

std::vector<Asset> AllAssets() {
  return {
      {"popup_background.bmp", assets::PopupBackground(), 257, 175},
      {"title_bar.jpg", assets::TitleBar(), 189, 25},
      {"close_normal.jpg", assets::CloseNormal(), 40, 19},
      {"close_hover.jpg", assets::CloseHover(), 40, 20},
      {"close_pressed.jpg", assets::ClosePressed(), 39, 21},
      {"app_icon.ico", assets::AppIcon(), 32, 32},
  };
}

// Little-endian readers. Callers keep at + 3, or at + 1 for U16, inside bytes, since span's []
// checks no bounds.
std::uint32_t U32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} | (std::uint32_t{bytes[at + 1]} << 8) |
         (std::uint32_t{bytes[at + 2]} << 16) | (std::uint32_t{bytes[at + 3]} << 24);
}
unsigned U16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return bytes[at] | (bytes[at + 1] << 8);
}

TEST(EmbeddedAssets, DecodeAtTheirSizes) {
  for (const Asset& asset : AllAssets()) {
    const Bitmap picture = DecodePicture(asset.bytes);
    EXPECT_EQ(picture.Width(), asset.width) << asset.name;
    EXPECT_EQ(picture.Height(), asset.height) << asset.name;
  }
}

// ---- The background

class BackgroundPicture : public ::testing::Test {
 protected:
  // Decoded once per test, since gtest builds a fresh fixture for each TEST_F.
  const Bitmap picture = DecodePicture(assets::PopupBackground());

  // Every pixel of `area` (inclusive corners) has `colour`.
  void ExpectArea(int left, int top, int right, int bottom, Pixel colour) const {
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        // ASSERT returns from this helper only, so a mismatch stops the area at its first wrong
        // pixel while the calling test goes on.
        ASSERT_EQ(picture.At(x, y), colour) << "at (" << x << ", " << y << ")";
      }
    }
  }
};

TEST_F(BackgroundPicture, IsAnUncompressedBottomUp24BitBmp) {
  const auto bytes = assets::PopupBackground();
  // Offsets count past the 14-byte file header: 14 is the info header size, 22 the height, 28 the
  // bits per pixel and 30 the compression, 0 meaning none.
  EXPECT_EQ(U32(bytes, 14), 40u);                             // info header
  EXPECT_EQ(static_cast<std::int32_t>(U32(bytes, 22)), 175);  // positive: bottom-up
  EXPECT_EQ(U16(bytes, 28), 24u);
  EXPECT_EQ(U32(bytes, 30), 0u);
}

TEST_F(BackgroundPicture, OutlineIsTheNotchedPanel) {
  std::vector<Rect> expected;
  // Adds one row-high Rect from left to right inclusive, so run(1, 3, 250) adds {3, 1, 248, 1}.
  const auto run = [&](int y, int left, int right) {
    expected.push_back({left, y, right - left + 1, 1});
  };
  // Rows 0, 173 and 174 and columns 0 and 253 to 256 lie outside the panel. The top and bottom two
  // rows are cut in by two and then one pixel to round the corners.
  run(1, 3, 250);
  run(2, 2, 251);
  for (int y = 3; y <= 170; ++y) run(y, 1, 252);
  run(171, 2, 251);
  run(172, 3, 250);
  // 0x00FF00FF is the magenta key, read with red in the low byte as the outline tests check.
  EXPECT_EQ(OutlineRuns(picture, ColourFromRef(0x00FF00FF)), expected);
}

TEST_F(BackgroundPicture, FrameAndCornersHaveTheirExactColours) {
  const Pixel frame = MakePixel(34, 108, 138);
  ExpectArea(3, 1, 250, 1, frame);
  ExpectArea(3, 172, 250, 172, frame);
  ExpectArea(1, 3, 1, 170, frame);
  // The right frame column has another colour on rows 3 to 18 than on the rest of its length.
  ExpectArea(252, 3, 252, 18, MakePixel(47, 115, 143));
  ExpectArea(252, 19, 252, 170, frame);
  // Columns 2 and 251 on rows 2 and 171 are the single pixels inside each notch.
  for (const int x : {2, 251}) {
    EXPECT_EQ(picture.At(x, 2), MakePixel(65, 149, 184));
    EXPECT_EQ(picture.At(x, 171), MakePixel(123, 170, 189));
  }
}

TEST_F(BackgroundPicture, BandsHaveTheirExactRowColours) {
  struct Row {
    int y;
    Pixel colour;
  };
  const std::vector<Row> rows = {
      {2, MakePixel(107, 204, 244)},   {3, MakePixel(62, 189, 241)},
      {9, MakePixel(103, 203, 244)},   {14, MakePixel(147, 218, 247)},
      {20, MakePixel(198, 235, 251)},  {26, MakePixel(228, 246, 253)},
      {27, MakePixel(241, 250, 254)},  {31, MakePixel(255, 255, 255)},
      {141, MakePixel(238, 249, 254)}, {144, MakePixel(237, 249, 254)},
      {170, MakePixel(233, 247, 253)}, {171, MakePixel(238, 249, 254)},
  };
  // Columns clear of the emblem, the sample title and the sample close mark.
  for (const Row& row : rows) {
    ExpectArea(3, row.y, 8, row.y, row.colour);
    ExpectArea(25, row.y, 34, row.y, row.colour);
    ExpectArea(118, row.y, 213, row.y, row.colour);
    ExpectArea(250, row.y, 250, row.y, row.colour);
  }
}

TEST_F(BackgroundPicture, TitleBandRowsBetweenTheGivenOnesChangeSteadily) {
  // At column 5, from row 3 to row 27, no channel may fall from one row to the next. The band may
  // only lighten downward, between the listed rows as well.
  for (int y = 3; y < 27; ++y) {
    const Pixel upper = picture.At(5, y);
    const Pixel lower = picture.At(5, y + 1);
    for (const int shift : {0, 8, 16}) {
      EXPECT_LE((upper >> shift) & 0xFFu, (lower >> shift) & 0xFFu) << "row " << y;
    }
  }
}

TEST_F(BackgroundPicture, SeparatorFadesAtBothEndsAboveAWhiteHighlight) {
  const Pixel line = MakePixel(179, 222, 246);
  // The line spans columns 9 to 244 on row 142. At columns 5 and 248 it must match neither the
  // line colour nor the row above, so the fade still leaves a trace there.
  ExpectArea(9, 142, 244, 142, line);
  ExpectArea(5, 143, 248, 143, MakePixel(255, 255, 255));
  for (const int x : {5, 248}) {
    const Pixel end = picture.At(x, 142);
    EXPECT_NE(end, line);
    EXPECT_NE(end, picture.At(x, 141)) << "the line still shows at x " << x;
  }
}

TEST_F(BackgroundPicture, InnerColumnsAreLighterThanTheBandBesideThem) {
  // The sum of the three channels, from 0 to 765.
  const auto lightness = [&](int x, int y) {
    const Pixel p = picture.At(x, y);
    return ((p >> 16) & 0xFFu) + ((p >> 8) & 0xFFu) + (p & 0xFFu);
  };
  for (int y = 3; y <= 170; ++y) {
    EXPECT_GE(lightness(2, y), lightness(3, y)) << "row " << y;
    EXPECT_GE(lightness(251, y), lightness(250, y)) << "row " << y;
  }
  // These strict checks stop a picture whose inner and band columns are equal on every row from
  // passing.
  EXPECT_GT(lightness(2, 3), lightness(3, 3));
  EXPECT_GT(lightness(251, 160), lightness(250, 160));
}

TEST_F(BackgroundPicture, ViewLinkWordIsDarkNavyInItsBox) {
  const Pixel navy = MakePixel(0, 28, 48);
  Rect box;
  bool found = false;
  // Scans every pixel for the navy and widens box to cover each one found. The first hit seeds
  // box, so the min and max start from a real pixel.
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      if (picture.At(x, y) != navy) continue;
      const Rect pixel = {x, y, 1, 1};
      if (!found) box = pixel;
      box = {std::min(box.x, x), std::min(box.y, y),
             std::max(box.Right(), x + 1) - std::min(box.x, x),
             std::max(box.Bottom(), y + 1) - std::min(box.y, y)};
      found = true;
    }
  }
  // 23 × 11 from (220, 150) puts the word near the bottom right, below the separator on row 142.
  EXPECT_EQ(box, (Rect{220, 150, 23, 11}));
}

// ---- The JPEG pictures

struct JpegHeader {
  bool read = false;
  // Worked out from the frame marker, since the library's header fields do not give it.
  bool baseline = false;
  bool progressive = true;
  bool jfif = false;
  int precision = 0;
  J_COLOR_SPACE space = JCS_UNKNOWN;
  std::vector<std::pair<int, int>> sampling;  // per component, horizontal and vertical
  int width = 0;
  int height = 0;
};

// The code of the frame marker (SOF0 to SOF15) that starts the picture, or 0. libjpeg 6b's API
// does not say which one it read.
int FrameMarker(std::span<const std::uint8_t> bytes) {
  std::size_t at = 2;  // past the start marker
  // Walks the segments while four bytes remain for a marker and its length and the next byte is
  // 0xFF, and stops at anything else.
  while (at + 4 <= bytes.size() && bytes[at] == 0xFF) {
    const int code = bytes[at + 1];
    // 0xC0 to 0xCF are frame markers except 0xC4, 0xC8 and 0xCC, which are the Huffman table, a
    // reserved code and the arithmetic conditioning marker.
    const bool frame = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
    if (frame) return code;
    if (code == 0xDA) return 0;  // a scan before any frame
    // The big-endian length counts itself but not the marker, hence the extra 2. A 16-byte segment
    // at 2 moves at to 20.
    at += 2 + ((std::size_t{bytes[at + 2]} << 8) | bytes[at + 3]);
  }
  return 0;
}

JpegHeader ReadJpegHeader(std::span<const std::uint8_t> bytes) {
  JpegHeader header;
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);  // our own pictures: an error here fails the whole run
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  // TRUE requires an image to follow, not tables alone.
  header.read = jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK;
  // An extended sequential frame (SOF1) would also read as non-progressive, so the marker itself
  // must be SOF0 with Huffman coding.
  header.baseline = FrameMarker(bytes) == 0xC0 && !cinfo.arith_code;
  header.progressive = cinfo.progressive_mode;
  header.jfif = cinfo.saw_JFIF_marker;
  header.precision = cinfo.data_precision;
  header.space = cinfo.jpeg_color_space;
  for (int i = 0; i < cinfo.num_components; ++i) {
    header.sampling.emplace_back(cinfo.comp_info[i].h_samp_factor,
                                 cinfo.comp_info[i].v_samp_factor);
  }
  header.width = static_cast<int>(cinfo.image_width);
  header.height = static_cast<int>(cinfo.image_height);
  // Releases libjpeg's memory; the source bytes stay with the caller's span.
  jpeg_destroy_decompress(&cinfo);
  return header;
}

TEST(JpegPictures, AreBaselineJfifYCbCrWithChromaSampledTwoByTwo) {
  // Luma is sampled twice each way and both chroma components once, which halves chroma in both
  // directions.
  const std::vector<std::pair<int, int>> twoByTwo = {{2, 2}, {1, 1}, {1, 1}};
  for (const Asset& asset : AllAssets()) {
    if (asset.name.ends_with(".jpg") == false) continue;
    const JpegHeader header = ReadJpegHeader(asset.bytes);
    ASSERT_TRUE(header.read) << asset.name;
    EXPECT_TRUE(header.baseline) << asset.name;
    EXPECT_FALSE(header.progressive) << asset.name;
    EXPECT_TRUE(header.jfif) << asset.name;
    EXPECT_EQ(header.precision, 8) << asset.name;
    EXPECT_EQ(header.space, JCS_YCbCr) << asset.name;
    EXPECT_EQ(header.sampling, twoByTwo) << asset.name;
    EXPECT_EQ(header.width, asset.width) << asset.name;
    EXPECT_EQ(header.height, asset.height) << asset.name;
  }
}

TEST(JpegPictures, KeepTheirGradientEndsCloseToTheirColours) {
  struct Probe {
    std::span<const std::uint8_t> bytes;
    int x;
    int y;
    Pixel colour;
    int tolerance;
  };
  // Two rows share their colour in a 2 × 2 subsampled JPEG, so a row whose colour differs
  // sharply from its neighbour's comes back a few units off.
  const std::vector<Probe> probes = {
      {assets::TitleBar(), 50, 0, MakePixel(96, 208, 255), 4},
      {assets::TitleBar(), 50, 1, MakePixel(72, 187, 234), 4},
      {assets::TitleBar(), 120, 2, MakePixel(72, 187, 234), 4},
      {assets::TitleBar(), 50, 24, MakePixel(227, 246, 253), 4},
      {assets::CloseNormal(), 5, 0, MakePixel(102, 207, 252), 4},
      {assets::CloseNormal(), 5, 1, MakePixel(91, 196, 241), 4},
      {assets::CloseNormal(), 5, 18, MakePixel(197, 236, 253), 4},
      {assets::CloseNormal(), 20, 7, MakePixel(200, 250, 255), 6},
      {assets::CloseHover(), 10, 0, MakePixel(245, 108, 76), 6},
      {assets::CloseHover(), 10, 19, MakePixel(202, 239, 255), 4},
      {assets::ClosePressed(), 10, 0, MakePixel(176, 53, 45), 8},
      {assets::ClosePressed(), 10, 1, MakePixel(126, 14, 0), 8},
      {assets::ClosePressed(), 10, 20, MakePixel(212, 241, 255), 4},
  };
  // Each probe decodes its asset again and compares every channel against the probe's own
  // tolerance.
  for (const Probe& probe : probes) {
    const Pixel got = DecodePicture(probe.bytes).At(probe.x, probe.y);
    for (const int shift : {0, 8, 16}) {
      const int want = static_cast<int>((probe.colour >> shift) & 0xFFu);
      const int have = static_cast<int>((got >> shift) & 0xFFu);
      EXPECT_LE(std::abs(want - have), probe.tolerance)
          << "at (" << probe.x << ", " << probe.y << ") " << std::hex << got;
    }
  }
}

// ---- The icon

TEST(IconPicture, HoldsOne32By32ImageIn256Colours) {
  const auto bytes = assets::AppIcon();
  EXPECT_EQ(U16(bytes, 4), 1u);   // one image
  EXPECT_EQ(bytes[6], 32);        // width
  EXPECT_EQ(bytes[7], 32);        // height
  EXPECT_EQ(U16(bytes, 12), 8u);  // bits per pixel
  // 18 is the first entry's image offset. From there, image + 8 and image + 14 are the height and
  // bits fields of its info header.
  const std::size_t image = U32(bytes, 18);
  EXPECT_EQ(U32(bytes, image + 8), 64u);  // the picture and its AND mask
  EXPECT_EQ(U16(bytes, image + 14), 8u);
}

}  // namespace
}  // namespace prank
