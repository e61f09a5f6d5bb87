// The storage-depth step of cDIB's conversions, shared by the depth
// conversion (cDIB_convert.cpp) and the colour-mode conversion
// (cDIB_colormode.cpp).
#pragma once

#include <cstdint>

class cDIB;

// Builds n as src re-created at PicBpp (1, 4, 8, 16, 24, 32) bits, raising
// src's PaintFinish where src is drawn; n keeps no palette of its own (src's
// is lent to it while its colour table is made). False when a new image
// cannot be made.
bool BuildDepth(cDIB& src, int32_t PicBpp, int32_t Pic16BitMode, cDIB& n);
