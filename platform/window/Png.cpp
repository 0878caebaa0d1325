/*
 * Encodes and decodes PNG files in memory, with zlib for the compression and the chunk checksums.
 * WritePng puts a filter byte before each row, deflates the rows and wraps them in three chunks
 * through PutChunk. ReadPng loads a whole file and hands it to DecodePng, which works in order:
 * gather the chunks, check the header, inflate, undo the row filters, then expand the samples to
 * RGBA. DecodePng writes to its output image only after the last check has passed, so a failed
 * call leaves the caller's image as it was.
 */
#include "platform/window/Png.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace platform::window {
namespace {

constexpr uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Big-endian, high byte first, whatever the machine's own order: 13 becomes 0, 0, 0, 13. GetU32 is
// the inverse.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

uint32_t GetU32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The length field counts the data alone, while the checksum covers type and data. That is why
// start is taken after the length has been written and the CRC runs over size + 4 bytes. An empty
// chunk such as IEND may pass a null pointer, and its CRC covers just the four type bytes.
void PutChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
  PutU32(out, static_cast<uint32_t>(size));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  if (size) out.insert(out.end(), data, data + size);
  const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(size + 4));
  PutU32(out, static_cast<uint32_t>(crc));
}

// Predicts a byte from its left (a), upper (b) and upper-left (c) neighbours, picking the one
// nearest to a + b - c. Ties go to a, then b, and this order must stay or files from other
// encoders decode wrongly. With a = 10, b = 40, c = 20 the estimate is 30 and the distances are
// 20, 10, 10, so b wins over c. The sum may leave 0..255, hence int.
int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

}  // namespace

bool WritePng(const std::filesystem::path& file, const Image8& image, std::string& error) {
  // The rows are copied below without further bounds checks, so the buffer must hold exactly width
  // * height * 4 bytes; a 13 x 7 image needs 364.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) {
    error = "image has no pixels or the wrong number of them";
    return false;
  }
  const size_t rowBytes = static_cast<size_t>(image.width) * 4;
  std::vector<uint8_t> raw;
  raw.reserve((rowBytes + 1) * image.height);
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);  // no filter: screenshots are written once, size matters little
    const uint8_t* row = image.rgba.data() + rowBytes * y;
    raw.insert(raw.end(), row, row + rowBytes);
  }
  // compressBound gives the worst case for this input, so the buffer is large enough even for
  // pixels that do not compress. compress2 then replaces packedSize with the real length, and the
  // resize drops the unused tail before it could reach the IDAT chunk.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) {
    error = "compression failed";
    return false;
  }
  packed.resize(packedSize);

  std::vector<uint8_t> out(SIGNATURE, SIGNATURE + 8);
  std::vector<uint8_t> header;
  PutU32(header, static_cast<uint32_t>(image.width));
  PutU32(header, static_cast<uint32_t>(image.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // depth 8, RGBA, deflate, filter 0, no interlace
  PutChunk(out, "IHDR", header.data(), header.size());
  PutChunk(out, "IDAT", packed.data(), packed.size());
  PutChunk(out, "IEND", nullptr, 0);

  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  // Closing flushes the stream, so the one test after it catches a failed open, a failed write and
  // a failed flush alike.
  f.close();
  if (!f) {
    error = "cannot write '" + file.string() + "'";
    return false;
  }
  return true;
}

bool ReadPng(const std::filesystem::path& file, Image8& out, std::string& error) {
  std::ifstream f(file, std::ios::binary);
  if (!f) {
    error = "cannot open '" + file.string() + "'";
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (!DecodePng(bytes.data(), bytes.size(), out, error)) {
    error = file.string() + ": " + error;
    return false;
  }
  return true;
}

bool DecodePng(const uint8_t* data, size_t size, Image8& out, std::string& error) {
  if (size < 8 || std::memcmp(data, SIGNATURE, 8) != 0) {
    error = "not a PNG file";
    return false;
  }
  uint32_t width = 0, height = 0;
  int colorType = -1;
  std::vector<uint8_t> packed, palette, transparency;
  bool ended = false;
  // A chunk takes 12 bytes besides its body: length, type and checksum. The loop condition keeps
  // size - at - 12 from wrapping below zero in the length test. A 13-byte header chunk at offset 8
  // moves the position to 33. Bytes after IEND are not looked at, and chunk types not named below
  // are stepped over once their checksum has matched.
  for (size_t at = 8; at + 12 <= size && !ended;) {
    const uint32_t length = GetU32(data + at);
    if (length > size - at - 12) {
      error = "truncated chunk";
      return false;
    }
    const uint8_t* type = data + at + 4;
    const uint8_t* body = data + at + 8;
    if (crc32(0L, type, length + 4) != GetU32(body + length)) {
      error = "chunk checksum mismatch";
      return false;
    }
    if (!std::memcmp(type, "IHDR", 4)) {
      if (length != 13) {
        error = "bad header";
        return false;
      }
      width = GetU32(body);
      height = GetU32(body + 4);
      colorType = body[9];
      if (body[8] != 8 || body[10] != 0 || body[11] != 0 || body[12] != 0) {
        error = "only 8-bit, non-interlaced images are read";
        return false;
      }
    } else if (!std::memcmp(type, "PLTE", 4)) {
      palette.assign(body, body + length);
    } else if (!std::memcmp(type, "tRNS", 4)) {
      transparency.assign(body, body + length);
    } else if (!std::memcmp(type, "IDAT", 4)) {
      // One zlib stream may be split over several IDAT chunks at any byte, so the parts are joined
      // here and inflated together later.
      packed.insert(packed.end(), body, body + length);
    } else if (!std::memcmp(type, "IEND", 4)) {
      ended = true;
    }
    at += 12 + length;
  }
  int channels = 0;
  // Samples per pixel, which at depth 8 is also bytes per pixel. A palette image stores one index
  // per pixel. Without a header chunk the type is still -1 and ends in the default case.
  switch (colorType) {
    case 0: channels = 1; break;
    case 2: channels = 3; break;
    case 3: channels = 1; break;
    case 4: channels = 2; break;
    case 6: channels = 4; break;
    default: error = "unsupported colour type"; return false;
  }
  // The limit bounds the allocations: 16384 x 16384 RGBA is 1 GiB plus one filter byte per row. It
  // also keeps both sizes within int for the output image.
  if (width == 0 || height == 0 || width > 16384 || height > 16384) {
    error = "bad image size";
    return false;
  }
  if (colorType == 3 && palette.size() < 3) {
    error = "palette image without a palette";
    return false;
  }
  const size_t rowBytes = static_cast<size_t>(width) * channels;
  std::vector<uint8_t> raw((rowBytes + 1) * height);
  uLongf rawSize = static_cast<uLongf>(raw.size());
  // A stream that is too long fails in uncompress, and one that is too short is caught by
  // comparing the sizes. Past this point each row is known to be complete.
  if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      rawSize != raw.size()) {
    error = "pixel data does not inflate to the image size";
    return false;
  }

  // Undo the per-row filters in place; bpp is the byte distance to the left neighbour.
  const size_t bpp = static_cast<size_t>(channels);
  // Rows go top to bottom and bytes left to right because a, b and c must be already restored
  // values. Stepping back rowBytes + 1 skips the filter byte of the row above. Neighbours outside
  // the image count as 0, and sums wrap modulo 256: 250 plus a prediction of 10 gives 4.
  for (uint32_t y = 0; y < height; ++y) {
    uint8_t* row = raw.data() + y * (rowBytes + 1);
    const uint8_t filter = row[0];
    uint8_t* cur = row + 1;
    const uint8_t* up = y ? cur - (rowBytes + 1) : nullptr;
    for (size_t i = 0; i < rowBytes; ++i) {
      const int a = i >= bpp ? cur[i - bpp] : 0;
      const int b = up ? up[i] : 0;
      const int c = up && i >= bpp ? up[i - bpp] : 0;
      int add = 0;
      switch (filter) {
        case 0: break;
        case 1: add = a; break;
        case 2: add = b; break;
        case 3: add = (a + b) / 2; break;
        case 4: add = Paeth(a, b, c); break;
        default: error = "bad row filter"; return false;
      }
      cur[i] = static_cast<uint8_t>(cur[i] + add);
    }
  }

  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.rgba.resize(static_cast<size_t>(width) * height * 4);
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* src = raw.data() + y * (rowBytes + 1) + 1;
    uint8_t* dst = out.rgba.data() + static_cast<size_t>(y) * width * 4;
    for (uint32_t x = 0; x < width; ++x, dst += 4) {
      const uint8_t* s = src + x * channels;
      // For grey and RGB, the transparency chunk names one colour in 16-bit big-endian samples, so
      // the 8-bit value sits in the odd bytes 1, 3 and 5. For a palette it holds one alpha per
      // index, and indices past its end are opaque.
      switch (colorType) {
        case 0:
          dst[0] = dst[1] = dst[2] = s[0];
          dst[3] = transparency.size() >= 2 && s[0] == transparency[1] ? 0 : 255;
          break;
        case 4: dst[0] = dst[1] = dst[2] = s[0]; dst[3] = s[1]; break;
        case 2:
          std::memcpy(dst, s, 3);
          dst[3] = transparency.size() >= 6 && s[0] == transparency[1] && s[1] == transparency[3] &&
                           s[2] == transparency[5]
                       ? 0
                       : 255;
          break;
        case 6: std::memcpy(dst, s, 4); break;
        case 3: {
          const size_t index = s[0];
          // An index past the palette gives black instead of reading out of bounds: with two
          // entries (6 bytes), index 2 would need byte 8.
          if (index * 3 + 2 >= palette.size()) {
            dst[0] = dst[1] = dst[2] = 0;
          } else {
            std::memcpy(dst, &palette[index * 3], 3);
          }
          dst[3] = index < transparency.size() ? transparency[index] : 255;
          break;
        }
      }
    }
  }
  return true;
}

}  // namespace platform::window
