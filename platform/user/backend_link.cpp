// The screen backend's link to the window manager: installing the backend,
// and the read-only views of top-level windows it presents (backend_iface.h).
#include "platform/user/backend_iface.h"

#include "platform/user/user_internal.h"

namespace plat::user {

// The pointer is stored before the announcements, so GetBackend already returns it while they run.
// Passing nullptr stops here, leaving the desktop's size unchanged. Each existing child of the
// desktop gets Create and then Update, in the desktop's child order.
void SetBackend(Backend* b) {
  State& s = S();
  s.backend = b;
  if (!b) return;
  for (HWND h : Win(s.desktop)->children) {
    b->Create(h);
    b->Update(h);
  }
  // The desktop takes the screen size only when both sides are positive; a backend reporting 0 x 0
  // leaves the desktop's rect as it was. The client rect is set equal to the whole rect.
  SIZE sz = b->ScreenSize();
  if (sz.cx > 0 && sz.cy > 0) {
    WindowObj* d = Win(s.desktop);
    d->rect = RECT{0, 0, sz.cx, sz.cy};
    d->client = d->rect;
  }
}

Backend* GetBackend() { return S().backend; }

bool GetTopLevelInfo(HWND hwnd, TopLevelInfo* out) {
  WindowObj* w = Win(hwnd);
  if (!out || !IsTopLevel(w)) return false;
  out->rect = w->rect;
  out->style = w->style;
  out->exStyle = w->exStyle;
  out->owner = w->owner;
  out->title = w->text;
  out->minTrack = w->minTrack;
  out->maxTrack = w->maxTrack;
  out->ownerMinimised = false;
  // Walks up the owner chain until a minimised owner is found or Win yields null for the next
  // owner.
  for (WindowObj* o = Win(w->owner); o && !out->ownerMinimised; o = Win(o->owner))
    out->ownerMinimised = (o->style & WS_MINIMIZE) != 0;
  out->restoreToMax = (w->style & WS_MINIMIZE) && w->restoreToMax;
  WindowObj* o = Win(w->owner);
  out->modal = o && (o->style & WS_DISABLED) && !(w->style & WS_DISABLED);
  // True only while S().placing names this same window.
  out->fromDisplay = S().placing == hwnd;
  out->hasRegion = w->region.has_value();
  // Always written, so a window without a region reports an empty vector even when the caller's
  // struct held old rectangles.
  out->region = w->region ? w->region->rects : std::vector<RECT>{};
  return true;
}

ShownPixels GetShownPixels(HWND top) {
  WindowObj* w = Win(top);
  if (!IsTopLevel(w) || !w->store) return ShownPixels{};
  const TopStore& st = *w->store;
  bool layered = (w->exStyle & WS_EX_LAYERED) && st.layered.bits;
  return ShownPixels{layered ? &st.layered : &st.surface, layered, layered ? st.layeredAlpha : BYTE(255)};
}

}  // namespace plat::user
