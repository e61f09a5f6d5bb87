// Painting: update regions (InvalidateRect/Rgn, ValidateRect/Rgn,
// RedrawWindow, GetUpdateRect), WM_PAINT from the queue or at once
// (UpdateWindow, RDW_UPDATENOW), BeginPaint/EndPaint with WM_NCPAINT and
// WM_ERASEBKGND, and window regions (SetWindowRgn, GetWindowRgn).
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

// Clips the given region to the client area, which runs from (0,0) to the client's width and
// height, before merging it into the pending update. For a 100x50 client, a region
// (90,40)-(120,60) adds only (90,40)-(100,50). If nothing is left after clipping, both update and
// erase stay as they were.
void AddUpdate(WindowObj* w, const RegionData& clientRgn, bool erase) {
  RegionData c = RectRegion(0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top);
  RegionData r = gdi::CombineRegions(clientRgn, c, RGN_AND);
  if (r.rects.empty()) return;
  // An empty pending update is replaced outright; otherwise the new part is ORed into it.
  w->update = w->update.rects.empty() ? r : gdi::CombineRegions(w->update, r, RGN_OR);
  if (erase) w->erase = true;
}

// Region in the window's client coordinates from an optional rectangle or
// region handle (both client coordinates).
RegionData ClientRegion(WindowObj* w, const RECT* r, HRGN rgn) {
  // A region handle wins over the rectangle. An unknown handle gives an empty region, so the
  // caller invalidates or validates nothing.
  if (rgn) {
    auto* ro = registry::Get<gdi::RegionObj>(rgn.v, ObjKind::Region);
    return ro ? ro->data : RegionData{};
  }
  if (r) return gdi::RegionFromRect(*r);
  // With neither a rectangle nor a region, the whole client area is used.
  return RectRegion(0, 0, w->client.right - w->client.left, w->client.bottom - w->client.top);
}

// Applies the flags to one window, then recurses into each child the region touches, passing it
// the part of rgn that lies over that child.
void Redraw(HWND hwnd, const RegionData& rgn, UINT flags, bool children) {
  WindowObj* w = Win(hwnd);
  if (!w || w->desktop) return;
  if (flags & RDW_INVALIDATE) {
    AddUpdate(w, rgn, (flags & RDW_ERASE) != 0);
    if (flags & RDW_FRAME) w->ncPaint = true;
  }
  if (flags & RDW_INTERNALPAINT) w->internalPaint = true;
  if (flags & RDW_VALIDATE) {
    // Validation subtracts rgn from the pending update. The erase request is dropped when nothing
    // is left to paint or when RDW_NOERASE is given.
    if (!w->update.rects.empty()) w->update = gdi::CombineRegions(w->update, rgn, RGN_DIFF);
    if (w->update.rects.empty() || (flags & RDW_NOERASE)) w->erase = false;
    if (flags & RDW_NOFRAME) w->ncPaint = false;
  }
  if (flags & RDW_NOINTERNALPAINT) w->internalPaint = false;
  if (!children) return;
  // Works on a copy of the child list and looks up both windows again on each pass, so a handle
  // that no longer names a window is skipped.
  std::vector<HWND> kids = w->children;
  for (HWND k : kids) {
    WindowObj* cw = Win(k);
    w = Win(hwnd);
    if (!cw || !w) continue;
    // The part of rgn over the child, in the child's client coordinates.
    RegionData part = rgn;
    // rgn is in this window's client coordinates, and the child's rect is relative to that same
    // origin. For a child with rect.left 10 and client.left 2, a parent x of 15 becomes 3.
    gdi::OffsetRegion(part, -(cw->rect.left + cw->client.left), -(cw->rect.top + cw->client.top));
    // Clips to the child's whole window rectangle expressed in its client coordinates, which
    // starts at -client.left. Non-client parts therefore stay in the region.
    RegionData inKid = gdi::CombineRegions(
        part, RectRegion(-cw->client.left, -cw->client.top, cw->rect.right - cw->rect.left - cw->client.left,
                   cw->rect.bottom - cw->rect.top - cw->client.top),
        RGN_AND);
    if (inKid.rects.empty()) continue;
    Redraw(k, inKid, flags, true);
  }
}

// With eraseOnly set, sends only WM_NCPAINT and WM_ERASEBKGND for pending requests. Otherwise it
// sends WM_PAINT when anything is pending. A window that is not visible is skipped together with
// its whole subtree.
void PaintNow(HWND hwnd, bool children, bool eraseOnly) {
  WindowObj* w = Win(hwnd);
  if (!w || !Visible(w)) return;
  if (eraseOnly) {
    if (w->ncPaint) {
      w->ncPaint = false;
      Send(hwnd, WM_NCPAINT, 1, 0);
    }
    // The window is looked up again because the WM_NCPAINT handler may have destroyed it.
    w = Win(hwnd);
    if (w && w->erase && !w->update.rects.empty()) {
      w->erase = false;
      // The erase DC is limited to the pending update region, and that region is left pending for
      // WM_PAINT.
      HDC dc = MakePaintDC(hwnd, w->update);
      Send(hwnd, WM_ERASEBKGND, static_cast<WPARAM>(dc.v), 0);
      ReleaseDC(hwnd, dc);
    }
  } else if (!w->update.rects.empty() || w->ncPaint || w->internalPaint) {
    Send(hwnd, WM_PAINT, 0, 0);
    // Internal paint is cleared after WM_PAINT even if the handler never called BeginPaint. An
    // update region the handler did not validate stays pending.
    if (WindowObj* ww = Win(hwnd)) ww->internalPaint = false;
  }
  if (!children) return;
  w = Win(hwnd);
  if (!w) return;
  std::vector<HWND> kids = w->children;
  for (HWND k : kids) PaintNow(k, true, eraseOnly);
}

// Searches depth-first, checking a parent before its children. Only the window's own WS_VISIBLE
// bit is tested, and a hidden window hides its whole subtree. Windows outside the filter are still
// descended into, because a filtered descendant may lie below them.
bool FindPaint(HWND h, HWND filter, MSG* out) {
  WindowObj* w = Win(h);
  if (!w || !(w->style & WS_VISIBLE)) return false;
  bool match = !filter || h == filter || IsChild(filter, h);
  if (match && (!w->update.rects.empty() || w->ncPaint || w->internalPaint)) {
    out->hwnd = h;
    out->message = WM_PAINT;
    out->wParam = 0;
    out->lParam = 0;
    return true;
  }
  for (HWND k : w->children)
    if (FindPaint(k, filter, out)) return true;
  return false;
}

}  // namespace

// Top-level windows are searched in the order the desktop lists them, and the first one with
// anything pending wins.
bool NextPaint(MSG* out, HWND filter) {
  WindowObj* d = Win(S().desktop);
  for (HWND h : d->children)
    if (FindPaint(h, filter, out)) return true;
  return false;
}

// r is in the parent's client coordinates. The area is invalidated with erase in the parent and in
// every child it covers.
void ExposeArea(HWND parent, const RECT& r) {
  WindowObj* p = Win(parent);
  if (!p || p->desktop) return;
  Redraw(parent, gdi::RegionFromRect(r), RDW_INVALIDATE | RDW_ERASE, true);
}

}  // namespace user

using namespace user;

// Sends WM_NCPAINT first, then takes and clears the update state, and only then erases. Any
// invalidation made during WM_ERASEBKGND or painting therefore becomes a new pending update.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  WindowObj* w = WinArg(hwnd);
  if (!w) return HDC();
  if (!ps) return Fail(ERROR_INVALID_PARAMETER, HDC());
  if (w->ncPaint) {
    w->ncPaint = false;
    Send(hwnd, WM_NCPAINT, 1, 0);
    w = Win(hwnd);
    if (!w) return HDC();
  }
  gdi::RegionData upd = w->update;
  bool erase = w->erase;
  w->update = gdi::RegionData{};
  w->erase = false;
  w->internalPaint = false;
  CaretPaintBegin(hwnd);
  HDC dc = MakePaintDC(hwnd, upd);
  ps->hdc = dc;
  // rcPaint is the bounding box of the taken region, or an empty rectangle when there was none.
  ps->rcPaint = upd.rects.empty() ? RECT{} : gdi::RegionBox(upd);
  ps->fErase = TRUE;
  if (erase && Visible(w)) {
    LRESULT r = Send(hwnd, WM_ERASEBKGND, static_cast<WPARAM>(dc.v), 0);
    // fErase stays TRUE only when an erase was due and WM_ERASEBKGND returned zero; the caller
    // must then erase the background itself.
    ps->fErase = r ? FALSE : TRUE;
  } else {
    ps->fErase = FALSE;
  }
  return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (!ps) return FALSE;
  // Only the DC in ps and the caret state are touched; hwnd is passed through unchecked.
  ReleaseDC(hwnd, ps->hdc);
  CaretPaintEnd(hwnd);
  return TRUE;
}

BOOL InvalidateRect(HWND hwnd, const RECT* r, BOOL erase) {
  return RedrawWindow(hwnd, r, HRGN(), RDW_INVALIDATE | (erase ? RDW_ERASE : 0u));
}

BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
  if (rgn && !registry::Get<gdi::RegionObj>(rgn.v, ObjKind::Region))
    return Fail(ERROR_INVALID_HANDLE, FALSE);
  return RedrawWindow(hwnd, nullptr, rgn, RDW_INVALIDATE | (erase ? RDW_ERASE : 0u));
}

BOOL ValidateRect(HWND hwnd, const RECT* r) {
  return RedrawWindow(hwnd, r, HRGN(), RDW_VALIDATE);
}

BOOL ValidateRgn(HWND hwnd, HRGN rgn) { return RedrawWindow(hwnd, nullptr, rgn, RDW_VALIDATE); }

// A null or desktop handle applies the same rectangle or region to each top-level window, read in
// that window's own client coordinates.
BOOL RedrawWindow(HWND hwnd, const RECT* r, HRGN rgn, UINT flags) {
  State& s = S();
  if (!hwnd || hwnd == s.desktop) {
    std::vector<HWND> tops = Win(s.desktop)->children;
    for (HWND t : tops)
      if (Win(t)) RedrawWindow(t, r, rgn, flags);
    return TRUE;
  }
  WindowObj* w = WinArg(hwnd);
  if (!w) return FALSE;
  bool children = (flags & RDW_ALLCHILDREN) != 0;
  Redraw(hwnd, ClientRegion(w, r, rgn), flags, children);
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
    // Children are painted unless RDW_NOCHILDREN is given without RDW_ALLCHILDREN. With only
    // RDW_ERASENOW, painting stops at WM_NCPAINT and WM_ERASEBKGND.
    PaintNow(hwnd, children || !(flags & RDW_NOCHILDREN), !(flags & RDW_UPDATENOW));
    FlushScreen();
  }
  return TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  if (!WinArg(hwnd)) return FALSE;
  // Paints only this window, not its children, and then presents the changed area.
  PaintNow(hwnd, false, false);
  FlushScreen();
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* r, BOOL erase) {
  WindowObj* w = WinArg(hwnd);
  if (!w) return FALSE;
  bool any = !w->update.rects.empty();
  if (r) *r = any ? gdi::RegionBox(w->update) : RECT{};
  // With erase requested, pending WM_NCPAINT and WM_ERASEBKGND are sent now. The return value
  // reflects the update region as it was before those messages.
  if (erase && any && w->erase) PaintNow(hwnd, false, true);
  return any ? TRUE : FALSE;
}

int SetWindowRgn(HWND hwnd, HRGN rgn, BOOL redraw) {
  // The desktop is refused. A null rgn removes the window's region.
  WindowObj* w = WinArg(hwnd, Desk::Refused);
  if (!w) return 0;
  std::optional<gdi::RegionData> data;
  if (rgn) {
    auto* ro = registry::Get<gdi::RegionObj>(rgn.v, ObjKind::Region);
    if (!ro) return Fail(ERROR_INVALID_HANDLE, 0);
    data = ro->data;
    // Removing the handle from the registry leaves the caller's HRGN invalid after a successful
    // call.
    registry::Remove(rgn.v);  // the window owns the region now
  }
  RECT old = w->rect;
  bool top = IsTopLevel(w);
  HWND parent = w->parent;
  w->region = std::move(data);
  OnGeometryChanged();
  if (top && S().backend) S().backend->Update(hwnd);
  if (redraw && Visible(w)) {
    // A child's old rectangle is exposed in its parent, so whatever the new region uncovers gets
    // repainted.
    if (!top) ExposeArea(parent, old);
    RedrawWindow(hwnd, nullptr, HRGN(), RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  }
  return 1;
}

// Copies the window's region into the caller's existing region object. It returns ERROR when the
// window has no region or either handle is unknown.
int GetWindowRgn(HWND hwnd, HRGN rgn) {
  WindowObj* w = Win(hwnd);
  auto* ro = registry::Get<gdi::RegionObj>(rgn.v, ObjKind::Region);
  if (!w || !ro || !w->region) return ERROR;
  ro->data = *w->region;
  return gdi::RegionType(ro->data);
}

}  // namespace plat
