// System colours (the fixed table of the system we describe) and the OLE
// colour translation.
#pragma once

#include "platform/base/guid.h"
#include "platform/base/types.h"

namespace plat {

using OLE_COLOR = uint32_t;

// Colour n of the table (0..30); 0 for any other index.
DWORD GetSysColor(int index);
// A permanent brush of system colour n; 0 for an index outside 0..30.
HBRUSH GetSysColorBrush(int index);
// 0x80000000 + n: system colour n (n outside 0..30 refused); 0x00bbggrr and
// 0x02bbggrr: the colour itself; 0x0100iiii: entry i of the palette (the
// default palette when pal is 0), refused when out of range. Anything else,
// or a stale palette, gives E_INVALIDARG.
HRESULT OleTranslateColor(OLE_COLOR color, HPALETTE pal, COLORREF* out);

}  // namespace plat
