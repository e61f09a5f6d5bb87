#include "Controls/widgets/mWidgetKit.h"

#include "platform/gdi/syscolor.h"

namespace mWidgetKit {

void TranslateColor(uint32_t Colour, uint32_t& Result) {
  if (Colour & 0x80000000u) Result = plat::GetSysColor(static_cast<int>(Colour & 0x7FFFFFFFu));
  else Result = Colour & 0x00FFFFFFu;
}

}  // namespace mWidgetKit
