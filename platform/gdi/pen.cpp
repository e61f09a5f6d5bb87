// Pens.
#include <cstdlib>

#include "platform/base/trace.h"
#include "platform/gdi/draw_internal.h"
#include "platform/gdi/gdi.h"

namespace plat {

// Rejects styles outside PS_SOLID to PS_INSIDEFRAME with ERROR_INVALID_PARAMETER and a null
// handle; otherwise it registers a new pen object and returns its handle.
HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HPEN();
  }
  auto pen = std::make_unique<gdi::PenObj>();
  pen->style = style;
  // Negative widths become their magnitude, but INT32_MIN has no positive int, so it maps to
  // INT32_MAX.
  pen->width = width == INT32_MIN ? INT32_MAX : std::abs(width);
  pen->color = color;
  return HPEN(registry::Add(ObjKind::Pen, std::move(pen)));
}

}  // namespace plat
