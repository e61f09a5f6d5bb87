// The engine has no window manager and so no screen DC: a memory DC holding
// a 1 x 1 32-bit DIB section reports the screen's capabilities (96 dpi, no
// palette) and makes the same screen-compatible bitmaps.
#pragma once

#include "platform/gdi/gdi.h"

namespace img {

struct ScreenDC {
  plat::HDC dc;
  plat::HBITMAP bmp;
  plat::HGDIOBJ old;
  ScreenDC() {
    dc = plat::CreateCompatibleDC(plat::HDC());
    plat::BITMAPINFO bi{};
    bi.bmiHeader.biWidth = 1;
    bi.bmiHeader.biHeight = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bmp = plat::CreateDIBSection(dc, &bi, plat::DIB_RGB_COLORS, &bits, plat::HANDLE(), 0);
    old = plat::SelectObject(dc, bmp);
  }
  ~ScreenDC() {
    plat::SelectObject(dc, old);
    plat::DeleteObject(bmp);
    plat::DeleteDC(dc);
  }
  ScreenDC(const ScreenDC&) = delete;
  ScreenDC& operator=(const ScreenDC&) = delete;
};

}  // namespace img
