// The frame of three grey lines drawn around some custom controls.
#pragma once

#include <cstdint>

#include "platform/base/types.h"
#include "platform/base/vbmath.h"

namespace qMacDraw {

// The three frames on dc over a width x height area (pixels).
void DrawMacFrame(plat::HDC dc, int32_t width, int32_t height);

// A target with Width(), Height() (taken as pixels, rounded), hDC() and
// Refresh(); the colour has no effect.
template <class Target>
void DrawMacFrame(Target& target, uint32_t /*colour*/) {
  DrawMacFrame(target.hDC(), plat::CLng(static_cast<double>(target.Width())),
               plat::CLng(static_cast<double>(target.Height())));
  target.Refresh();
}

}  // namespace qMacDraw
