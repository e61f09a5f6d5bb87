// The handles of the curve editors: one windowless image per control point,
// elements 0 and 1 from the layout, the others made at run time.
#pragma once

#include <cstdint>

#include "platform/runtime/controls.h"

// Makes elements 0..count-1 exist and hides the ones above. The ones above
// are destroyed too unless a handle's own mouse event is running (an element
// is not destroyed under its own handler); a later call destroys them.
inline void FitHandles(plat::rt::ControlArray<plat::rt::Image>& handles, int32_t count, bool inHandleEvent) {
  for (int16_t i = handles.UBound(); i >= 2 && i >= count; --i) {
    handles(i).Visible(false);
    if (!inHandleEvent) handles.Unload(i);
  }
  for (int32_t i = 2; i < count; ++i) {
    bool have = false;
    for (auto& h : handles) have = have || h.Index() == i;
    if (!have) handles.Load(static_cast<int16_t>(i));
  }
}
