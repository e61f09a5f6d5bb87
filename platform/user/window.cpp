// Classes, window creation and destruction, window longs, the subclass
// chain, the window tree, text and properties.
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "platform/base/text.h"
#include "platform/base/trace.h"
#include "platform/user/clipboard/clipboard.h"
#include "platform/user/user_internal.h"

namespace plat {
namespace user {

namespace {

// Folds only ASCII A to Z, so bytes of multibyte UTF-8 characters pass through unchanged; a null s
// gives an empty string.
std::string Lower(const char* s) {
  std::string r = s ? s : "";
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// Both sides are folded, so "MyClass" and "MYCLASS" match; class, property and class-filter
// lookups compare names through this.
bool SameName(const std::string& a, const char* b) { return Lower(a.c_str()) == Lower(b); }

// A function-local static, so the set exists on first use whatever order static objects are
// initialised in.
std::set<WNDPROC>& KnownProcs() {
  static std::set<WNDPROC> s;
  return s;
}

// Class atoms start here and only grow, so the atom of an unregistered class is not handed out
// again.
ATOM g_nextAtom = 0xC000;

}  // namespace

// The state and its desktop window are built once, on the first call, and never freed; the rest of
// the layer reaches the desktop through S().desktop.
State& S() {
  static State* s = [] {
    auto* st = new State();
    // The desktop is an ordinary window object flagged desktop: DefWindowProc, already created,
    // visible, and 1024x768, which CreateWindowEx reads as the screen size for its defaults.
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
    // The raw pointer is kept before the move because self can only be set once the registry has
    // issued the handle.
    WindowObj* raw = d.get();
    st->desktop = HWND(registry::Add(ObjKind::Window, std::move(d)));
    raw->self = st->desktop;
    // The clipboard's viewer chain reaches windows through us.
    clip::WindowHooks hooks;
    // The clipboard reaches windows only through these three callbacks, which route to IsWindow,
    // SendMessage and PostMessage.
    hooks.isWindow = [](HWND h) { return IsWindow(h) != FALSE; };
    hooks.send = [](HWND h, UINT m, WPARAM w, LPARAM l) { return SendMessage(h, m, w, l); };
    hooks.post = [](HWND h, UINT m, WPARAM w, LPARAM l) { return PostMessage(h, m, w, l) != FALSE; };
    clip::SetWindowHooks(std::move(hooks));
    return st;
  }();
  return *s;
}

WindowObj* Win(HWND h) {
  // Looks the handle up in the registry as a window; callers recheck for null after every Send,
  // since any handler may have removed the window.
  auto* w = registry::Get<WindowObj>(h.v, ObjKind::Window);
  return w;
}

bool IsKnownProc(WNDPROC p) {
  // DefWindowProc and the chain procedure are always accepted, other procedures only once
  // RememberProc saw them: class procedures and those set through SetWindowLong or SetClassLong.
  return p == DefWindowProc || p == SubclassChainProc || KnownProcs().count(p) != 0;
}
void RememberProc(WNDPROC p) {
  // Null procedures are never recorded, so CallWindowProc keeps refusing them.
  if (p) KnownProcs().insert(p);
}

// A window is top-level when its parent is the desktop; the desktop itself and null are not.
bool IsTopLevel(const WindowObj* w) { return w && !w->desktop && w->parent == S().desktop; }

HWND TopLevelOf(HWND h) {
  WindowObj* w = Win(h);
  while (w && !w->desktop && !IsTopLevel(w)) w = Win(w->parent);
  return (w && !w->desktop) ? w->self : HWND();
}

// A child's rect is in its parent's client coordinates, so the parent's client origin is added: a
// child at (5,5) in a top-level window at (100,50) whose client inset is (3,22) lies at screen
// (108,77).
POINT WindowOrigin(const WindowObj* w) {
  if (!w || w->desktop) return POINT{0, 0};
  if (IsTopLevel(w)) return POINT{w->rect.left, w->rect.top};
  POINT p = ClientOrigin(Win(w->parent));
  return POINT{p.x + w->rect.left, p.y + w->rect.top};
}

POINT ClientOrigin(const WindowObj* w) {
  if (!w || w->desktop) return POINT{0, 0};
  // The client rectangle is stored relative to the window, so its left and top are added to the
  // window origin.
  POINT p = WindowOrigin(w);
  return POINT{p.x + w->client.left, p.y + w->client.top};
}

// Every window from w up to the desktop must carry WS_VISIBLE; a missing parent ends the loop with
// w null and so gives false.
bool Visible(const WindowObj* w) {
  while (w && !w->desktop) {
    if (!(w->style & WS_VISIBLE)) return false;
    w = Win(w->parent);
  }
  return w != nullptr;
}

// Only the window and its parents up to the top-level one count; owners are not consulted, and a
// missing parent gives false.
bool Enabled(const WindowObj* w) {
  while (w && !w->desktop) {
    if (w->style & WS_DISABLED) return false;
    if (IsTopLevel(w)) break;
    w = Win(w->parent);
  }
  return w != nullptr;
}

// Example: a child with WS_CAPTION, which holds WS_BORDER and WS_DLGFRAME, gets b = 3 and cap =
// 19, so {3,22,3,3}; WS_EX_CLIENTEDGE makes it {5,24,5,5}. A decorated top-level window gets only
// its edge widths.
RECT FrameInsets(DWORD style, DWORD ex, bool child) {
  // Decorated top-level windows get their frame from the desktop (D21).
  bool decorated = !child && ((style & WS_CAPTION) == WS_CAPTION || (style & WS_THICKFRAME));
  int b = 0, cap = 0;
  if (!decorated) {
    if (style & WS_THICKFRAME) b = 4;
    else if ((style & WS_DLGFRAME) || (ex & WS_EX_DLGMODALFRAME)) b = 3;
    else if (style & WS_BORDER) b = 1;
    if ((style & WS_CAPTION) == WS_CAPTION) cap = 19;
  }
  // Edge styles widen the border of every window, decorated or not.
  if (ex & WS_EX_CLIENTEDGE) b += 2;
  if (ex & WS_EX_STATICEDGE) b += 1;
  return RECT{b, b + cap, b, b};
}

size_t GbkLength(const std::string& s) { return static_cast<size_t>(LenB(s)); }

namespace {

// A linear search with case-insensitive names, so a class registered as "Edit" is found as "EDIT".
std::shared_ptr<ClassObj> FindClass(const char* name) {
  if (!name) return nullptr;
  for (auto& c : S().classes)
    if (SameName(c->name, name)) return c;
  return nullptr;
}

// Subclass chain bookkeeping.
const SubclassEntry* NextOlder(WindowObj* w, uint64_t seq) {
  // Picks the entry with the largest seq below seq, the next older subclass; with UINT64_MAX that
  // is the newest. Removed entries drop out, so the walk skips them.
  const SubclassEntry* best = nullptr;
  for (auto& e : w->subclasses)
    if (e.seq < seq && (!best || e.seq > best->seq)) best = &e;
  return best;
}

// Sequence numbers rise with each new subclass on any window; they order each chain and name
// entries inside frames.
uint64_t g_subclassSeq = 1;

void SetProcRaw(WindowObj* w, WNDPROC p) {
  // Recorded so that CallWindowProc later accepts the procedure.
  w->proc = p;
  RememberProc(p);
}

// Removes w from its parent's list only; w->parent is left for the caller to set.
void DetachFromParent(WindowObj* w) {
  if (WindowObj* p = Win(w->parent)) {
    auto& c = p->children;
    c.erase(std::remove(c.begin(), c.end(), w->self), c.end());
  }
}

// Removing h first means a window already in the list is moved rather than listed twice.
void InsertZ(WindowObj* parent, HWND h, HWND after) {
  auto& c = parent->children;
  c.erase(std::remove(c.begin(), c.end(), h), c.end());
  if (after == HWND_BOTTOM) {
    c.push_back(h);
    return;
  }
  if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    // For a top-level window without WS_EX_TOPMOST, i skips the leading topmost windows: with [T1,
    // T2, N] a plain window goes in at index 2, just below T2. Children and topmost windows go in
    // at index 0.
    size_t i = 0;
    WindowObj* self = Win(h);
    if (parent->desktop && self && !(self->exStyle & WS_EX_TOPMOST)) {
      while (i < c.size() && Win(c[i]) && (Win(c[i])->exStyle & WS_EX_TOPMOST)) ++i;
    }
    c.insert(c.begin() + static_cast<ptrdiff_t>(i), h);
    return;
  }
  // An after that is not among the children puts h at the top.
  auto it = std::find(c.begin(), c.end(), after);
  if (it == c.end()) c.insert(c.begin(), h);
  else c.insert(it + 1, h);
}

// Owned windows stay above their owner.
void RaiseOwned(HWND owner) {
  // Only windows owned directly by owner are looked at; each one lying below owner in the
  // desktop's list is erased and reinserted at the owner's index, just above it.
  WindowObj* d = Win(S().desktop);
  std::vector<HWND> owned;
  for (HWND h : d->children)
    if (WindowObj* w = Win(h); w && w->owner == owner) owned.push_back(h);
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
    auto& c = d->children;
    auto pos = std::find(c.begin(), c.end(), owner);
    auto me = std::find(c.begin(), c.end(), *it);
    if (pos != c.end() && me != c.end() && me > pos) {
      c.erase(me);
      // The owner is searched again because the erase shifted the vector.
      pos = std::find(c.begin(), c.end(), owner);
      c.insert(pos, *it);
    }
  }
}

}  // namespace

// ---- the subclass chain's window procedure -------------------------------------
LRESULT SubclassChainProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  // Runs as the window's procedure once SetWindowSubclass installed it; a vanished window gets 0.
  WindowObj* win = Win(hwnd);
  if (!win) return 0;
  State& s = S();
  // Ordinary messages go only to the newest subclass, with a frame pushed so its DefSubclassProc
  // can find the next older entry; with no entries the message goes straight to the procedure
  // under the chain.
  if (msg != WM_NCDESTROY) {
    const SubclassEntry* top = NextOlder(win, UINT64_MAX);
    if (!top) return CallWindowProc(win->subclassOrig, hwnd, msg, w, l);
    SUBCLASSPROC p = top->proc;
    // The entry's fields are copied out before the call because the procedure may add or remove
    // subclasses and move the vector's storage.
    uintptr_t id = top->id, ref = top->ref;
    s.frames.push_back(SubclassFrame{hwnd, top->seq});
    LRESULT r = p(hwnd, msg, w, l, id, ref);
    s.frames.pop_back();
    return r;
  }
  // WM_NCDESTROY reaches every subclass, then the chain is gone.
  std::vector<uint64_t> received;
  // received holds the seq of each entry that has had WM_NCDESTROY; the frames share it so
  // DefSubclassProc adds the entries it reaches.
  LRESULT r = 0;
  bool reached = false;
  if (const SubclassEntry* top = NextOlder(win, UINT64_MAX)) {
    SUBCLASSPROC p = top->proc;
    uintptr_t id = top->id, ref = top->ref;
    received.push_back(top->seq);
    s.frames.push_back(SubclassFrame{hwnd, top->seq, false, false, &received});
    r = p(hwnd, msg, w, l, id, ref);
    // Set when a DefSubclassProc below reached the original procedure, so that procedure is not
    // called again at the end.
    reached = s.frames.back().reachedProc;
    s.frames.pop_back();
  }
  // Entries skipped because a subclass did not pass the message on get it now, newest first, in
  // fill mode, where their DefSubclassProc returns 0 at once; the search restarts each time since
  // a call may change the list.
  for (;;) {
    win = Win(hwnd);
    if (!win) break;
    const SubclassEntry* e = nullptr;
    for (auto it = win->subclasses.rbegin(); it != win->subclasses.rend(); ++it)
      if (std::find(received.begin(), received.end(), it->seq) == received.end()) {
        e = &*it;
        break;
      }
    if (!e) break;
    SUBCLASSPROC p = e->proc;
    uintptr_t id = e->id, ref = e->ref;
    received.push_back(e->seq);
    s.frames.push_back(SubclassFrame{hwnd, e->seq, true, false, &received});
    p(hwnd, msg, w, l, id, ref);
    s.frames.pop_back();
  }
  // If the window went during the calls, the first subclass's result is returned.
  win = Win(hwnd);
  if (!win) return r;
  WNDPROC orig = win->subclassOrig;
  win->subclasses.clear();
  // The original procedure gets WM_NCDESTROY here only when no subclass passed it down, so it sees
  // it once.
  if (!reached && orig) r = CallWindowProc(orig, hwnd, msg, w, l);
  return r;
}

}  // namespace user

using namespace user;

// ---- classes ------------------------------------------------------------------
ATOM RegisterClassEx(const WNDCLASSEX* wc) {
  // Rejects a missing or empty name, a missing procedure, and extra byte counts outside 0..40000,
  // the limit kMaxExtraBytes names.
  if (!wc || !wc->lpszClassName || !*wc->lpszClassName || !wc->lpfnWndProc ||
      wc->cbClsExtra < 0 || wc->cbWndExtra < 0 || wc->cbClsExtra > 40000 ||
      wc->cbWndExtra > 40000) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Names compare case-insensitively and the instance plays no part, so a name can be registered
  // once per process.
  if (FindClass(wc->lpszClassName)) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  auto c = std::make_shared<ClassObj>();
  c->name = wc->lpszClassName;
  c->style = wc->style;
  c->proc = wc->lpfnWndProc;
  c->clsExtra = wc->cbClsExtra;
  c->wndExtra = wc->cbWndExtra;
  c->inst = wc->hInstance;
  c->icon = wc->hIcon;
  c->iconSm = wc->hIconSm;
  c->cursor = wc->hCursor;
  c->brush = wc->hbrBackground;
  // The class's extra bytes start zeroed; GetClassLong and SetClassLong address them by byte
  // offset.
  c->extra.assign(static_cast<size_t>(wc->cbClsExtra), 0);
  c->atom = g_nextAtom++;
  // Remembered so CallWindowProc accepts the class procedure, for example one read through
  // GetClassInfo.
  RememberProc(c->proc);
  S().classes.push_back(c);
  return c->atom;
}

// Converts and delegates, so the checks and last errors are those of RegisterClassEx.
ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  WNDCLASSEX x;
  x.style = wc->style;
  x.lpfnWndProc = wc->lpfnWndProc;
  x.cbClsExtra = wc->cbClsExtra;
  x.cbWndExtra = wc->cbWndExtra;
  x.hInstance = wc->hInstance;
  x.hIcon = wc->hIcon;
  x.hCursor = wc->hCursor;
  x.hbrBackground = wc->hbrBackground;
  x.lpszMenuName = wc->lpszMenuName;
  x.lpszClassName = wc->lpszClassName;
  return RegisterClassEx(&x);
}

// The instance is ignored; a class is refused while its window count, raised in CreateWindowEx and
// lowered in FreeWindow, is above zero.
BOOL UnregisterClass(const char* name, HINSTANCE) {
  auto c = FindClass(name);
  if (!c) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  if (c->windows > 0) {
    SetLastError(ERROR_CLASS_HAS_WINDOWS);
    return FALSE;
  }
  auto& v = S().classes;
  v.erase(std::remove(v.begin(), v.end(), c), v.end());
  return TRUE;
}

// A null out also fails with ERROR_CLASS_DOES_NOT_EXIST. lpszClassName points into the class
// object, so it lasts only while the class stays registered.
BOOL GetClassInfoEx(HINSTANCE, const char* name, WNDCLASSEX* out) {
  auto c = FindClass(name);
  if (!c || !out) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  out->style = c->style;
  out->lpfnWndProc = c->proc;
  out->cbClsExtra = c->clsExtra;
  out->cbWndExtra = c->wndExtra;
  out->hInstance = c->inst;
  out->hIcon = c->icon;
  out->hCursor = c->cursor;
  out->hbrBackground = c->brush;
  out->lpszMenuName = nullptr;
  out->lpszClassName = c->name.c_str();
  out->hIconSm = c->iconSm;
  return TRUE;
}

BOOL GetClassInfo(HINSTANCE inst, const char* name, WNDCLASS* out) {
  WNDCLASSEX x;
  if (!out || !GetClassInfoEx(inst, name, &x)) return FALSE;
  out->style = x.style;
  out->lpfnWndProc = x.lpfnWndProc;
  out->cbClsExtra = x.cbClsExtra;
  out->cbWndExtra = x.cbWndExtra;
  out->hInstance = x.hInstance;
  out->hIcon = x.hIcon;
  out->hCursor = x.hCursor;
  out->hbrBackground = x.hbrBackground;
  out->lpszMenuName = nullptr;
  out->lpszClassName = x.lpszClassName;
  return TRUE;
}

// Copies at most cap - 1 bytes of the class name and NUL-terminates; the result is the byte count
// copied.
int GetClassName(HWND hwnd, char* buf, int cap) {
  WindowObj* w = Win(hwnd);
  if (!w || !buf || cap <= 0) {
    SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  const std::string& n = w->cls->name;
  size_t k = std::min(n.size(), static_cast<size_t>(cap - 1));
  while (k > 0 && k < n.size() && (static_cast<unsigned char>(n[k]) & 0xC0) == 0x80) --k;
  std::memcpy(buf, n.data(), k);
  buf[k] = 0;
  return static_cast<int>(k);
}

uintptr_t GetClassLong(HWND hwnd, int index) {
  WindowObj* w = Win(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // These fields belong to the class, so a change shows in every window of it.
  ClassObj& c = *w->cls;
  switch (index) {
    case GCL_STYLE: return c.style;
    case GCL_WNDPROC: return reinterpret_cast<uintptr_t>(c.proc);
    case GCL_HBRBACKGROUND: return c.brush.v;
    case GCL_HCURSOR: return c.cursor.v;
    default:
      // Other non-negative indexes are byte offsets into the class's extra bytes and the whole
      // value must fit: with 8 extra bytes and an 8-byte uintptr_t only index 0 is valid.
      if (index >= 0 && static_cast<size_t>(index) + sizeof(uintptr_t) <= c.extra.size()) {
        uintptr_t v;
        std::memcpy(&v, c.extra.data() + index, sizeof v);
        return v;
      }
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

uintptr_t SetClassLong(HWND hwnd, int index, uintptr_t value) {
  WindowObj* w = Win(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  ClassObj& c = *w->cls;
  uintptr_t old = 0;
  switch (index) {
    case GCL_STYLE: old = c.style; c.style = static_cast<UINT>(value); return old;
    case GCL_WNDPROC:
      old = reinterpret_cast<uintptr_t>(c.proc);
      // Affects only windows created afterwards, since CreateWindowEx copies the class procedure
      // into each new window.
      c.proc = reinterpret_cast<WNDPROC>(value);
      RememberProc(c.proc);
      return old;
    case GCL_HBRBACKGROUND: old = c.brush.v; c.brush = HBRUSH(static_cast<uint32_t>(value)); return old;
    case GCL_HCURSOR: old = c.cursor.v; c.cursor = HCURSOR(static_cast<uint32_t>(value)); return old;
    default:
      if (index >= 0 && static_cast<size_t>(index) + sizeof(uintptr_t) <= c.extra.size()) {
        std::memcpy(&old, c.extra.data() + index, sizeof old);
        std::memcpy(c.extra.data() + index, &value, sizeof value);
        return old;
      }
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

// ---- creation ------------------------------------------------------------------
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* title, DWORD style, int x,
                    int y, int cx, int cy, HWND parentArg, HMENU menuOrId, HINSTANCE inst,
                    void* param) {
  State& s = S();
  // Fails before any object exists, so nothing needs undoing.
  auto cls = FindClass(className);
  if (!cls) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return HWND();
  }
  // A child needs a real, non-desktop parent; for other windows parentArg only names the owner,
  // taken as its top-level window, and the parent stays the desktop.
  HWND parent = s.desktop, owner;
  if (style & WS_CHILD) {
    if (!Win(parentArg) || parentArg == s.desktop) {
      SetLastError(parentArg ? ERROR_INVALID_WINDOW_HANDLE : ERROR_TLW_WITH_WSCHILD);
      return HWND();
    }
    parent = parentArg;
  } else if (parentArg && parentArg != s.desktop) {
    if (!Win(parentArg)) {
      SetLastError(ERROR_INVALID_WINDOW_HANDLE);
      return HWND();
    }
    owner = TopLevelOf(parentArg);
  }
  bool child = (style & WS_CHILD) != 0;
  SIZE scr{Win(s.desktop)->rect.right, Win(s.desktop)->rect.bottom};
  // With the 1024x768 desktop a top-level window given CW_USEDEFAULT for x and cx lands at
  // (128,96) sized 768x576, whatever y was passed; children default to 0.
  if (x == CW_USEDEFAULT) {
    x = child ? 0 : scr.cx / 8;
    if (!child) y = scr.cy / 8;
    else if (y == CW_USEDEFAULT) y = 0;
  }
  if (y == CW_USEDEFAULT) y = 0;
  if (cx == CW_USEDEFAULT) {
    cx = child ? 0 : scr.cx * 3 / 4;
    cy = child ? 0 : scr.cy * 3 / 4;
  }
  if (cy == CW_USEDEFAULT) cy = 0;
  // Sizes are clamped to 0..32767, so a negative size gives an empty window.
  cx = std::clamp(cx, 0, 32767);
  cy = std::clamp(cy, 0, 32767);

  auto obj = std::make_unique<WindowObj>();
  WindowObj* w = obj.get();
  w->cls = cls;
  // WS_VISIBLE is held back until the creation messages are done; ShowWindow at the end sets it.
  w->style = style & ~WS_VISIBLE;
  // Overlapped windows, neither child nor popup, always get WS_CLIPSIBLINGS.
  if (!child && !(style & WS_POPUP)) w->style |= WS_CLIPSIBLINGS;
  w->exStyle = exStyle;
  w->proc = cls->proc;
  w->inst = inst;
  w->extra.assign(static_cast<size_t>(cls->wndExtra), 0);
  w->text = title ? title : "";
  w->parent = parent;
  w->owner = owner;
  // Only children take menuOrId as their id.
  w->id = child ? static_cast<LONG_PTR>(menuOrId.v) : 0;
  w->rect = RECT{x, y, x + cx, y + cy};
  RECT ins = FrameInsets(w->style, exStyle, child);
  // The first client area comes from the style's insets, with right and bottom never below left
  // and top; WM_NCCALCSIZE replaces it below.
  w->client = RECT{ins.left, ins.top, std::max<LONG>(ins.left, cx - ins.right),
                   std::max<LONG>(ins.top, cy - ins.bottom)};
  HWND h(registry::Add(ObjKind::Window, std::move(obj)));
  w->self = h;
  // UnregisterClass refuses the class while this count is above zero; FreeWindow lowers it.
  cls->windows++;
  {
    WindowObj* p = Win(parent);
    // Children go to the bottom of their siblings, other windows to the top of their band, then
    // windows owned by the owner are lifted above it.
    InsertZ(p, h, child ? HWND_BOTTOM : HWND_TOP);
    if (!child && owner) RaiseOwned(owner);
  }
  // The backing store and backend window exist before any message is sent, so the procedure can
  // draw during creation.
  if (IsTopLevel(w)) EnsureStore(w);
  if (s.backend && IsTopLevel(w)) s.backend->Create(h);

  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = inst;
  cs.hMenu = menuOrId;
  cs.hwndParent = parentArg;
  cs.cx = cx;
  cs.cy = cy;
  cs.x = x;
  cs.y = y;
  cs.style = static_cast<LONG>(style);
  cs.lpszName = title;
  cs.lpszClass = className;
  cs.dwExStyle = exStyle;

  if (!child) {
    // Defaults offered to WM_GETMINMAXINFO; only the minimum tracking size is kept here.
    MINMAXINFO mmi;
    mmi.ptMaxSize = POINT{scr.cx, scr.cy};
    mmi.ptMaxTrackSize = POINT{scr.cx + 12, scr.cy + 12};
    mmi.ptMinTrackSize = POINT{112, 27};
    Send(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    if (WindowObj* ww = Win(h)) ww->minTrack = mmi.ptMinTrackSize;
  }
  // Any Send can run code that destroys the window, so the handle is checked after each one and a
  // vanished window makes creation return a null handle.
  if (!Win(h)) return HWND();
  // A zero answer to WM_NCCREATE destroys the window and fails creation with
  // ERROR_INVALID_PARAMETER.
  if (!Send(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    if (Win(h)) DestroyWindow(h);
    SetLastError(ERROR_INVALID_PARAMETER);
    return HWND();
  }
  if (WindowObj* ww = Win(h)) ww->created = true;
  else return HWND();
  {
    WindowObj* ww = Win(h);
    // WM_NCCALCSIZE starts from the window rectangle in parent coordinates and answers with the
    // client rectangle in the same coordinates.
    RECT r{ww->rect.left, ww->rect.top, ww->rect.right, ww->rect.bottom};
    Send(h, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&r));
    if ((ww = Win(h))) {
      // r is the client area in parent coordinates.
      LONG wl = ww->rect.left, wt = ww->rect.top;
      // Converted to window coordinates with widths kept non-negative: window {10,20,110,220} and
      // answer {13,42,107,217} give client {3,22,97,197}.
      ww->client = RECT{r.left - wl, r.top - wt, std::max(r.left, r.right) - wl,
                        std::max(r.top, r.bottom) - wt};
    }
  }
  if (!Win(h)) return HWND();
  // An answer of -1 to WM_CREATE destroys the window and returns a null handle.
  if (Send(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    if (Win(h)) DestroyWindow(h);
    return HWND();
  }
  if (!Win(h)) return HWND();
  {
    WindowObj* ww = Win(h);
    // WM_SIZE carries the client width and height; WM_MOVE below carries the client origin in
    // parent coordinates.
    LONG cw = ww->client.right - ww->client.left, ch = ww->client.bottom - ww->client.top;
    Send(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(cw), static_cast<WORD>(ch)));
  }
  if (WindowObj* ww = Win(h)) {
    POINT co{ww->rect.left + ww->client.left, ww->rect.top + ww->client.top};
    Send(h, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(co.x), static_cast<WORD>(co.y)));
  }
  // The parent hears of the child unless WS_EX_NOPARENTNOTIFY is set; wParam holds WM_CREATE and
  // the child's id.
  if (child && !(exStyle & WS_EX_NOPARENTNOTIFY) && Win(h) && Win(parent)) {
    Send(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, static_cast<WORD>(menuOrId.v)),
         static_cast<LPARAM>(h.v));
  }
  if (!Win(h)) return HWND();
  // The whole window, client and frame, starts invalid so its first paint covers everything; a
  // visible window is shown only after that.
  InvalidateRect(h, nullptr, TRUE);
  if (WindowObj* ww = Win(h)) ww->ncPaint = true;
  if (style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
  return Win(h) ? h : HWND();
}

BOOL IsWindow(HWND hwnd) {
  WindowObj* w = Win(hwnd);
  return w && !w->desktop ? TRUE : (w ? TRUE : FALSE);
}

namespace {

// WM_DESTROY reaches a window before its children, each once thanks to destroyed; children are
// copied because handlers may change the list.
void SendDestroy(HWND h) {
  WindowObj* w = Win(h);
  if (!w || w->destroyed) return;
  w->destroyed = true;
  Send(h, WM_DESTROY, 0, 0);
  w = Win(h);
  if (!w) return;
  std::vector<HWND> kids = w->children;
  for (HWND k : kids) SendDestroy(k);
}

// Children are freed first, so they get WM_NCDESTROY before their parent; then the window loses
// its timers, queued messages, focus and capture, DCs, backend window, tree place and registry
// entry.
void FreeWindow(HWND h) {
  State& s = S();
  WindowObj* w = Win(h);
  if (!w) return;
  std::vector<HWND> kids = w->children;
  for (HWND k : kids) FreeWindow(k);
  w = Win(h);
  if (!w) return;
  // WM_NCDESTROY to the children first, then to the window.
  Send(h, WM_NCDESTROY, 0, 0);
  w = Win(h);
  if (!w) return;
  s.timers.erase(std::remove_if(s.timers.begin(), s.timers.end(),
                                [&](const TimerRec& t) { return t.hwnd == h; }),
                 s.timers.end());
  // Queued messages addressed to h are marked with a handle value and then removed below.
  for (auto& e : s.queue)
    if (e.msg.hwnd == h) e.msg.hwnd = HWND(0xFFFFFFFFu);  // dropped when reached
  s.queue.erase(std::remove_if(s.queue.begin(), s.queue.end(),
                               [](const QueueEntry& e) { return e.msg.hwnd.v == 0xFFFFFFFFu; }),
                s.queue.end());
  OnWindowGone(h);
  ReleaseWindowDCs(h);
  if (IsTopLevel(w) && s.backend) s.backend->Destroy(h);
  DetachFromParent(w);
  // Balances the count raised in CreateWindowEx.
  w->cls->windows--;
  registry::Remove(h.v);
}

}  // namespace

// The desktop cannot be destroyed; a call made while destruction is already running returns TRUE
// at once.
BOOL DestroyWindow(HWND hwnd) {
  State& s = S();
  WindowObj* w = Win(hwnd);
  if (!w || w->desktop) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (w->destroying) return TRUE;
  w->destroying = true;
  // Owned windows first.
  if (IsTopLevel(w)) {
    // Windows owned directly by hwnd go first, and each destroys its own owned windows the same
    // way.
    std::vector<HWND> owned;
    for (HWND h : Win(s.desktop)->children)
      if (WindowObj* o = Win(h); o && o->owner == hwnd) owned.push_back(h);
    for (HWND h : owned) DestroyWindow(h);
  }
  w = Win(hwnd);
  if (!w) return TRUE;
  // The parent is told before anything is hidden, with the child's id cut to 16 bits.
  if ((w->style & WS_CHILD) && !(w->exStyle & WS_EX_NOPARENTNOTIFY) && Win(w->parent)) {
    HWND p = w->parent;
    WORD id = static_cast<WORD>(w->id);
    Send(p, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, id), static_cast<LPARAM>(hwnd.v));
  }
  w = Win(hwnd);
  if (!w) return TRUE;
  // Hiding first makes the uncovered area repaint: a top-level window is updated in the backend, a
  // child's rect is exposed in its parent.
  if (w->style & WS_VISIBLE) {
    bool wasVisible = Visible(w);
    RECT r = w->rect;
    HWND p = w->parent;
    w->style &= ~WS_VISIBLE;
    if (wasVisible) {
      if (IsTopLevel(w)) {
        if (s.backend) s.backend->Update(hwnd);
      } else {
        ExposeArea(p, r);
      }
      OnGeometryChanged();
    }
  }
  // Focus, capture and activation leave the window before WM_DESTROY is sent.
  OnWindowGone(hwnd);
  SendDestroy(hwnd);
  FreeWindow(hwnd);
  // Live DCs refresh their clips once the tree no longer holds the window.
  OnGeometryChanged();
  return TRUE;
}

// ---- window longs ---------------------------------------------------------------
LONG_PTR GetWindowLong(HWND hwnd, int index) {
  WindowObj* w = Win(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE: return static_cast<LONG_PTR>(w->inst.v);
    case GWL_HWNDPARENT:
      // The parent for children, the owner for other windows.
      return static_cast<LONG_PTR>((w->style & WS_CHILD) ? w->parent.v : w->owner.v);
    case GWL_ID: return w->id;
    // Styles are sign-extended through int32_t.
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<int32_t>(w->style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(static_cast<int32_t>(w->exStyle));
    case GWL_USERDATA: return w->userData;
    default:
      // The same byte-offset rule as class extra bytes: the whole value must fit inside the
      // window's extra bytes.
      if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
        LONG_PTR v;
        std::memcpy(&v, w->extra.data() + index, sizeof v);
        return v;
      }
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

LONG_PTR SetWindowLong(HWND hwnd, int index, LONG_PTR value) {
  WindowObj* w = Win(hwnd);
  // The desktop's longs cannot be set.
  if (!w || w->desktop) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  LONG_PTR old = 0;
  switch (index) {
    case GWL_WNDPROC:
      // A null procedure is refused. On a subclassed window this replaces SubclassChainProc, and
      // the returned old value lets the new procedure keep calling into the chain.
      if (!value) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
      }
      old = reinterpret_cast<LONG_PTR>(w->proc);
      SetProcRaw(w, reinterpret_cast<WNDPROC>(value));
      return old;
    case GWL_ID: old = w->id; w->id = value; return old;
    case GWL_USERDATA: old = w->userData; w->userData = value; return old;
    case GWL_HWNDPARENT:
      // For a non-child window the owner becomes the top-level window of value, or none when value
      // names no window, and its owned windows are raised over it; a child's parent is returned
      // unchanged.
      if (!(w->style & WS_CHILD)) {
        old = static_cast<LONG_PTR>(w->owner.v);
        HWND o(static_cast<uint32_t>(value));
        w->owner = Win(o) ? TopLevelOf(o) : HWND();
        if (w->owner) RaiseOwned(w->owner);
        return old;
      }
      return static_cast<LONG_PTR>(w->parent.v);
    case GWL_STYLE:
    case GWL_EXSTYLE: {
      // Standard order: WM_STYLECHANGING/CHANGED are not needed by our callers.
      DWORD& field = index == GWL_STYLE ? w->style : w->exStyle;
      old = static_cast<LONG_PTR>(static_cast<int32_t>(field));
      DWORD nv = static_cast<DWORD>(value);
      // Only a WS_VISIBLE change in GWL_STYLE repaints: the backend updates a top-level window or
      // the child's rect is exposed in its parent, and showing also invalidates the window.
      bool visChange = index == GWL_STYLE && ((field ^ nv) & WS_VISIBLE);
      field = nv;
      if (visChange) {
        if (IsTopLevel(w)) {
          if (S().backend) S().backend->Update(hwnd);
        } else {
          ExposeArea(w->parent, w->rect);
        }
        if (nv & WS_VISIBLE) InvalidateRect(hwnd, nullptr, TRUE);
        OnGeometryChanged();
      }
      return old;
    }
    default:
      if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
        std::memcpy(&old, w->extra.data() + index, sizeof old);
        std::memcpy(w->extra.data() + index, &value, sizeof value);
        return old;
      }
  }
  SetLastError(ERROR_INVALID_INDEX);
  return 0;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  // Only procedures the layer knows are called; others fail with ERROR_INVALID_PARAMETER and 0.
  if (!proc || !IsKnownProc(proc)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return proc(hwnd, msg, w, l);
}

// ---- subclassing ---------------------------------------------------------------
BOOL SetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, uintptr_t id, uintptr_t ref) {
  WindowObj* w = Win(hwnd);
  if (!w || w->desktop || !proc) return FALSE;
  // A procedure and id already installed get only the new ref and keep their place in the chain.
  for (auto& e : w->subclasses)
    if (e.proc == proc && e.id == id) {
      e.ref = ref;
      return TRUE;
    }
  // The chain's procedure goes in once; a procedure set over it later keeps
  // calling into the same chain.
  if (!w->chained) {
    // subclassOrig keeps whatever procedure the window had when the chain went in.
    w->subclassOrig = w->proc;
    w->proc = SubclassChainProc;
    w->chained = true;
  }
  // The new entry takes the next seq, so it is the newest and receives messages first.
  w->subclasses.push_back(SubclassEntry{proc, id, ref, g_subclassSeq++});
  return TRUE;
}

BOOL GetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, uintptr_t id, uintptr_t* ref) {
  WindowObj* w = Win(hwnd);
  if (!w) return FALSE;
  for (auto& e : w->subclasses)
    if (e.proc == proc && e.id == id) {
      if (ref) *ref = e.ref;
      return TRUE;
    }
  // ref is zeroed when the pair is not installed.
  if (ref) *ref = 0;
  return FALSE;
}

BOOL RemoveWindowSubclass(HWND hwnd, SUBCLASSPROC proc, uintptr_t id) {
  WindowObj* w = Win(hwnd);
  if (!w) return FALSE;
  auto& v = w->subclasses;
  auto it = std::find_if(v.begin(), v.end(),
                         [&](const SubclassEntry& e) { return e.proc == proc && e.id == id; });
  if (it == v.end()) return FALSE;
  v.erase(it);
  // With the chain empty and nobody running inside it, the window gets its
  // own procedure back (unless someone replaced the chain's procedure).
  if (v.empty() && w->proc == SubclassChainProc) {
    // While a frame of this window is on the stack the chain procedure stays installed;
    // DefSubclassProc restores the window's own procedure after its call returns.
    bool inside = false;
    for (auto& f : S().frames)
      if (f.hwnd == hwnd) inside = true;
    if (!inside) {
      w->proc = w->subclassOrig;
      w->chained = false;
    }
  }
  return TRUE;
}

LRESULT DefSubclassProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  State& s = S();
  WindowObj* w = Win(hwnd);
  if (!w) return 0;
  SubclassFrame* f = nullptr;
  // The innermost frame of this window names the subclass running now.
  for (auto it = s.frames.rbegin(); it != s.frames.rend(); ++it)
    if (it->hwnd == hwnd) {
      f = &*it;
      break;
    }
  // Called outside any subclass of this window: goes to the procedure under the chain, or to the
  // window's own when no chain was installed.
  if (!f) return CallWindowProc(w->subclassOrig ? w->subclassOrig : w->proc, hwnd, msg, wp, lp);
  // In fill mode a skipped subclass is only being told of WM_NCDESTROY, so nothing older is
  // called.
  if (f->fillMode) return 0;
  uint64_t seq = f->seq;
  std::vector<uint64_t>* received = f->received;
  const SubclassEntry* next = NextOlder(w, seq);
  // No older subclass is left, so the original procedure runs and reachedProc records it.
  if (!next) {
    f->reachedProc = true;
    return CallWindowProc(w->subclassOrig, hwnd, msg, wp, lp);
  }
  SUBCLASSPROC p = next->proc;
  uintptr_t id = next->id, ref = next->ref;
  // During WM_NCDESTROY the entry is marked received so SubclassChainProc does not call it a
  // second time.
  if (received) received->push_back(next->seq);
  s.frames.push_back(SubclassFrame{hwnd, next->seq, false, false, received});
  LRESULT r = p(hwnd, msg, wp, lp, id, ref);
  bool reached = s.frames.back().reachedProc;
  s.frames.pop_back();
  // A call that reached the original procedure marks the next outer frame of this window too, so
  // the mark climbs to SubclassChainProc's frame.
  if (reached) {
    for (auto it = s.frames.rbegin(); it != s.frames.rend(); ++it)
      if (it->hwnd == hwnd) {
        it->reachedProc = true;
        break;
      }
  }
  // Restore the window's own procedure once an emptied chain is left.
  if (WindowObj* ww = Win(hwnd); ww && ww->subclasses.empty() && ww->proc == SubclassChainProc) {
    bool inside = false;
    for (auto& fr : s.frames)
      if (fr.hwnd == hwnd) inside = true;
    if (!inside) {
      ww->proc = ww->subclassOrig;
      ww->chained = false;
    }
  }
  return r;
}

// ---- tree ----------------------------------------------------------------------
HWND GetDesktopWindow() { return S().desktop; }

HWND GetParent(HWND hwnd) {
  WindowObj* w = Win(hwnd);
  // The desktop and invalid windows give null; otherwise the parent of a child, the owner of any
  // other window.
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
    // Follows owners from the top-level window until one has no owner.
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
  WindowObj* w = Win(child);
  if (!w || w->desktop) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return HWND();
  }
  // A null parent means the desktop.
  if (!parent) parent = s.desktop;
  WindowObj* p = Win(parent);
  if (!p) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return HWND();
  }
  // Refuses a new parent that is child itself or lies below it, which would make a loop in the
  // tree.
  for (WindowObj* a = p; a; a = a->desktop ? nullptr : Win(a->parent))
    if (a->self == child) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return HWND();
    }
  HWND old = w->parent;
  bool wasTop = IsTopLevel(w);
  // The area the window covered is repainted in its old place before it moves.
  if (Visible(w)) {
    if (wasTop) MarkDirty(child, RECT{0, 0, 0, 0});
    else ExposeArea(old, w->rect);
  }
  DetachFromParent(w);
  w->parent = parent;
  // A window moved under a non-desktop parent loses its owner; its style is left as it was.
  if (!p->desktop) w->owner = HWND();
  InsertZ(p, child, HWND_TOP);
  bool isTop = IsTopLevel(w);
  // Leaving top level drops the backend window and backing store and clears activation; becoming
  // top-level creates them.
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
  return old == s.desktop ? s.desktop : old;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
  WindowObj* w = Win(hwnd);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return HWND();
  }
  // Children are kept top first, so GW_CHILD gives the topmost child and GW_HWNDNEXT steps down
  // the z-order.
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
  SetLastError(ERROR_INVALID_PARAMETER);
  return HWND();
}

namespace {
// Depth-first, each window before its own children; a copy of the list lets callbacks create or
// destroy windows, gone ones are skipped, and a false from fn stops the whole walk.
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
  // TRUE is returned even when the callback stopped the walk.
  EnumRec(parent, fn, l);
  return TRUE;
}

// Searches only direct children, top first; after must be one of them or nothing matches. Class
// names compare case-insensitively, titles exactly, and a null filter matches all.
HWND FindWindowEx(HWND parent, HWND after, const char* cls, const char* title) {
  if (!parent) parent = S().desktop;
  WindowObj* p = Win(parent);
  if (!p) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return HWND();
  }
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
  // Climbs only while windows have WS_CHILD, so an owned top-level window is never a child of its
  // owner.
  while (w && !w->desktop && (w->style & WS_CHILD)) {
    if (w->parent == parent) return TRUE;
    w = Win(w->parent);
  }
  return FALSE;
}

BOOL IsWindowVisible(HWND hwnd) { return Visible(Win(hwnd)) ? TRUE : FALSE; }

// Only the window's own WS_DISABLED counts here, unlike Enabled, which also checks parents.
BOOL IsWindowEnabled(HWND hwnd) {
  WindowObj* w = Win(hwnd);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* pid) {
  if (!Win(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Reports the calling process and thread, read with getpid and gettid, whichever window is
  // asked.
  if (pid) *pid = static_cast<DWORD>(getpid());
  return static_cast<DWORD>(syscall(SYS_gettid));
}

// ---- text ---------------------------------------------------------------------
BOOL SetWindowText(HWND hwnd, const char* text) {
  if (!Win(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The text goes through WM_SETTEXT, so the window procedure decides; null text becomes empty.
  return Send(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, char* buf, int cap) {
  if (!Win(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    if (buf && cap > 0) buf[0] = 0;
    return 0;
  }
  // buf is emptied first so a procedure that writes nothing leaves an empty string; the result is
  // WM_GETTEXT's answer.
  if (!buf || cap <= 0) return 0;
  buf[0] = 0;
  return static_cast<int>(Send(hwnd, WM_GETTEXT, static_cast<WPARAM>(cap),
                               reinterpret_cast<LPARAM>(buf)));
}

std::string GetWindowText(HWND hwnd) {
  if (!Win(hwnd)) return std::string();
  int n = GetWindowTextLength(hwnd);
  // Four bytes per unit the length reports, plus 8, leaves room for the text and its terminator.
  std::vector<char> buf(static_cast<size_t>(std::max(0, n)) * 4 + 8);
  GetWindowText(hwnd, buf.data(), static_cast<int>(buf.size()));
  return std::string(buf.data());
}

int GetWindowTextLength(HWND hwnd) {
  if (!Win(hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  return static_cast<int>(Send(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// ---- properties ---------------------------------------------------------------
BOOL SetProp(HWND hwnd, const char* name, LONG_PTR value) {
  WindowObj* w = Win(hwnd);
  if (!w || !name) {
    SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // Names compare case-insensitively; setting an existing name replaces its value.
  for (auto& p : w->props)
    if (SameName(p.first, name)) {
      p.second = value;
      return TRUE;
    }
  w->props.emplace_back(name, value);
  return TRUE;
}

LONG_PTR GetProp(HWND hwnd, const char* name) {
  WindowObj* w = Win(hwnd);
  if (!w || !name) return 0;
  for (auto& p : w->props)
    if (SameName(p.first, name)) return p.second;
  return 0;
}

// Returns the removed value, or 0 when the name is absent, so a stored 0 looks the same as none.
LONG_PTR RemoveProp(HWND hwnd, const char* name) {
  WindowObj* w = Win(hwnd);
  if (!w || !name) return 0;
  for (auto it = w->props.begin(); it != w->props.end(); ++it)
    if (SameName(it->first, name)) {
      LONG_PTR v = it->second;
      w->props.erase(it);
      return v;
    }
  return 0;
}

UINT RegisterWindowMessage(const char* name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Case-folded, so every spelling of a name gets the same number for the life of the process.
  std::string key = Lower(name);
  auto& reg = S().registered;
  for (auto& r : reg)
    if (r.first == key) return r.second;
  uint32_t h = 2166136261u;  // FNV-1a over the case-folded bytes
  for (unsigned char c : key) {
    h ^= c;
    h *= 16777619u;
  }
  // The hash picks a start in 0xC000..0xFFFF; a taken value moves to the next one, wrapping from
  // 0xFFFF to 0xC000, so two names hashing to 0xC123 get 0xC123 and 0xC124.
  UINT v = 0xC000 + (h % 0x4000);
  for (;;) {
    bool used = false;
    for (auto& r : reg)
      if (r.second == v) used = true;
    if (!used) break;
    v = v == 0xFFFF ? 0xC000 : v + 1;
  }
  reg.emplace_back(key, v);
  return v;
}

}  // namespace plat
