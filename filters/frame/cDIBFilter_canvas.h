// Canvas size (ResizeMap) and frame expansion (ExpandFrame).
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"
#include "filters/frame/cDIBFilter_modes.h"

// Canvas operations on a cDIB: ResizeMap takes its mode, size, offset and background colour as
// non-const references, and ExpandFrame takes four edge amounts and a bCopyEdge switch.
class cDIBFilter_canvas : public cDIBFilterFamily {
 public:
  // outMode: Anchors.
  bool ResizeMap(cDIB& DIB, int32_t& outMode, int32_t& OutWidth, int32_t& OutHeight,
                 int32_t& OutLeft, int32_t& OutTop, int32_t& OutBkClr);
  void ExpandFrame(cDIB& DIB, bool bCopyEdge, int32_t iLeft, int32_t iTop, int32_t iRight,
                   int32_t iBottom);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
