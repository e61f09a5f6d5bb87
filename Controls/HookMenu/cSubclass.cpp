/*
 * Subclasses a window with one shared procedure, Proc, which finds its per-window Record through
 * the subclass reference data. AddSubclass checks and registers the window, then puts six mouse
 * messages into the before table. Proc calls Dispatch for before-table messages, then the previous
 * procedure, then Dispatch again for after-table messages. Dispatch turns the mouse messages into
 * MouseEnter, MouseMove, Click, MouseWheel, MouseHover and MouseLeave and raises any other message
 * as RaiseWM. The destructor unsubclasses every record; one still used by a message is left for
 * Proc to delete when that message finishes.
 */
#include "Controls/HookMenu/cSubclass.h"

#include <cstdio>

#include "platform/kernel/process.h"
#include "platform/runtime/core/err.h"

using namespace plat;

// One subclassed window. Messages under way are counted; an owner that
// goes away inside one of them leaves the record to the outermost one,
// which frees it on its way out.
struct cSubclass::Record {
  HWND hWnd;
  cSubclass* owner = nullptr;
  // depth counts calls into the previous procedure under way; releasePending, set by
  // sc_UnSubclass, skips the after pass once the outermost of them returns.
  int32_t depth = 0;
  int32_t releasePending = 0;
  // busy counts Proc frames using the record; orphaned marks a record map_ no longer owns, which
  // the last frame deletes.
  int32_t busy = 0;
  bool orphaned = false;
  MsgTable before, after;
};


// One error entry of the application event log per failure.
void cSubclass::LogError(const std::string& label, const std::string& message) {
  rt::App().LogEvent("cSubclass." + label + ": " + message, 1);
}

cSubclass::cSubclass() = default;
cSubclass::~cSubclass() { sc_UnSubclass(); }

void cSubclass::AddSubclass(HWND hWnd) {
  // Only one window per instance: a second call logs and is ignored.
  if (hWnd_) {
    LogError("addSubclass", "Only a single form per cShadow instance is allowed");
    return;
  }
  // hWnd_ is kept even when sc_Subclass then fails, so later AddSubclass calls still refuse and
  // AddMsg finds no record.
  hWnd_ = hWnd;
  // Leave tracking is part of our window manager; the common-controls form
  // of the call is the same function.
  trackAvailable_ = true;
  // trackUser_ makes Dispatch call TrackMouseEvent rather than _TrackMouseEvent.
  trackUser_ = true;
  if (!sc_Subclass(hWnd)) return;
  // These are the six messages Dispatch turns into events; in the before table they reach Dispatch
  // ahead of the window's own procedure.
  for (UINT m : {WM_MOUSEMOVE, WM_MOUSEHOVER, WM_MOUSELEAVE, WM_MOUSEWHEEL, WM_LBUTTONDOWN, WM_LBUTTONUP})
    AddMsg(static_cast<int32_t>(m), MSG_BEFORE);
}

bool cSubclass::sc_Subclass(HWND h) {
  if (!IsWindow(h)) {
    LogError("sc_Subclass", "Invalid window handle");
    return false;
  }
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  if (pid != GetCurrentProcessId()) {
    LogError("sc_Subclass", "Window handle belongs to another process");
    return false;
  }
  // Set once a window passes the handle and process checks; until then zMap_hWnd reports that
  // subclassing hasn't been started.
  mapStarted_ = true;
  if (map_.count(h)) {
    LogError("sc_Subclass", "Window handle is already subclassed");
    return false;
  }
  auto rec = std::make_unique<Record>();
  rec->hWnd = h;
  rec->owner = this;
  // The record is stored before SetWindowSubclass and rolled back with order_ if that fails; its
  // raw pointer is the reference data Proc receives.
  Record* raw = rec.get();
  map_[h] = std::move(rec);
  order_.push_back(h);
  if (!SetWindowSubclass(h, &cSubclass::Proc, reinterpret_cast<uintptr_t>(this), reinterpret_cast<uintptr_t>(raw))) {
    map_.erase(h);
    order_.pop_back();
    LogError("sc_Subclass", "SetWindowLong failed, error #" + std::to_string(GetLastError()));
    return false;
  }
  return true;
}

void cSubclass::sc_UnSubclass() {
  // Most recent first; the chain drops the subclass when the call that is
  // under way (if any) returns, and calls it no more from now on.
  for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
    auto f = map_.find(*it);
    if (f == map_.end()) continue;
    Record& r = *f->second;
    // A message still under way then skips its after pass and finds empty tables, and a null owner
    // tells Dispatch that the instance is gone.
    r.releasePending = -1;
    r.before.count = 0;
    r.after.count = 0;
    r.owner = nullptr;
    RemoveWindowSubclass(r.hWnd, &cSubclass::Proc, reinterpret_cast<uintptr_t>(this));
    // A record in use by Proc is taken out of its unique_ptr so map_.clear does not free it; the
    // last Proc frame deletes it because orphaned is set.
    if (r.busy > 0) {
      r.orphaned = true;
      f->second.release();
    }
  }
  map_.clear();
  order_.clear();
}

cSubclass::Record* cSubclass::zMap_hWnd(HWND h) {
  if (!mapStarted_) {
    LogError("zMap_hWnd", "Subclassing hasn't been started");
    return nullptr;
  }
  auto f = map_.find(h);
  if (f == map_.end()) {
    LogError("zMap_hWnd", "Window handle isn't subclassed");
    return nullptr;
  }
  return f->second.get();
}

void cSubclass::zAddMsg(MsgTable& t, int32_t uMsg) {
  // ALL_MESSAGES replaces the list; adding one message afterwards starts a new list in slot 0 with
  // count 1.
  if (uMsg == ALL_MESSAGES) {
    t.count = ALL_MESSAGES;
    return;
  }
  // At MSG_ENTRIES entries nothing more is added.
  if (t.count >= MSG_ENTRIES) {
    LogError("zAddMsg",
             "Message table overflow. Either increase the value of Const MSG_ENTRIES or use "
             "ALL_MESSAGES instead of specific message values");
    return;
  }
  int32_t n = t.count < 0 ? 0 : t.count;
  // Scanning from the front, the first deleted entry (0) takes the message and an equal entry ends
  // the search; otherwise it is appended. Example: slots {A, 0} with count 2, adding B fills slot
  // 1 and count stays 2.
  for (int32_t i = 0; i < n; ++i) {
    if (t.slot[i] == 0) {
      t.slot[i] = static_cast<uint32_t>(uMsg);
      t.count = n;
      return;
    }
    if (t.slot[i] == static_cast<uint32_t>(uMsg)) {
      t.count = n;
      return;
    }
  }
  t.slot[n] = static_cast<uint32_t>(uMsg);
  t.count = n + 1;
}

void cSubclass::zDelMsg(MsgTable& t, int32_t uMsg) {
  // ALL_MESSAGES empties the table; a single message is zeroed in place, leaving a hole that
  // zAddMsg reuses while count stays as it was.
  if (uMsg == ALL_MESSAGES) {
    t.count = 0;
    return;
  }
  for (int32_t i = 0; i < t.count; ++i)
    if (t.slot[i] == static_cast<uint32_t>(uMsg)) {
      t.slot[i] = 0;
      return;
    }
  // A message not found, including any message after ALL_MESSAGES, is logged in hex.
  char hex[16];
  std::snprintf(hex, sizeof hex, "%X", static_cast<uint32_t>(uMsg));
  LogError("zDelMsg", std::string("Message &H") + hex + " not found in table");
}

// Works only on the window given to AddSubclass; When is a bit mask, so MSG_BEFORE | MSG_AFTER
// adds to both tables.
void cSubclass::AddMsg(int32_t uMsg, int32_t When) {
  if (!hWnd_) return;
  Record* r = zMap_hWnd(hWnd_);
  if (!r) return;
  if (When & MSG_BEFORE) zAddMsg(r->before, uMsg);
  if (When & MSG_AFTER) zAddMsg(r->after, uMsg);
}

void cSubclass::sc_DelMsg(HWND lng_hWnd, int32_t uMsg, int32_t When) {
  Record* r = zMap_hWnd(lng_hWnd);
  if (!r) return;
  if (When & MSG_BEFORE) zDelMsg(r->before, uMsg);
  if (When & MSG_AFTER) zDelMsg(r->after, uMsg);
}

// Any When other than MSG_AFTER yields the before table; null for a window not in map_.
const cSubclass::MsgTable* cSubclass::Table(HWND h, int32_t When) const {
  auto f = map_.find(h);
  if (f == map_.end()) return nullptr;
  return When == MSG_AFTER ? &f->second->after : &f->second->before;
}

LRESULT cSubclass::Proc(HWND h, UINT m, WPARAM w, LPARAM l, uintptr_t, uintptr_t ref) {
  Record* rec = reinterpret_cast<Record*>(ref);
  // Hold keeps busy raised for the whole call, so an owner ended inside Dispatch cannot free the
  // record under this frame.
  struct Hold {
    Record* r;
    explicit Hold(Record* x) : r(x) { ++r->busy; }
    ~Hold() {
      if (--r->busy == 0 && r->orphaned) delete r;
    }
  } hold(rec);
  // A click needs a press on this window whose release it sees: a loss of
  // capture forgets the press.
  if (m == WM_CAPTURECHANGED && rec->owner) rec->owner->armed_ = false;
  LRESULT lReturn = 0;
  bool bHandled = false;
  // The before table is consulted only while an owner remains; a handled message never reaches the
  // previous procedure.
  if (rec->owner && rec->before.Matches(m)) rec->owner->Dispatch(rec, bHandled, lReturn, h, m, w, l);
  if (bHandled) return lReturn;
  rec->depth++;
  lReturn = DefSubclassProc(h, m, w, l);
  rec->depth--;
  // Once sc_UnSubclass ran during this message, the outermost frame returns without an after pass.
  if (rec->depth == 0 && rec->releasePending) return lReturn;
  if (rec->owner && rec->after.Matches(m)) rec->owner->Dispatch(rec, bHandled, lReturn, h, m, w, l);
  return lReturn;
}

void cSubclass::Dispatch(Record* rec, bool& bHandled, LRESULT& lReturn, HWND h, UINT m,
                         WPARAM w, LPARAM l) {
  // An event handler may end this instance: rec->owner is cleared then, and
  // nothing of the instance is touched afterwards.
  auto alive = [&] { return rec->owner == this; };
  switch (m) {
    case WM_MOUSEMOVE: {
      // A move without the left button held forgets the press.
      if (!(w & MK_LBUTTON)) armed_ = false;
      if (!inside_) {
        inside_ = true;
        // Leave tracking is requested on the first move after the pointer came in, so a
        // WM_MOUSELEAVE follows and resets inside_.
        if (trackAvailable_) {
          TRACKMOUSEEVENT tme;
          tme.dwFlags = TME_LEAVE;
          tme.hwndTrack = h;
          tme.dwHoverTime = 0;
          if (trackUser_) TrackMouseEvent(&tme); else _TrackMouseEvent(&tme);
        }
        if (auto f = Events.MouseEnter) f();
        if (!alive()) return;
      }
      if (auto f = Events.MouseMove) f(GET_X_LPARAM(l), GET_Y_LPARAM(l));
      return;
    }
    case WM_LBUTTONDOWN:
      armed_ = true;
      return;
    case WM_LBUTTONUP: {
      if (!armed_) return;
      POINT p;
      GetCursorPos(&p);
      // Click fires only for a release over this window after a press on it; a press, a drag
      // outside and a release there give no Click.
      bool over = WindowFromPoint(p) == h;
      armed_ = false;
      if (over)
        if (auto f = Events.Click) f();
      return;
    }
    case WM_MOUSEWHEEL: {
      // The sign of the wheel delta in the high word of wParam decides: positive means up.
      bool up = static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(w))) > 0;
      if (auto f = Events.MouseWheel) f(up);
      return;
    }
    case WM_MOUSEHOVER:
      if (auto f = Events.MouseHover) f();
      return;
    case WM_MOUSELEAVE:
      inside_ = false;
      if (auto f = Events.MouseLeave) f();
      return;
    default: {
      int32_t WM = static_cast<int32_t>(m);
      LPARAM lp = l;
      WPARAM wp = w;
      bool handled = false;
      if (auto f = Events.RaiseWM) f(WM, lp, wp, handled);
      // A handled RaiseWM stops the message with -1 as its result; the handler writes to copies,
      // so changes to WM, lp or wp go no further.
      lReturn = handled ? -1 : 0;
      bHandled = handled;
      return;
    }
  }
}
