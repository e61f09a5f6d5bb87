// Colour helpers shared by the widget kit's controls.
#pragma once

#include <cstdint>

namespace lumora::widgets {

// A colour value 0x00BBGGRR for drawing: 0..0xFFFFFF unchanged, a value with
// the high bit set the system colour it names; values 0x1000000..0x7FFFFFFF
// are not colours and are taken by their low 24 bits.
int32_t TranslateColor(int32_t Color);

}  // namespace lumora::widgets
