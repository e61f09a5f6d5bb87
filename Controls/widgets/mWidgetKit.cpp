/*
 * Passes the unsigned colour through the shared signed translation, reading the same bits both
 * ways.
 */
#include "Controls/widgets/mWidgetKit.h"

#include "Controls/widgets/mColour.h"

namespace mWidgetKit {

void TranslateColor(uint32_t Colour, uint32_t& Result) {
  Result = static_cast<uint32_t>(lumora::widgets::TranslateColor(static_cast<int32_t>(Colour)));
}

}  // namespace mWidgetKit
