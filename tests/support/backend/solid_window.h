// The window procedure of the Xvfb check programs' plain windows: the client
// area painted in one colour, everything else by default.
#pragma once

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace testsupport {

template <int R, int G, int B>
plat::LRESULT SolidWindowProc(plat::HWND h, plat::UINT m, plat::WPARAM w, plat::LPARAM l) {
  using namespace plat;
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT r;
    GetClientRect(h, &r);
    HBRUSH b = CreateSolidBrush(RGB(R, G, B));
    FillRect(dc, &r, b);
    DeleteObject(b);
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

}  // namespace testsupport
