// The menus' colours: the system colours the painter reads and the blends
// worked out by hand from them.
#pragma once

#include "platform/base/types.h"

namespace hookmenutest {

inline constexpr plat::COLORREF kHighlight = plat::RGB(49, 106, 197), kWhite = plat::RGB(255, 255, 255),
                                kBtnShadow = plat::RGB(172, 168, 153), kMenuBar = plat::RGB(236, 233, 216);
inline constexpr plat::COLORREF kSelBack = plat::RGB(198, 214, 239), kSideBar = plat::RGB(239, 237, 222),
                                kCheckBack = plat::RGB(227, 235, 247), kCheckSelBack = plat::RGB(160, 187, 228),
                                kCheckDisabledBack = plat::RGB(247, 246, 238);

}  // namespace hookmenutest
