// Vector kernels of the colour members for processors with 64-byte byte
// permutes, chosen at run time. Each handles the leading whole blocks of a
// row and returns how many pixels it did; the caller does the rest.
#pragma once

#include <cstdint>

namespace filt::wide {

// True when the processor has the instructions and they are not switched off.
bool Available();
// Switches the kernels off (tests compare both ways).
void SetEnabled(bool on);

// Three byte tables on the first pixels of a row (P bytes each): blue through
// tb, green through tg, red through tr; with keepClear, 32-bit pixels whose
// alpha is 0 stay as they are. Alpha is never changed.
int32_t LutRow(uint8_t* px, int32_t n, int32_t P, bool keepClear, const uint8_t* tr, const uint8_t* tg,
               const uint8_t* tb);

// The HLS round trip of the automatic adjustments on the first pixels of a
// row: with light, l becomes gain l + offset; with sat, s becomes s factor
// (in double precision); each then limited to 0..1 (not a number: 0). With
// keepClear, 32-bit pixels whose alpha is 0 stay as they are.
struct HlsAdjust {
  bool light = false, sat = false;
  float gain = 1, offset = 0;
  double factor = 1;
};
int32_t HlsRow(uint8_t* px, int32_t n, int32_t P, bool keepClear, const HlsAdjust& a);

// For the first pixels of a row: largest channel << 8 | smallest channel,
// one 16-bit key per pixel; with keepClear, 32-bit pixels whose alpha is 0
// get kClearKey (largest 0, smallest 255: no colour has it).
constexpr uint16_t kClearKey = 0x00FF;
int32_t PairKeys(const uint8_t* px, int32_t n, int32_t P, bool keepClear, uint16_t* keys);

}  // namespace filt::wide
