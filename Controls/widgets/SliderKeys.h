// What the sliders share for the keyboard, as a trackbar does: the value a key
// moves the thumb to, and the dotted focus mark shown while the focus came by
// keys (not with a mouse button down).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/gdi/gdi_core.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/user/user.h"

namespace sliderkeys {

// Arrows a step, Page Up/Down a page, Home lo and End hi; nothing for other keys.
inline std::optional<int64_t> Target(int key, int64_t now, int64_t page, int64_t lo, int64_t hi) {
  switch (key) {
    case plat::VK_LEFT: case plat::VK_UP: return now - 1;
    case plat::VK_RIGHT: case plat::VK_DOWN: return now + 1;
    case plat::VK_PRIOR: return now - page;
    case plat::VK_NEXT: return now + page;
    case plat::VK_HOME: return lo;
    case plat::VK_END: return hi;
    default: return std::nullopt;
  }
}

inline bool FocusByKeys() {
  return plat::GetKeyState(plat::VK_LBUTTON) >= 0 && plat::GetKeyState(plat::VK_RBUTTON) >= 0;
}

// Black dots on white round r.
inline void Mark(plat::HDC dc, const plat::RECT& r) {
  plat::SetTextColor(dc, 0);
  plat::SetBkColor(dc, 0xFFFFFF);
  plat::DrawFocusRect(dc, &r);
}

}  // namespace sliderkeys
