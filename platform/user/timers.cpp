// Timers (SetTimer, KillTimer): due timers become WM_TIMER when the queue
// holds nothing else but paints; a late timer fires once (D23).
#include <algorithm>
#include <vector>

#include "platform/base/trace.h"
#include "platform/user/user_internal.h"

namespace plat {
namespace user {

// Picks, among timers already due that pass the window filter, the one due earliest, and fills out
// as WM_TIMER with the id in wParam and the procedure in lParam. Times compare as the signed
// difference of 32-bit ticks, so wrap-around is harmless: with now 5 and due 0xFFFFFFF0, now - due
// is 21 and the timer counts as due. Without remove the timer stays due.
bool DueTimer(MSG* out, HWND filter, UINT lo, UINT hi, bool remove) {
  if (!InRange(WM_TIMER, lo, hi)) return false;
  State& s = S();
  uint32_t now = TickNow();
  TimerRec* best = nullptr;
  for (auto& t : s.timers) {
    if (static_cast<int32_t>(now - t.due) < 0) continue;
    if (!ForWindow(t.hwnd, filter)) continue;
    if (!best || static_cast<int32_t>(t.due - best->due) < 0) best = &t;
  }
  if (!best) return false;
  out->hwnd = best->hwnd;
  out->message = WM_TIMER;
  out->wParam = best->id;
  out->lParam = reinterpret_cast<LPARAM>(best->proc);
  out->time = now;
  out->pt = s.cursorPos;
  // Coalesced: a late timer fires once and waits a full interval again.
  if (remove) best->due = now + best->interval;
  return true;
}

// Milliseconds until the earliest timer or tracked hover deadline, 0 for one already overdue, and
// -1 when nothing is pending.
int NextTimerWait(uint32_t now) {
  State& s = S();
  int wait = -1;
  for (auto& t : s.timers) {
    int32_t d = static_cast<int32_t>(t.due - now);
    if (d < 0) d = 0;
    if (wait < 0 || d < wait) wait = d;
  }
  if (s.track.hwnd && (s.track.flags & TME_HOVER)) {
    int32_t d = static_cast<int32_t>(s.track.hoverStart + s.track.hoverTime - now);
    if (d < 0) d = 0;
    if (wait < 0 || d < wait) wait = d;
  }
  return wait;
}

void KillTimersOf(HWND h) {
  auto& v = S().timers;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const TimerRec& t) { return t.hwnd == h; }), v.end());
}

}  // namespace user

using namespace user;

uintptr_t SetTimer(HWND hwnd, uintptr_t id, UINT ms, TIMERPROC proc) {
  State& s = S();
  if (hwnd && !WinArg(hwnd)) return 0;
  // Intervals are kept in 10..0x7FFFFFFF so that due - now always fits a positive int32 in the
  // signed comparisons.
  if (ms < 10) ms = 10;
  if (ms > 0x7FFFFFFF) ms = 0x7FFFFFFF;
  // A thread timer (no window) keeps its id only when that id is nonzero and names an existing
  // thread timer; otherwise it gets a fresh one from nextTimerId.
  if (!hwnd) {
    bool found = false;
    for (auto& t : s.timers)
      if (!t.hwnd && t.id == id && id) found = true;
    if (!found) id = s.nextTimerId++;
  }
  for (auto& t : s.timers)
    if (t.hwnd == hwnd && t.id == id) {
      t.interval = ms;
      t.due = TickNow() + ms;
      t.proc = proc;
      // An id of 0 is reported as 1, though the record keeps 0.
      return id ? id : 1;
    }
  TimerRec t;
  t.hwnd = hwnd;
  t.id = id;
  t.interval = ms;
  t.due = TickNow() + ms;
  t.proc = proc;
  s.timers.push_back(t);
  return id ? id : 1;
}

BOOL KillTimer(HWND hwnd, uintptr_t id) {
  State& s = S();
  for (auto it = s.timers.begin(); it != s.timers.end(); ++it)
    if (it->hwnd == hwnd && it->id == id) {
      s.timers.erase(it);
      return TRUE;
    }
  return Fail(ERROR_INVALID_PARAMETER, FALSE);
}

}  // namespace plat
