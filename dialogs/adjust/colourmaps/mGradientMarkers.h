// The pictures of the gradient editor's markers: "GRADIENTPANELIMAGE" 101..104
// decoded once (the byte substitution undone) and composed over a colour.
#pragma once

#include <cstdint>

#include "platform/base/types.h"

namespace mGradientMarkers {

// Paints picture id (101..104) blended by its own alpha over a w x h block of
// back (0x00BBGGRR) at (0, 0) of dc. A missing picture paints the plain block.
void PaintMarker(plat::HDC dc, int32_t id, int32_t w, int32_t h, uint32_t back);

}  // namespace mGradientMarkers
