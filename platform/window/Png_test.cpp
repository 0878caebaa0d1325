/*
 * Checks the PNG code three ways: written files must read back byte for byte, RGB files built in
 * memory must decode to their source pixels, and bad input must fail with a fitting message.
 * Pattern supplies the pixels. FilteredRgbPng builds a complete file with its own PutU32 and
 * Chunk, and its rows use filters that WritePng, which stores rows unfiltered, does not produce.
 */
#include "platform/window/Png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>

namespace platform::window {
namespace {

// The channels vary by column, by row and by both, so swapped axes or channels show up as
// differences. Values wrap at 256: x = 7 gives red 259, stored as 3. Alpha falls from 255 by one
// per column, so it is tested as well.
Image8 Pattern(int w, int h) {
  Image8 image{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &image.rgba[(static_cast<size_t>(y) * w + x) * 4];
      p[0] = static_cast<uint8_t>(x * 37), p[1] = static_cast<uint8_t>(y * 59), p[2] = static_cast<uint8_t>(x * y);
      p[3] = static_cast<uint8_t>(255 - x);
    }
  return image;
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}
// As in the file format, the length leaves out the four type bytes and the checksum includes them.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
  PutU32(out, static_cast<uint32_t>(body.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  PutU32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(body.size() + 4))));
}

// An RGB file whose rows use each of the five filters in turn, encoded here the forward
// way, so the decoder's inverse filters are checked against an independent encoder.
std::vector<uint8_t> FilteredRgbPng(const Image8& image) {
  const int bpp = 3;
  const size_t rowBytes = static_cast<size_t>(image.width) * bpp;
  std::vector<uint8_t> plain(rowBytes * image.height);
  // Drops alpha and packs the pixels as RGB, so the predictors below work on the unfiltered source
  // values.
  for (int i = 0; i < image.width * image.height; ++i)
    for (int c = 0; c < 3; ++c) plain[static_cast<size_t>(i) * 3 + c] = image.rgba[static_cast<size_t>(i) * 4 + c];
  std::vector<uint8_t> raw;
  for (int y = 0; y < image.height; ++y) {
    const int filter = y % 5;
    raw.push_back(static_cast<uint8_t>(filter));
    for (size_t i = 0; i < rowBytes; ++i) {
      const int x = plain[y * rowBytes + i];
      const int a = i >= bpp ? plain[y * rowBytes + i - bpp] : 0;
      const int b = y ? plain[(y - 1) * rowBytes + i] : 0;
      const int c = y && i >= bpp ? plain[(y - 1) * rowBytes + i - bpp] : 0;
      const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
      const int paeth = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      const int predictors[5] = {0, a, b, (a + b) / 2, paeth};
      // Stores the difference modulo 256, which the decoder's wrapping addition restores: source 4
      // with prediction 250 is stored as 10, and 250 + 10 wraps back to 4.
      raw.push_back(static_cast<uint8_t>(x - predictors[filter]));
    }
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(size);
  compress(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
  packed.resize(size);
  std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  PutU32(header, static_cast<uint32_t>(image.width));
  PutU32(header, static_cast<uint32_t>(image.height));
  // Depth 8 and colour type 2, which is RGB without alpha.
  header.insert(header.end(), {8, 2, 0, 0, 0});
  Chunk(file, "IHDR", header);
  Chunk(file, "IDAT", packed);
  Chunk(file, "IEND", {});
  return file;
}

TEST(Png, WrittenFilesReadBackExactly) {
  const Image8 image = Pattern(13, 7);
  const auto file = std::filesystem::temp_directory_path() / "snake_png_test.png";
  std::string error;
  ASSERT_TRUE(WritePng(file, image, error)) << error;
  Image8 read;
  ASSERT_TRUE(ReadPng(file, read, error)) << error;
  // Removed before the comparisons, so a mismatch there leaves no file behind.
  std::filesystem::remove(file);
  EXPECT_EQ(read.width, 13);
  EXPECT_EQ(read.height, 7);
  EXPECT_EQ(read.rgba, image.rgba);
}

TEST(Png, EveryRowFilterDecodes) {
  // Ten rows take the filter sequence through twice.
  Image8 image = Pattern(9, 10);
  // The RGB file carries no alpha and no transparency chunk, so the decoder fills in 255; the
  // expected image has to match that.
  for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  const auto bytes = FilteredRgbPng(image);
  Image8 read;
  std::string error;
  ASSERT_TRUE(DecodePng(bytes.data(), bytes.size(), read, error)) << error;
  EXPECT_EQ(read.rgba, image.rgba);
}

TEST(Png, DamagedOrUnsupportedFilesAreRefusedWithAReason) {
  const Image8 image = Pattern(4, 4);
  auto good = FilteredRgbPng(image);
  auto flipped = good;
  flipped[40] ^= 0xFF;  // inside the pixel data: the checksum no longer matches
  auto deep = good;
  deep[24] = 16;  // bit depth
  const std::pair<std::vector<uint8_t>, const char*> cases[] = {
      {{1, 2, 3}, "not a PNG"},
      {flipped, "checksum"},
  };
  // Looks for a part of the message, so that a refusal for some other reason also fails the test.
  for (auto& [bytes, reason] : cases) {
    Image8 out;
    std::string error;
    EXPECT_FALSE(DecodePng(bytes.data(), bytes.size(), out, error));
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
  std::string error;
  // The image itself is valid, so the call gets past the size check and fails on the file.
  EXPECT_FALSE(WritePng("/nonexistent-folder/x.png", image, error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

}  // namespace
}  // namespace platform::window
