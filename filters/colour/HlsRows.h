// The HLS round trip of filt::wide::HlsRow in 8 lanes (AVX2, where the
// processor has it) and in 4 (SSE2, every x86-64 processor); ColourWide.cpp
// picks the widest. Each takes the members' single-precision steps in their
// order, so every pixel is the members' to the last bit.
#pragma once

#include <cstdint>

namespace filt::wide {

struct HlsAdjust;

bool HasAvx2();
int32_t HlsRow8(uint8_t* px, int32_t n, int32_t P, bool keepClear, const HlsAdjust& a);
int32_t HlsRow4(uint8_t* px, int32_t n, int32_t P, bool keepClear, const HlsAdjust& a);

}  // namespace filt::wide
