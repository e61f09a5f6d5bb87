// The window manager's state and the desktop window; window lookups,
// coordinates and frame insets shared by every file.
#include <algorithm>
#include <set>

#include "platform/base/text.h"
#include "platform/base/trace.h"
#include "platform/user/clipboard/clipboard.h"
#include "platform/user/user_internal.h"

namespace plat::user {

namespace {

std::set<WNDPROC>& KnownProcs() {
  // Holds every procedure passed to RememberProc; nothing is removed from it.
  static std::set<WNDPROC> s;
  return s;
}

}  // namespace

State& S() {
  // Built once on the first call and never freed. The desktop starts at 1024x768 with its client
  // area equal to its window rectangle.
  static State* s = [] {
    auto* st = new State();
    auto d = std::make_unique<WindowObj>();
    d->desktop = true;
    d->style = WS_VISIBLE | WS_CLIPCHILDREN;
    auto cls = std::make_shared<ClassObj>();
    cls->name = "#32769";
    cls->proc = DefWindowProc;
    d->cls = cls;
    d->proc = DefWindowProc;
    d->created = true;
    d->rect = RECT{0, 0, 1024, 768};
    d->client = d->rect;
    WindowObj* raw = d.get();
    st->desktop = HWND(registry::Add(ObjKind::Window, std::move(d)));
    // self can only be set once the registry has handed out the handle.
    raw->self = st->desktop;
    // The clipboard's viewer chain reaches windows through us.
    clip::WindowHooks hooks;
    hooks.isWindow = [](HWND h) { return IsWindow(h) != FALSE; };
    hooks.send = [](HWND h, UINT m, WPARAM w, LPARAM l) { return SendMessage(h, m, w, l); };
    hooks.post = [](HWND h, UINT m, WPARAM w, LPARAM l) { return PostMessage(h, m, w, l) != FALSE; };
    clip::SetWindowHooks(std::move(hooks));
    return st;
  }();
  return *s;
}

WindowObj* Win(HWND h) { return registry::Get<WindowObj>(h.v, ObjKind::Window); }

WindowObj* WinArg(HWND h, Desk desk) {
  WindowObj* w = Win(h);
  // Sets ERROR_INVALID_WINDOW_HANDLE for an unknown handle, and also for the desktop when the
  // caller passes Desk::Refused.
  if (!w || (desk == Desk::Refused && w->desktop)) return Fail(ERROR_INVALID_WINDOW_HANDLE, nullptr);
  return w;
}

bool IsKnownProc(WNDPROC p) {
  return p == DefWindowProc || p == SubclassChainProc || KnownProcs().count(p) != 0;
}

void RememberProc(WNDPROC p) {
  if (p) KnownProcs().insert(p);
}

bool IsTopLevel(const WindowObj* w) { return w && !w->desktop && w->parent == S().desktop; }

HWND TopLevelOf(HWND h) {
  WindowObj* w = Win(h);
  while (w && !w->desktop && !IsTopLevel(w)) w = Win(w->parent);
  return (w && !w->desktop) ? w->self : HWND();
}

POINT WindowOrigin(const WindowObj* w) {
  if (!w || w->desktop) return POINT{0, 0};
  // A top-level rect is in screen coordinates, while a child's rect is relative to its parent's
  // client origin. A top-level at (100,50) with client offset (4,24) and a child at rect.left 10
  // gives the child an x of 114.
  if (IsTopLevel(w)) return POINT{w->rect.left, w->rect.top};
  POINT p = ClientOrigin(Win(w->parent));
  return POINT{p.x + w->rect.left, p.y + w->rect.top};
}

POINT ClientOrigin(const WindowObj* w) {
  if (!w || w->desktop) return POINT{0, 0};
  POINT p = WindowOrigin(w);
  return POINT{p.x + w->client.left, p.y + w->client.top};
}

bool Visible(const WindowObj* w) {
  // Every window up to the desktop must have WS_VISIBLE. A chain that ends before the desktop
  // counts as not visible.
  while (w && !w->desktop) {
    if (!(w->style & WS_VISIBLE)) return false;
    w = Win(w->parent);
  }
  return w != nullptr;
}

bool Enabled(const WindowObj* w) {
  while (w && !w->desktop) {
    if (w->style & WS_DISABLED) return false;
    // The walk stops at the top-level window, so the desktop is never checked.
    if (IsTopLevel(w)) break;
    w = Win(w->parent);
  }
  return w != nullptr;
}

RECT FrameInsets(DWORD style, DWORD ex, bool child) {
  // Decorated top-level windows get their frame from the desktop (D21).
  bool decorated = !child && ((style & WS_CAPTION) == WS_CAPTION || (style & WS_THICKFRAME));
  int b = 0, cap = 0;
  if (!decorated) {
    if (style & WS_THICKFRAME) b = 4;
    else if ((style & WS_DLGFRAME) || (ex & WS_EX_DLGMODALFRAME)) b = 3;
    else if (style & WS_BORDER) b = 1;
    if ((style & WS_CAPTION) == WS_CAPTION) cap = kCaptionHeight;
  }
  // For example, a child with WS_THICKFRAME and WS_EX_CLIENTEDGE gets 4+2 = 6 on every side.
  if (ex & WS_EX_CLIENTEDGE) b += 2;
  if (ex & WS_EX_STATICEDGE) b += 1;
  return RECT{b, b + cap, b, b};
}

int ClampSize(int v, bool topLevel) {
  return std::clamp(v, 0, topLevel ? kMaxTopLevelSize : kMaxWindowSize);
}

int ClampPos(int v) { return std::clamp(v, -kMaxWindowPos, kMaxWindowPos); }

std::string Lower(const char* s) {
  std::string r = s ? s : "";
  // Folds only ASCII A-Z. A null string becomes an empty one.
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

bool SameName(const std::string& a, const char* b) { return Lower(a.c_str()) == Lower(b); }

size_t GbkLength(const std::string& s) { return static_cast<size_t>(LenB(s)); }

}  // namespace plat::user
