// Displacement map: each pixel of the rectangle taken from a position moved
// by the red (columns) and green (rows) of a map picture.
#pragma once

#include <cstdint>
#include <string>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_displace : public cDIBFilterFamily {
 public:
  // Moves each pixel of the rectangle by the map picture's red (columns) and
  // green (rows) less 128, in percent xScale / yScale. StretchMode -1
  // stretches the map over the rectangle, others tile it; RepeatMode non-zero
  // wraps positions inside the rectangle, 0 clamps them to its edge. 8, 24
  // and 32 bits (8-bit pixels stay as they are). False when the map picture
  // cannot be read.
  bool 置换(cDIB& DIB, const std::string& inFileName, int16_t xScale, int16_t yScale,
            int16_t StretchMode, int16_t RepeatMode);
  // The same with a map picture already in memory.
  bool 置换(cDIB& DIB, const cDIB& MapPicture, int16_t xScale, int16_t yScale, int16_t StretchMode,
            int16_t RepeatMode);

 protected:
  using cDIBFilterFamily::cDIBFilterFamily;

 private:
  // The displacement map with its picture from a file (file set) or memory.
  bool Displace(cDIB& DIB, const std::string* file, const cDIB* picture, int16_t xScale, int16_t yScale,
                int16_t StretchMode, int16_t RepeatMode);
};
