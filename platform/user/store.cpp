// Backing stores of top-level windows (32 bits, their full size, kept across
// resizes where old and new overlap), the changed area handed to the
// backend when the loop goes idle, the composition of our windows that the
// screen DC shows (D20), and layered windows (UpdateLayeredWindow).
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/base/trace.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_shared.h"
#include "platform/user/user_internal.h"

namespace plat {
namespace user {

namespace {

using gdi::RegionData;

void FillScreenBackground(const gdi::Surface& s) {
  COLORREF c = gdi::SysColor(COLOR_DESKTOP);
  // Packs the colour as blue in byte 0, green in byte 1 and red in byte 2, with a zero alpha byte.
  uint32_t px = static_cast<uint32_t>(GetBValue(c)) | (static_cast<uint32_t>(GetGValue(c)) << 8) |
                (static_cast<uint32_t>(GetRValue(c)) << 16);
  for (int y = 0; y < s.height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(s.Row(y));
    std::fill(row, row + s.width, px);
  }
}

}  // namespace

// Our visible top-level windows composed bottom to top (D20).
void ComposeScreen(const gdi::Surface& dst) {
  FillScreenBackground(dst);
  WindowObj* d = Win(S().desktop);
  // Walks the list from the back, so the first child is drawn last and ends up on top.
  for (auto it = d->children.rbegin(); it != d->children.rend(); ++it) {
    WindowObj* w = Win(*it);
    if (!w || !(w->style & WS_VISIBLE) || !w->store) continue;
    const TopStore& st = *w->store;
    // The layered surface is used only when WS_EX_LAYERED is set and layered bits exist; otherwise
    // the plain store is used.
    bool layered = (w->exStyle & WS_EX_LAYERED) && st.layered.bits;
    const gdi::Surface& src = layered ? st.layered : st.surface;
    RegionData area = RectRegion(0, 0, src.width, src.height);
    if (w->region) area = gdi::CombineRegions(area, *w->region, RGN_AND);
    int ox = w->rect.left, oy = w->rect.top;
    uint32_t ca = layered ? st.layeredAlpha : 255;
    for (int y = 0; y < src.height; ++y) {
      int dy = y + oy;
      if (dy < 0 || dy >= dst.height) continue;
      const uint8_t* srow = src.Row(y);
      uint8_t* drow = dst.Row(dy);
      // Limits each span to the columns that land on screen. With ox = -10 and a source 100 wide,
      // spans start at column 10.
      gdi::ForEachSpan(area, y, std::max(0, -ox), std::min(src.width, dst.width - ox), [&](int a, int b) {
        if (!layered) {
          std::memcpy(drow + (a + ox) * 4, srow + a * 4, static_cast<size_t>(b - a) * 4);
          // Opaque copies leave the screen's alpha byte at zero, just as the background fill does.
          for (int x = a; x < b; ++x) drow[(x + ox) * 4 + 3] = 0;
          return;
        }
        for (int x = a; x < b; ++x) {
          const uint8_t* sp = srow + x * 4;
          uint8_t* dp = drow + (x + ox) * 4;
          // Source channels are scaled by the constant alpha and the destination by 255 minus the
          // scaled source alpha. For source 200 with alpha 255, ca 128 and destination 100, this
          // gives 100 + 50 = 150.
          uint32_t sa = (sp[3] * ca + 127) / 255;
          for (int k = 0; k < 3; ++k) {
            uint32_t sv = (sp[k] * ca + 127) / 255;
            uint32_t v = sv + (dp[k] * (255 - sa) + 127) / 255;
            dp[k] = static_cast<uint8_t>(std::min<uint32_t>(255, v));
          }
          dp[3] = 0;
        }
      });
    }
  }
}

// Reallocates only when the clamped size changes. If allocation fails, the store becomes 0x0
// rather than keeping the old buffer.
void EnsureStore(WindowObj* w) {
  if (!w->store) w->store = std::make_unique<TopStore>();
  TopStore& st = *w->store;
  // A window larger than the top-level limit (a child moved to the desktop)
  // keeps its size; what lies beyond the limit is not stored and not shown.
  int wd = ClampSize(w->rect.right - w->rect.left, true);
  int ht = ClampSize(w->rect.bottom - w->rect.top, true);
  // An unchanged size keeps both the pixels and the dirty rectangle as they are.
  if (st.surface.bits && st.surface.width == wd && st.surface.height == ht) return;
  gdi::PixelBuffer mem;
  size_t bytes = static_cast<size_t>(wd) * static_cast<size_t>(ht) * 4;
  if (!mem.Allocate(bytes)) {
    Trace("backing store: out of memory");
    wd = ht = 0;
    mem.Allocate(0);
  }
  gdi::Surface ns;
  ns.width = wd;
  ns.height = ht;
  ns.bpp = 32;
  ns.stride = wd * 4;
  ns.topDown = true;
  ns.bits = mem.data.get();
  ns.hasAlpha = false;
  // Keep what was painted where the old and new areas overlap.
  if (st.surface.bits) {
    int cw = std::min(wd, st.surface.width), ch = std::min(ht, st.surface.height);
    // Copies the top-left overlap row by row; newly gained area is left as allocated.
    for (int y = 0; y < ch; ++y) std::memcpy(ns.Row(y), st.surface.Row(y), static_cast<size_t>(cw) * 4);
  }
  st.mem = std::move(mem);
  st.surface.width = ns.width;
  st.surface.height = ns.height;
  st.surface.bpp = 32;
  st.surface.stride = ns.stride;
  st.surface.topDown = true;
  st.surface.bits = ns.bits;
  st.surface.hasAlpha = false;
  // The whole new surface is marked changed, so it is presented in full on the next flush.
  st.dirty = RECT{0, 0, wd, ht};
}

// Keeps one bounding rectangle. Empty input is ignored, and an empty existing rectangle is simply
// replaced.
void MarkDirty(HWND top, const RECT& r) {
  WindowObj* w = Win(top);
  if (!w || !w->store || r.right <= r.left || r.bottom <= r.top) return;
  RECT& d = w->store->dirty;
  if (d.right <= d.left || d.bottom <= d.top) d = r;
  else d = RECT{std::min(d.left, r.left), std::min(d.top, r.top), std::max(d.right, r.right),
                std::max(d.bottom, r.bottom)};
}

void FlushScreen() {
  State& s = S();
  MarkWindowDCsDirty();
  std::vector<HWND> tops = Win(s.desktop)->children;
  for (HWND h : tops) {
    WindowObj* w = Win(h);
    if (!w || !w->store) continue;
    RECT d = w->store->dirty;
    if (d.right <= d.left || d.bottom <= d.top) continue;
    // The dirty area is cleared even for a hidden window, so changes made while hidden are not
    // presented later.
    w->store->dirty = RECT{};
    d.left = std::max<LONG>(0, d.left);
    d.top = std::max<LONG>(0, d.top);
    // Clamps to the surface, so a rectangle larger than the store presents only what is stored.
    d.right = std::min<LONG>(w->store->surface.width, d.right);
    d.bottom = std::min<LONG>(w->store->surface.height, d.bottom);
    if (s.backend && (w->style & WS_VISIBLE) && d.right > d.left && d.bottom > d.top)
      s.backend->Present(h, d);
  }
}

}  // namespace user

using namespace user;


BOOL UpdateLayeredWindow(HWND hwnd, HDC, const POINT* pos, const SIZE* size, HDC src,
                         const POINT* srcPos, COLORREF, const BLENDFUNCTION* blend, DWORD flags) {
  // The window must be top-level with WS_EX_LAYERED. ULW_COLORKEY is rejected.
  WindowObj* w = WinArg(hwnd);
  if (!w) return FALSE;
  if (!IsTopLevel(w) || !(w->exStyle & WS_EX_LAYERED)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (flags & ULW_COLORKEY) {
    NotBuilt("UpdateLayeredWindow(ULW_COLORKEY)");
    return Fail(ERROR_INVALID_PARAMETER, FALSE);
  }
  SIZE sz{w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
  if (size) sz = *size;
  if (sz.cx <= 0 || sz.cy <= 0) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  // Without size the current window size is used; either way it is clamped to the top-level limit.
  sz = SIZE{ClampSize(sz.cx, true), ClampSize(sz.cy, true)};
  const gdi::Surface* ss = nullptr;
  if (src) {
    gdi::DCObj* sdc = gdi::GetDCObj(src);
    ss = sdc ? gdi::DCSurface(sdc) : nullptr;
    POINT sp = srcPos ? *srcPos : POINT{0, 0};
    // The source must be a 32-bit surface that fully holds the requested rectangle. The sum is
    // taken in 64 bits so a large position cannot wrap.
    if (!ss || ss->bpp != 32 || sp.x < 0 || sp.y < 0 || int64_t{sp.x} + sz.cx > ss->width ||
        int64_t{sp.y} + sz.cy > ss->height)
      return Fail(ERROR_INVALID_PARAMETER, FALSE);
  }
  UINT swp = SWP_NOZORDER | SWP_NOACTIVATE;
  if (!pos) swp |= SWP_NOMOVE;
  if (!size) swp |= SWP_NOSIZE;
  // The window is moved or resized only when pos or size is given; the missing one is held by
  // SWP_NOMOVE or SWP_NOSIZE.
  if (pos || size)
    SetWindowPos(hwnd, HWND(), pos ? pos->x : 0, pos ? pos->y : 0, sz.cx, sz.cy, swp);
  // The window is looked up again because SetWindowPos sends messages.
  w = Win(hwnd);
  if (!w) return FALSE;
  TopStore& st = *w->store;
  if (ss) {
    POINT sp = srcPos ? *srcPos : POINT{0, 0};
    size_t bytes = static_cast<size_t>(sz.cx) * static_cast<size_t>(sz.cy) * 4;
    // The layered buffer is reallocated only when its size changes or it has no pixels yet.
    if (st.layered.width != sz.cx || st.layered.height != sz.cy || !st.layered.bits) {
      if (!st.layeredMem.Allocate(bytes)) return Fail(ERROR_NOT_ENOUGH_MEMORY, FALSE);
      st.layered.width = sz.cx;
      st.layered.height = sz.cy;
      st.layered.bpp = 32;
      st.layered.stride = sz.cx * 4;
      st.layered.topDown = true;
      st.layered.bits = st.layeredMem.data.get();
      st.layered.hasAlpha = true;
    }
    // Alpha is forced to 255 when ULW_OPAQUE is set, when there is no blend, or when the blend is
    // not per-pixel AC_SRC_ALPHA.
    bool opaque = (flags & ULW_OPAQUE) || !blend || blend->AlphaFormat != AC_SRC_ALPHA;
    for (int y = 0; y < sz.cy; ++y) {
      uint8_t* d = st.layered.Row(y);
      std::memcpy(d, ss->Row(sp.y + y) + sp.x * 4, static_cast<size_t>(sz.cx) * 4);
      if (opaque)
        for (int x = 0; x < sz.cx; ++x) d[x * 4 + 3] = 255;
    }
  }
  // The constant alpha is updated even when no source DC is given, so a call with only a blend
  // changes the window's opacity.
  st.layeredAlpha = blend ? blend->SourceConstantAlpha : 255;
  // The whole layered area is marked changed and presented at once rather than waiting for the
  // loop to go idle.
  MarkDirty(hwnd, RECT{0, 0, sz.cx, sz.cy});
  FlushScreen();
  return TRUE;
}

}  // namespace plat
