/*
 * Draws three one-pixel frames inset 0, 1 and 2 pixels, from the lightest grey outside to the
 * darkest inside, making and deleting a brush for each frame.
 */
#include "Controls/shared/qMacDraw.h"

#include "platform/gdi/gdi.h"

namespace qMacDraw {

void DrawMacFrame(plat::HDC dc, int32_t width, int32_t height) {
  using namespace plat;
  const struct {
    int inset;
    COLORREF colour;
  } frames[] = {{0, RGB(235, 235, 235)}, {1, RGB(222, 222, 222)}, {2, RGB(205, 203, 203)}};
  for (const auto& f : frames) {
    RECT r{f.inset, f.inset, width - f.inset, height - f.inset};
    HBRUSH b = CreateSolidBrush(f.colour);
    FrameRect(dc, &r, b);
    DeleteObject(b);
  }
}

}  // namespace qMacDraw
