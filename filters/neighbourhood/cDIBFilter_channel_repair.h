// Repair channel: one explicit step of curvature flow per channel, from
// central differences over the 3 x 3 neighbourhood.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_channel_repair : public cDIBFilterFamily {
 public:
  bool RepairChannel(cDIB& DIB, int32_t lRadius = 25);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
