// The popup frame: the screen behind the popup, a flat border, the picture
// column strip, the opening towards the open menu-bar item and the shadow.
#include <cmath>

#include "Controls/HookMenu/ctxHookMenu.h"

using namespace plat;

namespace {
// Colours with the high bit set, the form Sys builds and Translate resolves through GetSysColor by
// the low byte.
constexpr int32_t kWindow = static_cast<int32_t>(0x80000005u);
constexpr int32_t kBtnShadow = static_cast<int32_t>(0x80000010u);
}  // namespace

// Builds the popup's frame image once per PopupKey and caches it in m_colPopupFrames. Later calls
// return the cached image until ReleasePopup erases it. The background is the snapshot PlacePopup
// took before the popup showed, if its size matches; otherwise it is captured from the desktop at
// m_lPopupLeft/m_lPopupTop.
cMemDC* ctxHookMenu::GetPopupFrame(HWND hWnd) {
  const std::string key = PopupKey(hWnd);
  if (auto f = m_colPopupFrames.find(key); f != m_colPopupFrames.end()) return f->second.get();
  RECT wr{};
  GetWindowRect(hWnd, &wr);
  const int32_t W = wr.right - wr.left, Hh = wr.bottom - wr.top;
  auto img = std::make_unique<cMemDC>();
  img->Init(W, Hh);
  auto behind = m_colPopupBehind.find(key);
  if (behind != m_colPopupBehind.end() && behind->second->Width() == W && behind->second->Height() == Hh) {
    img->LoadBlt(behind->second->hdc(), 0, 0, 0, 0, W, Hh);
  } else {
    HWND desk = GetDesktopWindow();
    HDC dc = GetDC(desk);
    img->LoadBlt(dc, m_lPopupLeft, m_lPopupTop, 0, 0, W, Hh);
    ReleaseDC(desk, dc);
  }
  const int32_t E = m_lFrameWidth;
  // XR and YB are the border's right and bottom edges; e.g. W = 200, Hh = 100, E = 3 give XR = 195
  // and YB = 97. SR is where the bottom shadow ends, and U how far its start is pushed right past
  // an opening.
  const int32_t XR = W - 2 * E + 1, YB = Hh - 2 * E + 3;
  int32_t SR = XR + 2;
  int32_t U = 0;
  img->Rectangle(0, 0, XR, YB, kWindow, HBRUSH(), DrawStyle_ == 1 ? m_lMenuBorderColour : UserMenuBorderColour_);
  img->FillRect(1, 2, m_lItemHeight + 4, YB - 2, m_lSideBarColour);
  // Offsets below 2 count as none. J aliases the member, so every change below persists in
  // m_lJoinOffset for later calls.
  if (m_lJoinOffset < 2) m_lJoinOffset = 0;
  int32_t& J = m_lJoinOffset;
  const int n = GetMenuItemCount(m_hMenu);
  for (int i = 0; i < n; ++i) {
    const UINT st = GetMenuState(m_hMenu, static_cast<UINT>(i), MF_BYPOSITION);
    // Only the bar item that is highlighted and owns this popup's submenu gets an opening; every
    // other item is skipped.
    if (st == static_cast<UINT>(-1) || !(st & MF_HILITE) || GetSubMenu(m_hMenu, i) != m_hSubMenu) continue;
    const HWND qw = m_hWndOwner ? m_hWndOwner : m_hWndHost;
    RECT F{}, Lst{}, Tb{};
    GetMenuItemRect(qw, m_hSubMenu, 0, &F);
    GetMenuItemRect(qw, m_hSubMenu, static_cast<UINT>(GetMenuItemCount(m_hSubMenu) - 1), &Lst);
    GetMenuItemRect(qw, m_hMenu, static_cast<UINT>(i), &Tb);
    const int32_t w = Tb.right - Tb.left;
    const int32_t Rs = wr.right;
    const int32_t v = GetOSVersion();
    // 1280 and 1281 are major 5 with minor 0 or 1 in GetOSVersion's major*256+minor encoding;
    // these take DrawPopupJoin's screen-fit test instead.
    if (v == 1280 || v == 1281) {
      DrawPopupJoin(*img, wr, Tb, F, Lst, m_bSelRightJustify, XR, YB, U, SR);
      continue;
    }
    // When the popup's right edge lies within 5 pixels of the bar item's right edge, the opening
    // is cut to the popup. Otherwise it spans the item; e.g. J = 0 and w = 40 give columns 1..39.
    const int32_t end = Rs < Tb.right + 5 ? J + Rs - Tb.left - 6 : J + w - 1;
    const int32_t fill = (DrawStyle_ == 2 && UserUseGradient_) ? m_lMenuBackColour : m_lSideBarColour;
    // A popup whose bottom is below the first item's bottom gets its opening on the top row, and J
    // is reset. Otherwise the opening goes on the bottom row and the shadow skips it.
    if (wr.bottom > F.bottom) {
      if (m_bSelRightJustify) img->FillRect(XR - w + 1, 0, XR - 1, 1, m_lSideBarColour);
      else img->FillRect(J + 1, 0, end, 1, fill);
      J = 0;
    } else {
      if (m_bSelRightJustify) {
        img->FillRect(XR - w + 1, YB - 1, XR - 1, YB, m_lSideBarColour);
        // Right-justified, the opening sits at the right end, so the bottom shadow stops w + 3
        // short of it.
        SR -= w + 3;
      } else {
        img->FillRect(J + 1, YB - 1, end, YB, fill);
      }
      if (Tb.left < Lst.left) J += 1;
      U = w - 2;
    }
  }
  U -= 2;
  if (DisplayShadow_) {
    if (m_bPlainColours) {
      img->FillRect(U + J + 3, YB, SR, YB + 2, kBtnShadow);
      img->FillRect(XR, 3, XR + 2, YB, kBtnShadow);
      if (J > 2) img->FillRect(3, YB, J, YB + 2, kBtnShadow);
    } else {
      // f ramps the shadow in from coordinate 3 (3→1, 4→2, 5→3, 6 and above→4). g fades it out
      // past XR (XR→3, XR+1→2, XR+2→1). Both count in quarters.
      auto f = [](int32_t v) { return v <= 6 ? v - 2 : 4; };
      auto g = [XR](int32_t x) { return x >= XR ? XR + 3 - x : 4; };
      // Weights below zero (left of x = 3) would lighten: they count as 0.
      auto shade = [&](int32_t x, int32_t y, double a) {
        int32_t wgt = static_cast<int32_t>(std::nearbyint(a));
        if (wgt < 0) wgt = 0;
        const int32_t p = img->GetPixel(x, y);
        // A pixel read that returns -1 is left untouched.
        if (p == -1) return;
        img->SetPixel(x, y, Blend(0, p, wgt));
      };
      for (int k = 0; k < 3; ++k) {
        // Three bands with base weights 64, about 42.7 and about 21.3, darkest next to the border.
        // A pixel at full strength gets weight 64·4/4·4/4 = 64.
        const double b = 64.0 - k * 64.0 / 3.0;
        for (int32_t x = U + J + 3; x <= SR; ++x) shade(x, YB + k, b * f(x) / 4.0 * g(x) / 4.0);
        for (int32_t y = 3; y <= YB - 1; ++y) shade(XR + k, y, b * f(y) / 4.0);
        if (J > 2)
          for (int32_t x = 3; x <= J; ++x) shade(x, YB + k, b * f(x) / 4.0 * g(x) / 4.0);
      }
    }
  }
  cMemDC* r = img.get();
  m_colPopupFrames[key] = std::move(img);
  return r;
}

// Draws the opening for the 1280/1281 case. It goes on the bottom when m_bJoinAbove is set, and on
// the top when the whole item list fits on screen below the bar item. Otherwise it goes on the
// bottom when the last item reaches past the bar item's top. U and SR are written back for the
// shadow.
void ctxHookMenu::DrawPopupJoin(cMemDC& FrameImage, const RECT&, const RECT& BarItemRect, const RECT& FirstItemRect,
                                const RECT& LastItemRect, bool RightJustify, int32_t XR, int32_t YB, int32_t& U,
                                int32_t& SR) {
  const int32_t J = m_lJoinOffset;
  const int32_t w = BarItemRect.right - BarItemRect.left;
  if (m_bJoinAbove) {
    FrameImage.FillRect(J + 1, YB - 1, J + w - 1, YB, m_lSideBarColour);
    U = w - 2;
  } else if (BarItemRect.bottom + (LastItemRect.bottom - FirstItemRect.top) + 2 * m_lFrameWidth <=
             GetSystemMetrics(SM_CYSCREEN)) {
    if (RightJustify) FrameImage.FillRect(XR - w + 1, 0, J + XR - 2, 1, m_lSideBarColour);
    else FrameImage.FillRect(J + 1, 0, J + w - 1, 1, m_lSideBarColour);
    U = 0;
  } else if (LastItemRect.bottom > BarItemRect.top) {
    if (RightJustify) {
      FrameImage.FillRect(XR - w + 1, YB - 1, XR - 1, YB, m_lSideBarColour);
      SR -= w + 3;
    } else {
      FrameImage.FillRect(J + 1, YB - 1, J + w - 1, YB, m_lSideBarColour);
      U = w - 2;
    }
  }
}
