#pragma once
// PNG files of 8-bit RGBA pixels: screenshots out, textures in. Rows are top to bottom.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform::window {

struct Image8 {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, top row first

  const uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Writes image as an RGBA PNG; false with error set when the file cannot be written.
bool WritePng(const std::filesystem::path& file, const Image8& image, std::string& error);

// Reads a non-interlaced PNG of bit depth 8 (grey, grey-alpha, RGB, RGBA or palette,
// with transparency chunks) into RGBA; false with error set for anything else.
bool ReadPng(const std::filesystem::path& file, Image8& out, std::string& error);
bool DecodePng(const uint8_t* data, size_t size, Image8& out, std::string& error);

}  // namespace platform::window
