/*
 * Maps a colour value to plain 0x00BBGGRR for drawing.
 */
#include "Controls/widgets/mColour.h"

#include "platform/gdi/syscolor.h"

namespace lumora::widgets {

int32_t TranslateColor(int32_t Color) {
  if (Color >= 0 && Color <= 0xFFFFFF) return Color;
  if (Color >= 0) return Color & 0xFFFFFF;
  // The low 31 bits index the system colour: 0x80000005 looks up 5.
  return static_cast<int32_t>(plat::GetSysColor(Color & 0x7FFFFFFF));
}

}  // namespace lumora::widgets
