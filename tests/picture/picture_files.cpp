/*
 * Builds the picture files the decoder tests feed in: BMPs with direct or palette pixels in either
 * row order, single-image ICOs, and JPEGs encoded through libjpeg. It also patches bytes,
 * truncates files, finds JPEG markers and draws a test pattern. BMP and ICO share the 40-byte info
 * header, the palette writer and the packed-row writer, and every multi-byte field goes through
 * AppendU16 and AppendU32. IndexedPicture holds width, height, bits, palette and top-down
 * row-major indices, and Expected gives the Bitmap a decoder should return for it.
 */
#include "tests/picture/picture_files.h"

#include <cstdio>  // jpeglib.h needs FILE declared first
#include <cstdlib>
#include <string>

#include <jpeglib.h>

namespace prank::testing {
namespace {

// Keeps the eight bits at shift. Blue sits at 0 and red at 16, as the red, green, blue order of
// the JPEG rows below shows.
std::uint8_t Channel(Pixel p, int shift) {
  return static_cast<std::uint8_t>(p >> shift);
}

void AppendU16(Bytes& out, unsigned value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// Low half first, so 0x12345678 is stored as 78 56 34 12.
void AppendU32(Bytes& out, std::uint32_t value) {
  AppendU16(out, value & 0xFFFFu);
  AppendU16(out, value >> 16);
}

// After size, width, height, planes and bits come compression, image size and two resolutions, all
// zero, then colours used and colours important. storedHeight is negative for top-down rows and
// doubled for ICO images.
void AppendInfoHeader(Bytes& out, int width, int storedHeight, int bits, std::uint32_t colours) {
  AppendU32(out, 40);
  AppendU32(out, static_cast<std::uint32_t>(width));
  AppendU32(out, static_cast<std::uint32_t>(storedHeight));
  AppendU16(out, 1);
  AppendU16(out, static_cast<unsigned>(bits));
  AppendU32(out, 0);
  AppendU32(out, 0);
  AppendU32(out, 0);
  AppendU32(out, 0);
  AppendU32(out, colours);
  AppendU32(out, 0);
}

std::size_t Stride(int width, int bits) {
  // Rounds the bits of a row up to whole 32-bit words. Five pixels at 24 bits are 120 bits, which
  // become 128, or 16 bytes.
  return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32 * 4;
}

void AppendPalette(Bytes& out, const std::vector<Pixel>& palette) {
  // Each entry is blue, green, red and a zero byte.
  for (const Pixel p : palette)
    out.insert(out.end(), {Channel(p, 0), Channel(p, 8), Channel(p, 16), 0});
}

// Rows of indices packed at `bits` per pixel, leftmost pixel in the high bits, padded.
void AppendIndexedRows(Bytes& out, const IndexedPicture& picture, bool topDown) {
  for (int stored = 0; stored < picture.height; ++stored) {
    // Bottom-up files store the last row first.
    const int y = topDown ? stored : picture.height - 1 - stored;
    Bytes row(Stride(picture.width, picture.bits), 0);
    for (int x = 0; x < picture.width; ++x) {
      const unsigned index = picture.indices[static_cast<std::size_t>(y * picture.width + x)];
      const int bit = x * picture.bits;
      // At 4 bits, x = 1 starts at bit 4, so shift is 0 and the index fills the low nibble; at 1
      // bit, x = 8 lands in byte 1 with shift 7. An index wider than bits would spill into its
      // neighbours.
      const int shift = 8 - picture.bits - bit % 8;
      row[static_cast<std::size_t>(bit / 8)] |= static_cast<std::uint8_t>(index << shift);
    }
    out.insert(out.end(), row.begin(), row.end());
  }
}

Bytes FileHeaderAndInfo(int width, int storedHeight, int bits, std::size_t paletteEntries,
                        std::size_t rowBytes) {
  // The 14-byte file header, the 40-byte info header, then four bytes per palette entry; the
  // eight-bit sample gives 14 + 40 + 16 = 70.
  const auto rowsOffset = static_cast<std::uint32_t>(14 + 40 + paletteEntries * 4);
  Bytes out = {'B', 'M'};
  // The file size, followed by four reserved zero bytes and the row offset.
  AppendU32(out, rowsOffset + static_cast<std::uint32_t>(rowBytes));
  AppendU32(out, 0);
  AppendU32(out, rowsOffset);
  AppendInfoHeader(out, width, storedHeight, bits, static_cast<std::uint32_t>(paletteEntries));
  return out;
}

}  // namespace

Bitmap IndexedPicture::Expected() const {
  Bitmap out(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Each index must be below the palette size, since palette[] checks no bounds.
      out.Set(x, y, palette[indices[static_cast<std::size_t>(y * width + x)]]);
    }
  }
  return out;
}

Bytes DirectBmp(const Bitmap& picture, int bits, bool topDown) {
  const int height = picture.Height();
  const std::size_t stride = Stride(picture.Width(), bits);
  Bytes out = FileHeaderAndInfo(picture.Width(), topDown ? -height : height, bits, 0,
                                stride * static_cast<std::size_t>(height));
  for (int stored = 0; stored < height; ++stored) {
    const int y = topDown ? stored : height - 1 - stored;
    const std::size_t start = out.size();
    for (int x = 0; x < picture.Width(); ++x) {
      const Pixel p = picture.At(x, y);
      out.insert(out.end(), {Channel(p, 0), Channel(p, 8), Channel(p, 16)});
      if (bits == 32) out.push_back(0xA5);  // the fourth byte carries nothing for us
    }
    // Pads the row with zeros to the stride, e.g. from 15 bytes to 16 for five 24-bit pixels.
    out.resize(start + stride, 0);
  }
  return out;
}

Bytes IndexedBmp(const IndexedPicture& picture, bool topDown) {
  Bytes out = FileHeaderAndInfo(
      picture.width, topDown ? -picture.height : picture.height, picture.bits,
      picture.palette.size(),
      Stride(picture.width, picture.bits) * static_cast<std::size_t>(picture.height));
  AppendPalette(out, picture.palette);
  AppendIndexedRows(out, picture, topDown);
  return out;
}

Bytes IndexedIco(const IndexedPicture& picture) {
  Bytes image;
  // The stored height covers the picture and its AND mask, hence twice the height.
  AppendInfoHeader(image, picture.width, 2 * picture.height, picture.bits,
                   static_cast<std::uint32_t>(picture.palette.size()));
  AppendPalette(image, picture.palette);
  AppendIndexedRows(image, picture, false);
  // An AND mask of zeros, one bit a pixel with rows padded to four bytes.
  image.resize(image.size() + Stride(picture.width, 1) * static_cast<std::size_t>(picture.height),
               0);

  Bytes out;
  // A reserved 0, type 1 for an icon, and a count of one image.
  AppendU16(out, 0);
  AppendU16(out, 1);
  AppendU16(out, 1);
  // Width and height take one byte each, followed by a zero colour count and a zero reserved byte.
  out.insert(out.end(), {static_cast<std::uint8_t>(picture.width),
                         static_cast<std::uint8_t>(picture.height), 0, 0});
  AppendU16(out, 1);
  AppendU16(out, static_cast<unsigned>(picture.bits));
  AppendU32(out, static_cast<std::uint32_t>(image.size()));
  // The image comes straight after the six-byte header and this sixteen-byte entry, which is where
  // kIcoImage has to point.
  AppendU32(out, static_cast<std::uint32_t>(kIcoImage));
  out.insert(out.end(), image.begin(), image.end());
  return out;
}

Bytes Jpeg(const Bitmap& picture, JpegKind kind) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(picture.Width());
  cinfo.image_height = static_cast<JDIMENSION>(picture.Height());
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  // TRUE limits the quantisation tables to baseline values.
  jpeg_set_quality(&cinfo, 95, TRUE);
  // Greyscale output keeps one component, so the RGB input is reduced to luma.
  if (kind == JpegKind::Greyscale) jpeg_set_colorspace(&cinfo, JCS_GRAYSCALE);
  if (kind == JpegKind::Progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(picture.Width()) * 3);
  while (cinfo.next_scanline < cinfo.image_height) {
    const int y = static_cast<int>(cinfo.next_scanline);
    for (int x = 0; x < picture.Width(); ++x) {
      const Pixel p = picture.At(x, y);
      row[static_cast<std::size_t>(x) * 3] = Channel(p, 16);
      row[static_cast<std::size_t>(x) * 3 + 1] = Channel(p, 8);
      row[static_cast<std::size_t>(x) * 3 + 2] = Channel(p, 0);
    }
    JSAMPROW rows[1] = {row.data()};
    // Writes one scanline per call. next_scanline advances each time, which ends the loop.
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  // Copies the library's buffer before the compressor is destroyed and the buffer released with
  // free.
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return out;
}

void PatchU16(Bytes& bytes, std::size_t at, unsigned value) {
  bytes.at(at) = static_cast<std::uint8_t>(value);
  bytes.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
}

void PatchU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  PatchU16(bytes, at, value & 0xFFFFu);
  PatchU16(bytes, at + 2, value >> 16);
}

Bytes Truncated(const Bytes& bytes, std::size_t length) {
  // length must not exceed bytes.size().
  return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
}

std::size_t FindJpegMarker(const Bytes& bytes, std::uint8_t code) {
  // Returns the first 0xFF followed by code, or npos if there is none.
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] == code) return i;
  }
  return std::string::npos;
}

Bitmap Pattern(int width, int height) {
  Bitmap out(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The channels wrap modulo 256 through the casts. In a 5 × 3 pattern, red (37x + y) already
      // differs for every pixel.
      out.Set(x, y,
              MakePixel(static_cast<std::uint8_t>(x * 37 + y), static_cast<std::uint8_t>(y * 53),
                        static_cast<std::uint8_t>(x * 11 + y * 7 + 3)));
    }
  }
  return out;
}

}  // namespace prank::testing
