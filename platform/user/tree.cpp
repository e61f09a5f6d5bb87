// The window tree: parents, owners, children and siblings (GetParent,
// SetParent, GetWindow, GetAncestor, EnumChildWindows, FindWindowEx, IsChild),
// visibility and enabled state, and the desktop window.
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/base/trace.h"
#include "platform/user/user_internal.h"

namespace plat {
using namespace user;

HWND GetDesktopWindow() { return S().desktop; }

// A child window answers its parent, any other window its owner, which may be null; the desktop
// and invalid handles give null.
HWND GetParent(HWND hwnd) {
  WindowObj* w = Win(hwnd);
  if (!w || w->desktop) return HWND();
  if (w->style & WS_CHILD) return w->parent;
  return w->owner;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
  WindowObj* w = Win(hwnd);
  if (!w || w->desktop) return HWND();
  switch (flags) {
    case GA_PARENT: return w->parent;
    case GA_ROOT: return TopLevelOf(hwnd);
    // Follows owners up from the top-level window until one has no owner; that last window is the
    // answer.
    case GA_ROOTOWNER: {
      HWND t = TopLevelOf(hwnd);
      while (WindowObj* tw = Win(t)) {
        if (!tw->owner) break;
        t = tw->owner;
      }
      return t;
    }
  }
  return HWND();
}

HWND SetParent(HWND child, HWND parent) {
  State& s = S();
  WindowObj* w = WinArg(child, Desk::Refused);
  if (!w) return HWND();
  if (!parent) parent = s.desktop;
  WindowObj* p = WinArg(parent);
  if (!p) return HWND();
  // Climbs from the new parent to the desktop; meeting child on the way means it would become its
  // own descendant, so the call fails.
  for (WindowObj* a = p; a; a = a->desktop ? nullptr : Win(a->parent))
    if (a->self == child) return Fail(ERROR_INVALID_PARAMETER, HWND());
  HWND old = w->parent;
  bool wasTop = IsTopLevel(w);
  // The old place is repainted before the move: a top-level window through its own dirty marking,
  // a child by exposing its rectangle in the old parent.
  if (Visible(w)) {
    if (wasTop) MarkDirty(child, RECT{0, 0, 0, 0});
    else ExposeArea(old, w->rect);
  }
  RemoveFromZOrder(w);
  w->parent = parent;
  // Only windows placed directly under the desktop keep an owner.
  if (!p->desktop) w->owner = HWND();
  PlaceInZOrder(p, child, HWND_TOP);
  bool isTop = IsTopLevel(w);
  // Crossing the top-level boundary creates or drops the backend window and the backing store; a
  // demoted window also stops being the active one.
  if (wasTop && !isTop) {
    if (s.backend) s.backend->Destroy(child);
    w->store.reset();
    if (s.active == child) s.active = HWND();
  } else if (!wasTop && isTop) {
    EnsureStore(w);
    if (s.backend) s.backend->Create(child);
  }
  ReleaseWindowDCs(HWND());  // keep DCs but refresh clips
  OnGeometryChanged();
  RedrawWindow(child, nullptr, HRGN(), RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
  // Returns the previous parent, the desktop included.
  return old == s.desktop ? s.desktop : old;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  WindowObj* w = WinArg(hwnd);
  if (!w) return HWND();
  // GW_CHILD gives the first entry of the children list; the sibling commands search the parent's
  // list, so the desktop, having no parent, gets null.
  if (cmd == GW_CHILD) return w->children.empty() ? HWND() : w->children.front();
  if (cmd == GW_OWNER) return (w->style & WS_CHILD) ? HWND() : w->owner;
  WindowObj* p = w->desktop ? nullptr : Win(w->parent);
  if (!p) return HWND();
  auto& c = p->children;
  auto it = std::find(c.begin(), c.end(), hwnd);
  if (it == c.end()) return HWND();
  switch (cmd) {
    case GW_HWNDFIRST: return c.front();
    case GW_HWNDLAST: return c.back();
    case GW_HWNDNEXT: return it + 1 == c.end() ? HWND() : *(it + 1);
    case GW_HWNDPREV: return it == c.begin() ? HWND() : *(it - 1);
  }
  return Fail(ERROR_INVALID_PARAMETER, HWND());
}

namespace {
// Depth first: each child goes to fn before its own children. The list is copied so fn may create
// or destroy windows; destroyed ones are skipped, and a FALSE from fn stops the whole walk.
bool EnumRec(HWND parent, WNDENUMPROC fn, LPARAM l) {
  WindowObj* w = Win(parent);
  if (!w) return true;
  std::vector<HWND> kids = w->children;
  for (HWND k : kids) {
    if (!Win(k)) continue;
    if (!fn(k, l)) return false;
    if (!EnumRec(k, fn, l)) return false;
  }
  return true;
}
}  // namespace

BOOL EnumChildWindows(HWND parent, WNDENUMPROC fn, LPARAM l) {
  if (!fn) return FALSE;
  if (!parent) parent = S().desktop;
  if (!Win(parent)) return FALSE;
  EnumRec(parent, fn, l);
  return TRUE;
}

// Searches only direct children of parent, starting after after, which must be one of them; a null
// filter matches anything, the class by SameName and the title as an exact string.
HWND FindWindowEx(HWND parent, HWND after, const char* cls, const char* title) {
  if (!parent) parent = S().desktop;
  WindowObj* p = WinArg(parent);
  if (!p) return HWND();
  std::vector<HWND> kids = p->children;
  auto it = kids.begin();
  if (after) {
    it = std::find(kids.begin(), kids.end(), after);
    if (it == kids.end()) return HWND();
    ++it;
  }
  for (; it != kids.end(); ++it) {
    WindowObj* k = Win(*it);
    if (!k) continue;
    if (cls && !SameName(k->cls->name, cls)) continue;
    if (title && k->text != title) continue;
    return *it;
  }
  return HWND();
}

BOOL IsChild(HWND parent, HWND hwnd) {
  WindowObj* w = Win(hwnd);
  // Climbs only through WS_CHILD windows, so an owned or top-level window is never a child, even
  // of its owner.
  while (w && !w->desktop && (w->style & WS_CHILD)) {
    if (w->parent == parent) return TRUE;
    w = Win(w->parent);
  }
  return FALSE;
}

BOOL IsWindowVisible(HWND hwnd) { return Visible(Win(hwnd)) ? TRUE : FALSE; }

BOOL IsWindowEnabled(HWND hwnd) {
  WindowObj* w = Win(hwnd);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* pid) {
  if (!WinArg(hwnd)) return 0;
  if (pid) *pid = static_cast<DWORD>(getpid());
  // The process id comes from getpid, and the return value is the calling Linux thread's id,
  // whichever valid window is asked.
  return static_cast<DWORD>(syscall(SYS_gettid));
}

}  // namespace plat
