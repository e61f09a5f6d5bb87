// cMenuHook and the popup menu windows: attachment, their frame messages,
// release and placement.
#include <cstring>

#include "Controls/HookMenu/ctxHookMenu.h"

using namespace plat;

// Runs after each hooked window message, and only while both globals are set. Only windows of
// class "#32768", the system class for popup menus, are taken up, on WM_CREATE or MN_SIZEWINDOW.
void cMenuHook::After(LRESULT&, int32_t nCode, WPARAM, LPARAM lParam) {
  if (!ctxHookMenu::g_oHookingThunk || !ctxHookMenu::g_oHookMenu || nCode != HC_ACTION) return;
  const CWPSTRUCT cwp = cHookingThunk::CWPSTRUCT(lParam);
  char name[128] = {};
  GetClassName(cwp.hwnd, name, sizeof name);
  if (std::string(name, strnlen(name, sizeof name)) != "#32768") return;
  if (cwp.message == WM_CREATE || cwp.message == MN_SIZEWINDOW) ctxHookMenu::g_oHookMenu->AttachPopupWindow(cwp.hwnd);
}

// Linear search by PopupKey. Returns null when the window was never attached or has been released.
cSubclassingThunk* ctxHookMenu::PopupThunk(HWND h) {
  const std::string key = PopupKey(h);
  for (auto& [k, t] : m_colPopups)
    if (k == key) return t.get();
  return nullptr;
}

// Ignored outside the menu loop. Each popup is subclassed once. Every call saves the current
// styles in the thunk's Tag for ReleasePopup, then strips the system border so the control's own
// frame can be painted.
void ctxHookMenu::AttachPopupWindow(HWND hWnd) {
  if (!m_bInMenuLoop) return;
  cSubclassingThunk* t = PopupThunk(hWnd);
  if (!t) {
    auto nt = std::make_unique<cSubclassingThunk>();
    nt->Subclass(hWnd, this, false, true);
    nt->AddBeforeMsgs({WM_ERASEBKGND, WM_NCCALCSIZE, WM_NCPAINT, WM_WINDOWPOSCHANGING, WM_PRINT, WM_SHOWWINDOW,
                       WM_DESTROY});
    t = nt.get();
    m_colPopups.emplace_back(PopupKey(hWnd), std::move(nt));
  }
  const auto style = static_cast<int32_t>(GetWindowLong(hWnd, GWL_STYLE));
  const auto ex = static_cast<int32_t>(GetWindowLong(hWnd, GWL_EXSTYLE));
  t->Tag(std::pair<int32_t, int32_t>(style, ex));
  SetWindowLong(hWnd, GWL_EXSTYLE, ex & ~static_cast<int32_t>(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE));
  SetWindowLong(hWnd, GWL_STYLE, style & ~static_cast<int32_t>(WS_BORDER));
  const auto cs = static_cast<uint32_t>(GetClassLong(hWnd, GCL_STYLE));
  // The drop shadow is a class style, so clearing it applies to every window of the class, not
  // only this one.
  if (cs & CS_DROPSHADOW) SetClassLong(hWnd, GCL_STYLE, static_cast<LONG_PTR>(cs & ~CS_DROPSHADOW));
  // SWP_FRAMECHANGED makes the system send WM_NCCALCSIZE again, so the new non-client inset
  // applies at once.
  SetWindowPos(hWnd, HWND(), 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void ctxHookMenu::PopupMessage(bool& bHandled, LRESULT& lReturn, HWND hWnd, UINT uMsg, WPARAM wParam,
                               LPARAM lParam) {
  switch (uMsg) {
    case WM_ERASEBKGND: {
      m_bPrinting = false;
      // Drawn at (-1, -2) because the client area starts 1 pixel right and 2 down within the
      // window, as set in WM_NCCALCSIZE below. Returning 1 tells the system the background is
      // erased.
      if (cMemDC* f = GetPopupFrame(hWnd)) f->BitBlt(HDC(static_cast<uint32_t>(wParam)), -1, -2, f->Width(), f->Height());
      bHandled = true;
      lReturn = 1;
      return;
    }
    case WM_NCCALCSIZE: {
      m_bPrinting = false;
      RECT r = *reinterpret_cast<RECT*>(lParam);
      // Sets a client inset of 1 left, 2 top, 4 right and 2 bottom. A 200 by 100 window gets a
      // client area of 1..196 by 2..98, leaving the frame image visible around it.
      r.left += 1;
      r.top += 2;
      r.right -= 4;
      r.bottom -= 2;
      if (wParam) {
        auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
        p->rgrc[0] = r;
        p->rgrc[2] = r;
      }
      bHandled = true;
      lReturn = 0;
      return;
    }
    case WM_NCPAINT: {
      // During WM_PRINT the frame is already drawn into the print DC, so a non-client paint is
      // skipped.
      if (m_bPrinting) return;
      RECT wr{};
      GetWindowRect(hWnd, &wr);
      HDC dc = GetWindowDC(hWnd);
      // Clips out the inner area so only the edge strips of the frame image reach the screen.
      ExcludeClipRect(dc, 1, 2, wr.right - wr.left - 6, wr.bottom - wr.top - 4);
      if (cMemDC* f = GetPopupFrame(hWnd)) f->BitBlt(dc, 0, 0, f->Width(), f->Height());
      ReleaseDC(hWnd, dc);
      bHandled = true;
      lReturn = 0;
      return;
    }
    case WM_PRINT: {
      // Set so a WM_NCPAINT arriving while printing does nothing; the next erase or size
      // calculation clears it.
      m_bPrinting = true;
      HDC dc(static_cast<uint32_t>(wParam));
      if (cMemDC* f = GetPopupFrame(hWnd)) f->BitBlt(dc, 0, 0, f->Width(), f->Height());
      POINT org{};
      GetViewportOrgEx(dc, &org);
      // The viewport moves by the same 1, 2 inset so the original procedure's client drawing lands
      // inside the frame. The origin and clip are restored afterwards.
      SetViewportOrgEx(dc, org.x + 1, org.y + 2, nullptr);
      if (cSubclassingThunk* t = PopupThunk(hWnd)) {
        auto r = t->CallOrigWndProc(WM_PRINTCLIENT, wParam, lParam);
        lReturn = r.has_value() ? std::any_cast<int32_t>(r) : 0;
      }
      SetViewportOrgEx(dc, org.x, org.y, nullptr);
      SelectClipRgn(dc, HRGN());
      bHandled = true;
      return;
    }
    case WM_WINDOWPOSCHANGING:
      // Left unhandled so the original procedure still runs, with any position PlacePopup wrote.
      PlacePopup(hWnd, reinterpret_cast<WINDOWPOS*>(lParam));
      return;
    case WM_SHOWWINDOW:
      // Only hiding releases the popup; showing passes through.
      if (wParam) return;
      ReleasePopup(lReturn, hWnd, uMsg, wParam, lParam);
      bHandled = true;
      return;
    case WM_DESTROY:
      ReleasePopup(lReturn, hWnd, uMsg, wParam, lParam);
      bHandled = true;
      return;
    default:
      return;
  }
}

// Lets the original procedure handle the message first. It then drops everything kept for this
// popup: its thunk, the highlight, the cached frame and the snapshot behind it. A later popup with
// the same key therefore starts afresh.
void ctxHookMenu::ReleasePopup(LRESULT& lReturn, HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
  const std::string key = PopupKey(hWnd);
  cSubclassingThunk* t = PopupThunk(hWnd);
  if (t) {
    auto r = t->CallOrigWndProc(uMsg, wParam, lParam);
    lReturn = r.has_value() ? std::any_cast<int32_t>(r) : 0;
  }
  // Saved styles are put back only off NT, or at GetOSVersion 1024 and below, with the border and
  // visible bits forced on.
  if (!(IsNT() && GetOSVersion() > 1024) && t && t->Tag().has_value()) {
    auto [style, ex] = std::any_cast<std::pair<int32_t, int32_t>>(t->Tag());
    SetWindowLong(hWnd, GWL_STYLE, style | static_cast<int32_t>(WS_VISIBLE | WS_BORDER));
    SetWindowLong(hWnd, GWL_EXSTYLE, ex | 0x1 | 0x100);
  }
  for (auto it = m_colPopups.begin(); it != m_colPopups.end(); ++it)
    if (it->first == key) {
      m_colPopups.erase(it);
      break;
    }
  RaiseHighlight("");
  m_colPopupFrames.erase(key);
  m_colPopupBehind.erase(key);
}

// Runs before a move to line the popup up with the selected item. It sets the join flags and
// offset for GetPopupFrame and snapshots the screen behind. The flags are cleared on every call,
// and a call with SWP_NOMOVE stops there.
void ctxHookMenu::PlacePopup(HWND hWnd, WINDOWPOS* wp) {
  WINDOWPOS p = *wp;
  m_bJoinAbove = m_bShiftedLeft = m_bBarPopup = false;
  if (p.flags & SWP_NOMOVE) return;
  if (m_hSelMenu) {
    RECT rc{};
    GetWindowRect(hWnd, &rc);
    const RECT it = m_rcSelItem;
    if (m_hSelMenu == m_hMenu) {
      // The join offset is the item's left edge relative to the popup; e.g. an item at 100 and a
      // popup pushed to 80 give offset 20 and set m_bShiftedLeft.
      if (p.x < it.left - 5) {
        m_bShiftedLeft = true;
        m_lJoinOffset = it.left - p.x;
      } else if (it.left < 0) {
        p.x = it.left;
        m_lJoinOffset = 0;
      } else if (p.x > rc.left + it.left - 1) {
        m_lJoinOffset = it.left + rc.left - p.x;
      } else {
        m_lJoinOffset = 0;
      }
      if (GetSystemMetrics(SM_CXSCREEN) < it.right) m_lJoinOffset = it.left - p.x;
      // A popup below the bar is pulled up to overlap the item's bottom row by one pixel.
      // Otherwise it goes above, with its bottom 4 pixels into the item's top.
      if (p.y > it.bottom - 1) {
        p.y = it.bottom - 1;
        m_bBarPopup = true;
      } else {
        m_bBarPopup = true;
        m_bJoinAbove = AutoColumn_ > 0;
        p.y = it.top - ((rc.bottom - rc.top) - 4);
      }
      if (m_bSelRightJustify) p.x += 5;
    } else {
      // Submenus of popups line up with the item's top, but are raised so they end at the screen's
      // bottom.
      p.y = it.top;
      const int32_t sh = GetSystemMetrics(SM_CYSCREEN);
      if ((rc.bottom - rc.top) + it.top >= sh) p.y = sh - (rc.bottom - rc.top);
      if (m_bSelRightJustify) p.x += 3;
    }
    if (p.y < 0) p.y = 0;
    *wp = p;
  }
  // GetPopupFrame captures the desktop at this spot when no snapshot of matching size exists.
  m_lPopupLeft = p.x;
  m_lPopupTop = p.y;
  // Only before the popup is visible does this spot show what lies behind it. The size comes from
  // the pending change unless SWP_NOSIZE keeps the current one.
  if (!IsWindowVisible(hWnd)) {
    RECT rc{};
    GetWindowRect(hWnd, &rc);
    const int32_t w = (p.flags & SWP_NOSIZE) ? rc.right - rc.left : p.cx;
    const int32_t h = (p.flags & SWP_NOSIZE) ? rc.bottom - rc.top : p.cy;
    auto behind = std::make_unique<cMemDC>();
    behind->Init(w, h);
    HWND desk = GetDesktopWindow();
    HDC dc = GetDC(desk);
    behind->LoadBlt(dc, p.x, p.y, 0, 0, w, h);
    ReleaseDC(desk, dc);
    m_colPopupBehind[PopupKey(hWnd)] = std::move(behind);
  }
}
