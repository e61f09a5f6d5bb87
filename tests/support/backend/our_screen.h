// Our composition of the screen (what the backing stores hold) as a
// screenshot, to compare with the screen grabbed from a real display.
#pragma once

#include <cstring>

#include "platform/backend/backend.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace testsupport {

inline plat::backend::Screenshot OurScreen(int w, int h) {
  using namespace plat;
  backend::Screenshot s;
  s.width = w;
  s.height = h;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = 40;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(HDC(), &bi, DIB_RGB_COLORS, &bits, HANDLE(), 0);
  HDC mem = CreateCompatibleDC(HDC());
  HGDIOBJ old = SelectObject(mem, bmp);
  HDC scr = GetDC(HWND());
  BitBlt(mem, 0, 0, w, h, scr, 0, 0, SRCCOPY);
  ReleaseDC(HWND(), scr);
  s.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  std::memcpy(s.pixels.data(), bits, s.pixels.size() * 4);
  for (auto& p : s.pixels) p |= 0xFF000000u;
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(bmp);
  return s;
}

}  // namespace testsupport
