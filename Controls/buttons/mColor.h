// Colour routines of the skinned controls: system-colour translation, the
// RGB <-> hue/lightness/saturation model, brightening and linear ramps. The
// HLS pair is the one body the button, its bitmap class and the progress bar
// share. Colours are 0x00BBGGRR.
#pragma once

#include <cstdint>
#include <vector>

namespace mColor {

// 0..0xFFFFFF unchanged; with the high bit set, the system colour of the low
// 31 bits.
uint32_t TranslateSysColor(uint32_t Color);

// h runs from -1 to just under 5 (red 0, yellow 1, green 2, cyan 3, blue 4;
// no wrap), s and l from 0 to 1. Single precision throughout.
void RGBToHLS(uint8_t R, uint8_t G, uint8_t B, float& h, float& s, float& l);
void HLSToRGB(float h, float s, float l, uint8_t& R, uint8_t& G, uint8_t& B);

// Lightness scaled by 1 + amount / 240, kept in 0..1.
uint32_t BrightenColor(uint32_t Color, int16_t Amount);

// count colours from A towards B (the last one step short of B); entry 0 is
// A. Empty for a count below 1.
std::vector<uint32_t> MakeColorRamp(uint32_t A, uint32_t B, int32_t Count);

}  // namespace mColor
