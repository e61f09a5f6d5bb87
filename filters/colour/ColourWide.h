// Vector kernels of the colour members, chosen at run time. Most need
// 64-byte byte permutes (16 lanes of 32 bits); the HLS round trip also has
// 8-lane (AVX2) and 4-lane (SSE2, every processor) forms. Each handles the
// leading whole blocks of a row and returns how many pixels it did; the
// caller does the rest.
#pragma once

#include <cstdint>

namespace filt::wide {

// True when the processor has the 16-lane instructions and they are not
// switched off.
bool Available();
// Switches the kernels off, of every width (tests compare both ways).
void SetEnabled(bool on);
// Tests: kernels of at most n 32-bit lanes (16, 8, 4; 0 is none).
void Limit(int32_t n);
// The widest HLS kernels in use: 16, 8, 4 or 0.
int32_t HlsLanes();

// Three byte tables on the first pixels of a row (P bytes each): blue through
// tb, green through tg, red through tr; with keepClear, 32-bit pixels whose
// alpha is 0 stay as they are. Alpha is never changed.
int32_t LutRow(uint8_t* px, int32_t n, int32_t P, bool keepClear, const uint8_t* tr, const uint8_t* tg,
               const uint8_t* tb);

// Channel tables in front of the HLS conversion, made once per operation:
// the bytes, and the same values as the members' v / 255.0f.
struct HlsTables {
  uint8_t r[256], g[256], b[256];
  float fr[256], fg[256], fb[256];
  HlsTables(const uint8_t* tr, const uint8_t* tg, const uint8_t* tb);
};

// The HLS round trip on the first pixels of a row: with tables, each
// channel goes through its table first; with sat, s becomes s factor, then
// with raise s + plus (both in double precision); with light, l becomes
// gain l + offset (in single precision); each then limited to 0..1 (not a
// number: 0). With keepClear, 32-bit pixels whose alpha is 0 stay as they
// are.
struct HlsAdjust {
  bool light = false, sat = false;
  float gain = 1, offset = 0;
  double factor = 1;
  bool raise = false;
  double plus = 0;
  const HlsTables* tables = nullptr;
};
int32_t HlsRow(uint8_t* px, int32_t n, int32_t P, bool keepClear, const HlsAdjust& a);

// For the first pixels of a row: largest channel << 8 | smallest channel,
// one 16-bit key per pixel; with keepClear, 32-bit pixels whose alpha is 0
// get kClearKey (largest 0, smallest 255: no colour has it).
constexpr uint16_t kClearKey = 0x00FF;
int32_t PairKeys(const uint8_t* px, int32_t n, int32_t P, bool keepClear, uint16_t* keys);

// Per-pixel kernels on the first pixels of a row (P bytes each; with
// keepClear, 32-bit pixels whose alpha is 0 stay; alpha is never written).
// Channels are given red, green, blue.
// Tables by the luminance index round(0.299 R + 0.587 G + 0.114 B).
int32_t LumaRow(uint8_t* px, int32_t n, int32_t P, bool keepClear, const uint8_t* tr, const uint8_t* tg,
                const uint8_t* tb);
// Channel c = base[c] + S step[c] (S = R + G + B) rounded and clamped.
int32_t SumRow(uint8_t* px, int32_t n, int32_t P, bool keepClear, const double* base, const double* step);
// Every channel (largest + smallest) / 2, rounded half to even.
int32_t DesatRow(uint8_t* px, int32_t n, int32_t P);
// Pixels within tol of p in every channel become b + (pixel - p), clamped.
int32_t ReplaceRow(uint8_t* px, int32_t n, int32_t P, const int32_t* p, const int32_t* b, int32_t tol);
// The soft (1..5) and hard (1..3; k256[a] = 2 atan(a)) colour casts.
int32_t SoftRow(uint8_t* px, int32_t n, int32_t P, bool keepClear, int32_t style);
int32_t HardRow(uint8_t* px, int32_t n, int32_t P, bool keepClear, int32_t style, const double* k256);

// Measures of the first pixels of a row (with keepClear, 32-bit pixels whose
// alpha is 0 left out); channels indexed blue 0, green 1, red 2.
// Sums of each channel, and how many pixels were counted.
int32_t SumsRow(const uint8_t* px, int32_t n, int32_t P, bool keepClear, int64_t* sums, int64_t& counted);
// Per channel, in pixel order: a value above mx raises mx; otherwise a value
// below mn lowers mn.
int32_t ExtremesRow(const uint8_t* px, int32_t n, int32_t P, bool keepClear, int* mx, int* mn);
// The luminance index of each pixel (kClearLuma for pixels left out).
constexpr uint16_t kClearLuma = 256;
int32_t LumaKeys(const uint8_t* px, int32_t n, int32_t P, bool keepClear, uint16_t* keys);

}  // namespace filt::wide
