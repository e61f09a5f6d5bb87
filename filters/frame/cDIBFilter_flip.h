// Flip and mirror of the process rectangle, in place, at every depth.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"
#include "filters/frame/cDIBFilter_modes.h"

class cDIBFilter_flip : public cDIBFilterFamily {
 public:
  void FlipX(cDIB& DIB);
  void FlipY(cDIB& DIB);
  void FlipXY(cDIB& DIB, int32_t pStyle);  // FlipStyles
  void MirrorX(cDIB& DIB);
  void MirrorXRev(cDIB& DIB);
  void MirrorY(cDIB& DIB);
  void MirrorYRev(cDIB& DIB);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;

 private:
  enum class FlipKind { X, Y, MirX, MirXRev, MirY, MirYRev };
  void FlipCommon(cDIB& DIB, FlipKind kind);
};
