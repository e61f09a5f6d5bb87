// Hard and soft colour casts and the Lab greyscale.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_casts : public cDIBFilterFamily {
 public:
  bool HardColor(cDIB& DIB, int32_t pStyle);  // styles 1..4
  bool SoftColor(cDIB& DIB, int32_t pStyle);  // styles 1..5
  bool Lab灰度(cDIB& DIB);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
