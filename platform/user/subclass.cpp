// The subclass chain (SetWindowSubclass and its companions): any number of
// subclasses per window, identified by (procedure, id), in front of the
// window procedure; SubclassChainProc is the procedure that runs them.
#include <algorithm>
#include <vector>

#include "platform/user/user_internal.h"

namespace plat {
namespace user {

namespace {

// The newest subclass older than seq.
const SubclassEntry* NextOlder(WindowObj* w, uint64_t seq) {
  const SubclassEntry* best = nullptr;
  for (auto& e : w->subclasses)
    if (e.seq < seq && (!best || e.seq > best->seq)) best = &e;
  return best;
}

uint64_t g_subclassSeq = 1;

}  // namespace

LRESULT SubclassChainProc(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  WindowObj* win = Win(hwnd);
  if (!win) return 0;
  State& s = S();
  if (msg != WM_NCDESTROY) {
    const SubclassEntry* top = NextOlder(win, UINT64_MAX);
    if (!top) return CallWindowProc(win->subclassOrig, hwnd, msg, w, l);
    SUBCLASSPROC p = top->proc;
    uintptr_t id = top->id, ref = top->ref;
    s.frames.push_back(SubclassFrame{hwnd, top->seq});
    LRESULT r = p(hwnd, msg, w, l, id, ref);
    s.frames.pop_back();
    return r;
  }
  // WM_NCDESTROY reaches every subclass, then the chain is gone.
  std::vector<uint64_t> received;
  LRESULT r = 0;
  bool reached = false;
  if (const SubclassEntry* top = NextOlder(win, UINT64_MAX)) {
    SUBCLASSPROC p = top->proc;
    uintptr_t id = top->id, ref = top->ref;
    received.push_back(top->seq);
    s.frames.push_back(SubclassFrame{hwnd, top->seq, false, false, &received});
    r = p(hwnd, msg, w, l, id, ref);
    reached = s.frames.back().reachedProc;
    s.frames.pop_back();
  }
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
  win = Win(hwnd);
  if (!win) return r;
  WNDPROC orig = win->subclassOrig;
  win->subclasses.clear();
  if (!reached && orig) r = CallWindowProc(orig, hwnd, msg, w, l);
  return r;
}

}  // namespace user

using namespace user;

BOOL SetWindowSubclass(HWND hwnd, SUBCLASSPROC proc, uintptr_t id, uintptr_t ref) {
  WindowObj* w = Win(hwnd);
  if (!w || w->desktop || !proc) return FALSE;
  for (auto& e : w->subclasses)
    if (e.proc == proc && e.id == id) {
      e.ref = ref;
      return TRUE;
    }
  // The chain's procedure goes in once; a procedure set over it later keeps
  // calling into the same chain.
  if (!w->chained) {
    w->subclassOrig = w->proc;
    w->proc = SubclassChainProc;
    w->chained = true;
  }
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
  for (auto it = s.frames.rbegin(); it != s.frames.rend(); ++it)
    if (it->hwnd == hwnd) {
      f = &*it;
      break;
    }
  if (!f) return CallWindowProc(w->subclassOrig ? w->subclassOrig : w->proc, hwnd, msg, wp, lp);
  if (f->fillMode) return 0;
  uint64_t seq = f->seq;
  std::vector<uint64_t>* received = f->received;
  const SubclassEntry* next = NextOlder(w, seq);
  if (!next) {
    f->reachedProc = true;
    return CallWindowProc(w->subclassOrig, hwnd, msg, wp, lp);
  }
  SUBCLASSPROC p = next->proc;
  uintptr_t id = next->id, ref = next->ref;
  if (received) received->push_back(next->seq);
  s.frames.push_back(SubclassFrame{hwnd, next->seq, false, false, received});
  LRESULT r = p(hwnd, msg, wp, lp, id, ref);
  bool reached = s.frames.back().reachedProc;
  s.frames.pop_back();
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

}  // namespace plat
