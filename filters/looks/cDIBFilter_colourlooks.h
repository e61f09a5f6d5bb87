// The named colour looks: seven direct per-pixel formulas and eleven rules
// made of byte tables built at every call.
#pragma once

#include <cstdint>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_colourlooks : public cDIBFilterFamily {
 public:
  // Each recolours the process rectangle of a 24 or 32-bit image (32-bit
  // pixels whose alpha is 0 stay, except under Flame and Liquid) or every
  // palette entry of a 1 or 8-bit image by a fixed rule; other depths stay
  // unchanged. False only for an image without device context or bitmap.
  bool Afrika(cDIB& DIB);
  bool Aquarel(cDIB& DIB);
  bool Comic(cDIB& DIB);
  bool Exposal(cDIB& DIB);
  bool Flame(cDIB& DIB);
  bool Heat(cDIB& DIB);
  bool Ice(cDIB& DIB);
  // pStyle: 128 brown, 256 dark brown; 0 is taken (and left) as 1.
  bool Brown(cDIB& DIB, int32_t& pStyle);
  bool DarkMoon(cDIB& DIB);
  bool Liquid(cDIB& DIB);
  bool PurpleRain(cDIB& DIB);
  bool Retro(cDIB& DIB);
  bool Spooky(cDIB& DIB);
  bool Spotted(cDIB& DIB);
  bool TotalEclipse(cDIB& DIB);
  bool UnReal(cDIB& DIB);
  bool WetPaper(cDIB& DIB);
  bool Yellow(cDIB& DIB);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;
};
