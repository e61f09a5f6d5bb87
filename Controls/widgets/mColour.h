// Colour helpers shared by the widget kit's controls.
#pragma once

#include <cstdint>

namespace lumora::widgets {

// A colour value 0x00BBGGRR for drawing: 0..0xFFFFFF unchanged, a value with
// the high bit set the system colour it names; values 0x1000000..0x7FFFFFFF
// are not colours and are taken by their low 24 bits.
int32_t TranslateColor(int32_t Color);

// Red, green and blue to hue (-1 to just under 5), lightness and saturation
// (0..1), and back; single precision.
void RGBToHLS(uint8_t R, uint8_t G, uint8_t B, float& h, float& s, float& l);
void HLSToRGB(float h, float s, float l, uint8_t& R, uint8_t& G, uint8_t& B);

}  // namespace lumora::widgets
