// Small routines shared by the controls of the kit: the colour translation
// and the 16-bit halves of a 32-bit message parameter.
#pragma once

#include <cstdint>

namespace mWidgetKit {

// 0x00BBGGRR passes; 0x800000nn gives system colour nn. Values with the high
// byte 0x01..0x7F are no colours; they are taken by their low 24 bits.
void TranslateColor(uint32_t Colour, uint32_t& Result);
inline uint32_t TranslateColor(uint32_t Colour) {
  uint32_t r = 0;
  TranslateColor(Colour, r);
  return r;
}

// The high and low 16 bits of a value, each read as a signed number.
inline int32_t HiWord(int32_t value) { return static_cast<int16_t>(static_cast<uint32_t>(value) >> 16); }
inline int32_t LoWord(int32_t value) { return static_cast<int16_t>(static_cast<uint32_t>(value) & 0xFFFF); }

}  // namespace mWidgetKit
