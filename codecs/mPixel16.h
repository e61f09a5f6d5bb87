// 16-bit pixels of the BMP and TGA files: expansion of every 16-bit word to a
// 4-byte pixel (blue, green, red, alpha) by the channel masks, and the packing
// tables of resource "16BIT" 100..102 by which the writers make 16-bit words.
#pragma once

#include <cstdint>
#include <vector>

namespace mPixel16 {

// Layouts: 0 five bits per channel (masks 0x7C00, 0x03E0, 0x001F), 1
// five-six-five (0xF800, 0x07E0, 0x001F), 2 four bits per channel (0x0F00,
// 0x00F0, 0x000F).
inline constexpr uint32_t kMasks[3][3] = {
    {0x7C00, 0x03E0, 0x001F}, {0xF800, 0x07E0, 0x001F}, {0x0F00, 0x00F0, 0x000F}};

// For every word v the pixel B | G << 8 | R << 16 | A << 24, with
//   D_R = 65536 - R, D_G = D_R - G, D_B = D_G - B, F_c = round(255 / c x D_c),
//   channel = round((v And c) / D_c x F_c), F_A = round(255 / A) (0 when A is 0),
//   alpha = (255 - (v And A) x F_A) And 255,
// rounding halves to even. False (table untouched) when a mask is 0, a
// divisor is 0 or less, or a channel would leave 0..255.
bool BuildExpandTable(uint32_t R, uint32_t G, uint32_t B, uint32_t A, std::vector<uint32_t>& table);

// The table of the five-bits-per-channel layout without alpha (masks 0x7C00,
// 0x03E0, 0x001F, 0), made once.
const std::vector<uint32_t>& Table555();

// The packing tables of one layout: word = r[red] + g[green] + b[blue].
struct PackTables {
  uint32_t r[256], g[256], b[256];
  uint16_t Pack(uint8_t red, uint8_t green, uint8_t blue) const {
    return static_cast<uint16_t>(r[red] + g[green] + b[blue]);
  }
};
// Loads resource "16BIT" 100 + layout; false for a layout other than 0..2.
bool LoadPackTables(int32_t layout, PackTables& t);

}  // namespace mPixel16
