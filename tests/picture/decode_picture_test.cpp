/*
 * Checks DecodePicture against picture files built in memory by the testing helpers. BMP and ICO
 * files must give exact pixels in each row order and bit depth, and JPEGs must come close to their
 * colours. An empty Bitmap is expected for every truncation of a good file, for hand-damaged
 * headers and for formats the decoder does not take. Each case carries a name that is streamed
 * into its failure message, so a loop over many cases still points at the one that failed.
 */
#include "platform/picture/picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/picture/picture_files.h"

namespace prank {
namespace {

using testing::Bytes;
using testing::IndexedPicture;

struct Sample {
  std::string name;
  Bytes bytes;
  Bitmap expected;
};

// Four by three at eight bits with a four-colour palette. Indices run row by row from the top, so
// a bottom-up file stores the last four first.
IndexedPicture EightBit() {
  return {4,
          3,
          8,
          {MakePixel(255, 0, 0), MakePixel(0, 128, 0), MakePixel(10, 20, 250), MakePixel(1, 2, 3)},
          {0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 3, 0}};
}

// At four bits a row of five pixels fills two and a half bytes, which Stride rounds up to four.
// The palette has only three entries, so the file records three colours rather than sixteen.
IndexedPicture FourBit() {
  // An odd width leaves half a byte unused at the end of each row.
  return {5,
          2,
          4,
          {MakePixel(0, 0, 0), MakePixel(90, 80, 70), MakePixel(200, 100, 0)},
          {0, 1, 2, 1, 0, 2, 2, 0, 1, 1}};
}

// A row of nine one-bit pixels takes two bytes, the second holding only its leftmost bit, and is
// padded to four.
IndexedPicture OneBit() {
  // Nine pixels cross a byte boundary.
  return {9,
          2,
          1,
          {MakePixel(255, 255, 255), MakePixel(12, 34, 56)},
          {1, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 0, 1, 0}};
}

// Lossless pictures in every layout the decoders take, with the exact pixels they must give.
std::vector<Sample> LosslessSamples() {
  const Bitmap odd = testing::Pattern(5, 3);  // 15 bytes a row: one byte of padding
  // Each direct layout decodes back to the same odd-width pattern, so a slip in padding, row order
  // or the extra byte of 32-bit pixels shows as a pixel mismatch.
  return {
      {"bmp 24-bit bottom-up", testing::DirectBmp(odd, 24, false), odd},
      {"bmp 24-bit top-down", testing::DirectBmp(odd, 24, true), odd},
      {"bmp 32-bit bottom-up", testing::DirectBmp(odd, 32, false), odd},
      {"bmp 32-bit top-down", testing::DirectBmp(odd, 32, true), odd},
      {"bmp 1x1", testing::DirectBmp(testing::Pattern(1, 1), 24, false), testing::Pattern(1, 1)},
      {"bmp 8-bit bottom-up", testing::IndexedBmp(EightBit(), false), EightBit().Expected()},
      {"bmp 8-bit top-down", testing::IndexedBmp(EightBit(), true), EightBit().Expected()},
      {"bmp 4-bit", testing::IndexedBmp(FourBit(), false), FourBit().Expected()},
      {"bmp 1-bit", testing::IndexedBmp(OneBit(), false), OneBit().Expected()},
      {"ico 8-bit", testing::IndexedIco(EightBit()), EightBit().Expected()},
      {"ico 4-bit", testing::IndexedIco(FourBit()), FourBit().Expected()},
      {"ico 1-bit", testing::IndexedIco(OneBit()), OneBit().Expected()},
  };
}

// A 16 × 16 picture of one colour, which JPEG keeps within a unit or two.
Bitmap Flat(Pixel colour) {
  return Bitmap(16, 16, colour);
}

// The expected pixels are the source colours themselves; callers compare them with
// LargestChannelDifference rather than exact equality.
std::vector<Sample> JpegSamples() {
  const Pixel teal = MakePixel(40, 150, 170);
  const Pixel grey = MakePixel(90, 90, 90);
  return {
      {"jpeg baseline", testing::Jpeg(Flat(teal), testing::JpegKind::Baseline), Flat(teal)},
      {"jpeg progressive", testing::Jpeg(Flat(teal), testing::JpegKind::Progressive), Flat(teal)},
      {"jpeg greyscale", testing::Jpeg(Flat(grey), testing::JpegKind::Greyscale), Flat(grey)},
  };
}

// Gives the largest absolute difference over the three low bytes of each pixel, leaving bits 24 to
// 31 out; pixels whose bytes differ by 1, 0 and 2 give 2. It walks a's pixels and indexes b the
// same way, so callers must check that the sizes match first.
int LargestChannelDifference(const Bitmap& a, const Bitmap& b) {
  int largest = 0;
  for (std::size_t i = 0; i < a.Pixels().size(); ++i) {
    for (int shift : {0, 8, 16}) {
      const int p = static_cast<int>((a.Pixels()[i] >> shift) & 0xFFu);
      const int q = static_cast<int>((b.Pixels()[i] >> shift) & 0xFFu);
      largest = std::max(largest, std::abs(p - q));
    }
  }
  return largest;
}

TEST(DecodePicture, GivesTheExactPixelsOfBmpAndIcoPictures) {
  for (const Sample& sample : LosslessSamples()) {
    EXPECT_EQ(DecodePicture(sample.bytes), sample.expected) << sample.name;
  }
}

TEST(DecodePicture, DecodesJpegPicturesCloseToTheirColours) {
  for (const Sample& sample : JpegSamples()) {
    const Bitmap decoded = DecodePicture(sample.bytes);
    // These ASSERTs end the case before LargestChannelDifference could index past a decoded Bitmap
    // of another size.
    ASSERT_EQ(decoded.Width(), 16) << sample.name;
    ASSERT_EQ(decoded.Height(), 16) << sample.name;
    // Two units of room allows for JPEG rounding on a flat colour encoded at quality 95.
    EXPECT_LE(LargestChannelDifference(decoded, sample.expected), 2) << sample.name;
  }
}

// Every prefix, from zero bytes up to one short of the whole file, must be refused, JPEGs
// included.
TEST(DecodePicture, RefusesEveryTruncationOfAGoodPicture) {
  std::vector<Sample> samples = LosslessSamples();
  for (Sample& jpeg : JpegSamples()) samples.push_back(std::move(jpeg));
  for (const Sample& sample : samples) {
    // Proves the whole file decodes first, so a refused prefix can only be blamed on the cut.
    ASSERT_FALSE(DecodePicture(sample.bytes).Empty()) << sample.name;
    for (std::size_t length = 0; length < sample.bytes.size(); ++length) {
      EXPECT_TRUE(DecodePicture(testing::Truncated(sample.bytes, length)).Empty())
          << sample.name << " cut to " << length << " bytes";
    }
  }
}

struct Damage {
  std::string name;
  Bytes bytes;
};

// Takes the bytes by value, so each damaged case gets its own copy and the base file stays as
// built; PatchU32 writes little-endian.
Bytes Patched(Bytes bytes, std::size_t at, std::uint32_t value) {
  testing::PatchU32(bytes, at, value);
  return bytes;
}

// Same as Patched, for 16-bit fields such as the magic, the bit depth and the plane count.
Bytes Patched16(Bytes bytes, std::size_t at, unsigned value) {
  testing::PatchU16(bytes, at, value);
  return bytes;
}

std::vector<Damage> DamagedBmps() {
  using namespace testing;
  // Five by three at 24 bits, so each row carries one padding byte. Field offsets are added to
  // info so the same kInfo names serve the ICO cases below.
  const Bytes direct = DirectBmp(Pattern(5, 3), 24, false);
  const Bytes indexed = IndexedBmp(EightBit(), false);
  const std::size_t info = kBmpInfo;
  Bytes outOfPalette = indexed;
  outOfPalette.back() = 4;  // four colours: index 4 is one past them
  // Points the row data one byte past the end of the file.
  Bytes offsetOnePastEnd =
      Patched(direct, kBmpRowsOffset, static_cast<std::uint32_t>(direct.size() + 1));
  // Each entry changes one field of a valid file. The case "the largest size with too little data"
  // passes the 16384 cap both ways but leaves far fewer row bytes than 16384 × 16384 pixels need.
  // The case "most negative height" is the one height whose negation does not fit in 32 bits.
  return {
      {"empty", {}},
      {"only the magic", {'B', 'M'}},
      {"wrong magic", Patched16(direct, 0, 'B' | ('N' << 8))},
      {"core header", Patched(direct, info + kInfoSize, 12)},
      {"header larger than any version", Patched(direct, info + kInfoSize, 200)},
      {"header past the end", Patched(direct, info + kInfoSize, 100000)},
      {"zero width", Patched(direct, info + kInfoWidth, 0)},
      {"zero height", Patched(direct, info + kInfoHeight, 0)},
      {"negative width", Patched(direct, info + kInfoWidth, static_cast<std::uint32_t>(-5))},
      {"width over the cap", Patched(direct, info + kInfoWidth, 16385)},
      {"height over the cap", Patched(direct, info + kInfoHeight, 16385)},
      {"top-down height over the cap",
       Patched(direct, info + kInfoHeight, static_cast<std::uint32_t>(-16385))},
      {"most negative height", Patched(direct, info + kInfoHeight, 0x80000000u)},
      {"huge width", Patched(direct, info + kInfoWidth, 0x7FFFFFFFu)},
      {"the largest size with too little data",
       Patched(Patched(direct, info + kInfoWidth, 16384), info + kInfoHeight, 16384)},
      {"16 bits per pixel", Patched16(direct, info + kInfoBits, 16)},
      {"zero bits per pixel", Patched16(direct, info + kInfoBits, 0)},
      {"two planes", Patched16(direct, info + kInfoPlanes, 2)},
      {"run-length compressed", Patched(indexed, info + kInfoCompression, 1)},
      {"bit fields", Patched(direct, info + kInfoCompression, 3)},
      {"palette index out of range", outOfPalette},
      {"more colours than the depth allows", Patched(indexed, info + kInfoColoursUsed, 257)},
      {"palette past the end", Patched(indexed, info + kInfoColoursUsed, 200)},
      {"rows past the end", offsetOnePastEnd},
      {"rows start too late",
       Patched(direct, kBmpRowsOffset, static_cast<std::uint32_t>(direct.size() - 4))},
  };
}

std::vector<Damage> DamagedIcos() {
  using namespace testing;
  const Bytes ico = IndexedIco(EightBit());
  const std::size_t info = kIcoImage;
  // The bytes from the image start to the end of the file, which is the size IndexedIco records in
  // the directory entry.
  const std::uint32_t imageSize = static_cast<std::uint32_t>(ico.size() - kIcoImage);
  // The AND mask of a four-pixel-wide, three-row image: one bit a pixel, padded to four bytes a
  // row, times three rows.
  const std::uint32_t maskSize = 4 * 3;
  Bytes png = ico;
  // Overwrites the first four image bytes with the start of a PNG signature, so the entry looks
  // like an embedded PNG.
  png[kIcoImage] = 0x89;
  png[kIcoImage + 1] = 'P';
  png[kIcoImage + 2] = 'N';
  png[kIcoImage + 3] = 'G';
  // The last four-byte row before the mask is the first stored bottom-up, that is the top row. 9
  // is past the four palette entries.
  Bytes outOfPalette = ico;
  outOfPalette[ico.size() - maskSize - 4] = 9;  // a pixel of the top row
  // "odd height" sets the info height to 7, which cannot be twice any height. "height over the
  // cap" doubles 16385 so that only the size cap is broken. "no AND mask" shrinks the entry by
  // exactly maskSize.
  return {
      {"only the magic", {0, 0, 1, 0}},
      {"a cursor", Patched16(ico, kIcoType, 2)},
      {"no images", Patched16(ico, kIcoCount, 0)},
      {"more entries than bytes", Patched16(ico, kIcoCount, 5000)},
      {"image past the end", Patched(ico, kIcoEntryOffset, static_cast<std::uint32_t>(ico.size()))},
      {"image larger than the file", Patched(ico, kIcoEntrySize, imageSize + 1)},
      {"zero-sized image", Patched(ico, kIcoEntrySize, 0)},
      {"offset wraps around", Patched(ico, kIcoEntryOffset, 0xFFFFFFF0u)},
      {"png image", png},
      {"odd height", Patched(ico, info + kInfoHeight, 7)},
      {"top-down image", Patched(ico, info + kInfoHeight, static_cast<std::uint32_t>(-6))},
      {"zero width", Patched(ico, info + kInfoWidth, 0)},
      {"height over the cap", Patched(ico, info + kInfoHeight, 2 * 16385)},
      {"no AND mask", Patched(ico, kIcoEntrySize, imageSize - maskSize)},
      {"palette index out of range", outOfPalette},
      {"compressed image", Patched(ico, info + kInfoCompression, 1)},
  };
}

std::vector<Damage> DamagedJpegs() {
  using namespace testing;
  const Bytes jpeg = Jpeg(Pattern(32, 24), JpegKind::Baseline);
  const std::size_t frame = FindJpegMarker(jpeg, 0xC0);  // then length, precision, height, width
  const std::size_t scan = FindJpegMarker(jpeg, 0xDA);
  const std::size_t huffman = FindJpegMarker(jpeg, 0xC4);  // then length, class, 16 counts
  // JPEG header fields are big-endian, unlike the BMP and ICO fields patched above, so this writes
  // the high byte first into a copy.
  const auto withBigEndian16 = [&](std::size_t at, unsigned value) {
    Bytes out = jpeg;
    out.at(at) = static_cast<std::uint8_t>(value >> 8);
    out.at(at + 1) = static_cast<std::uint8_t>(value);
    return out;
  };
  // Keeps every segment before the scan marker and ends the file there, so no coded data follows.
  Bytes tablesOnly(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(scan));
  tablesOnly.insert(tablesOnly.end(), {0xFF, 0xD9});
  // Half the coded data, then the end marker: libjpeg would fill the rest with grey.
  Bytes cutScan(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>((scan + jpeg.size()) / 2));
  cutScan.insert(cutScan.end(), {0xFF, 0xD9});
  Bytes badHuffman = jpeg;
  // The 16 counts give how many codes have each length from 1 to 16. 255 codes of every length is
  // more than a prefix code of 16 bits can hold.
  for (std::size_t i = 0; i < 16; ++i) badHuffman.at(huffman + 5 + i) = 0xFF;
  Bytes twelveBit = jpeg;
  // The frame length takes frame + 2 and frame + 3, so the precision sits at frame + 4, the height
  // at frame + 5 and the width at frame + 7, as the cases below use.
  twelveBit.at(frame + 4) = 12;
  Bytes garbage = {0xFF, 0xD8};
  // A valid start marker followed by bytes 1, 8, 15 and so on, wrapping past 255.
  for (int i = 0; i < 200; ++i) garbage.push_back(static_cast<std::uint8_t>(i * 7 + 1));
  return {
      {"only the start marker", {0xFF, 0xD8}},
      {"start then end", {0xFF, 0xD8, 0xFF, 0xD9}},
      {"garbage after the start", garbage},
      {"tables without a frame or scan", tablesOnly},
      {"scan cut short", cutScan},
      {"zero height", withBigEndian16(frame + 5, 0)},
      {"zero width", withBigEndian16(frame + 7, 0)},
      {"width over the cap", withBigEndian16(frame + 7, 16385)},
      {"height over the cap", withBigEndian16(frame + 5, 60000)},
      {"12-bit samples", twelveBit},
      {"overfull huffman table", badHuffman},
  };
}

TEST(DecodePicture, RefusesDamagedPictures) {
  std::vector<Damage> cases = DamagedBmps();
  // ICO and JPEG cases join the BMP ones, so a single loop checks all of them.
  for (Damage& d : DamagedIcos()) cases.push_back(std::move(d));
  for (Damage& d : DamagedJpegs()) cases.push_back(std::move(d));
  for (const Damage& d : cases) {
    EXPECT_TRUE(DecodePicture(d.bytes).Empty()) << d.name;
  }
}

TEST(DecodePicture, RefusesUnknownFormats) {
  // The leading bytes of PNG and GIF files and of a cursor, a lowercase BMP magic, and the JPEG
  // start marker with its bytes swapped.
  const std::vector<Bytes> unknown = {
      {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A},
      {'G', 'I', 'F', '8', '9', 'a'},
      {0x00, 0x00, 0x02, 0x00, 0x01, 0x00},  // a cursor file
      {'b', 'm', 0, 0},
      {0xD8, 0xFF},
  };
  for (const Bytes& bytes : unknown) EXPECT_TRUE(DecodePicture(bytes).Empty());
}

TEST(DecodePicture, StaysQuietAboutBrokenJpegs) {
  ::testing::internal::CaptureStderr();
  for (const Damage& d : DamagedJpegs()) DecodePicture(d.bytes);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace prank
