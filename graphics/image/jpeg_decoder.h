// JPEG pictures through libjpeg, as 24-bit B, G, R rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct JpegImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rows;  // top-down, width x 3 bytes a row (B, G, R), unpadded
};

// Decodes data into out. False, with out untouched, when the data are not a JPEG picture
// libjpeg can decode to colour, or when its rows would take more than max_bytes.
bool DecodeJpeg(std::span<const uint8_t> data, std::size_t max_bytes, JpegImage& out);
