// The built-in pictures of the sliders, made from pixel tables.
#pragma once

#include <cstdint>

#include "platform/runtime/core/stdpicture.h"

namespace mWidgetPictures {

// A picture from top-down 0xAARRGGBB pixels; alpha 0 is transparent (an
// icon picture, so it is drawn through its mask).
plat::rt::Picture FromArgb(int width, int height, const uint32_t* argb);

// Slider caps (4 x 4; the right cap mirrored), the 1 x 4 track, the 12 x 10
// blue thumb, and the 9 x 8 pointer thumb filled with a colour (0x00BBGGRR).
plat::rt::Picture SliderLeftCap();
plat::rt::Picture SliderRightCap();
plat::rt::Picture SliderTrack();
plat::rt::Picture SliderThumb();
plat::rt::Picture PointerThumb(uint32_t fill);

// The pointer shape: true where pixel (x, y) of the 9 x 8 thumb is inside.
bool PointerInside(int x, int y);

}  // namespace mWidgetPictures
