// Sent and posted messages, the queue (PeekMessage, GetMessage, DispatchMessage)
// and the clock.
#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/base/trace.h"
#include "platform/kernel/clock.h"
#include "platform/user/input.h"
#include "platform/user/controls/controls_internal.h"
#include "platform/user/user_internal.h"

namespace plat {
namespace user {

namespace {

test::FakeClock* Fake() { return dynamic_cast<test::FakeClock*>(&Clock()); }

}  // namespace

uint32_t TickNow() { return timeGetTime(); }

bool InRange(UINT m, UINT lo, UINT hi) { return (lo == 0 && hi == 0) || (m >= lo && m <= hi); }

bool ForWindow(HWND msgHwnd, HWND filter) {
  if (!filter) return true;
  if (filter == kThreadMessages) return !msgHwnd;
  return msgHwnd == filter || IsChild(filter, msgHwnd);
}

MSG MakeMsg(HWND h, UINT m, WPARAM w, LPARAM l) {
  MSG x;
  x.hwnd = h;
  x.message = m;
  x.wParam = w;
  x.lParam = l;
  x.time = TickNow();
  x.pt = S().cursorPos;
  return x;
}

LRESULT Send(HWND h, UINT msg, WPARAM w, LPARAM l) {
  State& s = S();
  WindowObj* win = WinArg(h);
  if (!win) return 0;
  if (!s.hooks.empty() && s.inHook == 0) {
    CallWndProcHooks(h, msg, w, l);
    win = Win(h);
    if (!win) return 0;
  }
  WNDPROC p = win->proc;
  if (!p) return 0;
  return p(h, msg, w, l);
}

void PostRaw(const RawInput& in) {
  State& s = S();
  // Consecutive moves are merged.
  if (in.kind == RawInput::Kind::Move && !s.queue.empty()) {
    QueueEntry& last = s.queue.back();
    if (last.raw && last.in.kind == RawInput::Kind::Move && !last.in.outside && !in.outside) {
      last.in.pt = in.pt;
      last.msg.time = TickNow();
      return;
    }
  }
  QueueEntry e;
  e.raw = true;
  e.in = in;
  e.msg.time = TickNow();
  e.msg.pt = in.pt;
  s.queue.push_back(std::move(e));
}

int PumpUntilIdle(int limit) {
  MSG m;
  int n = 0;
  while (n < limit && PeekMessage(&m, HWND(), 0, 0, PM_REMOVE)) {
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    // Keys for a running modal dialog get its keyboard interface here too.
    if (!ctl::ModalDialogMessage(&m)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
    ++n;
  }
  return n;
}
}  // namespace user

using namespace user;

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM w, LPARAM l) { return Send(hwnd, msg, w, l); }

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
  State& s = S();
  if (hwnd && !WinArg(hwnd)) return FALSE;
  QueueEntry e;
  e.msg.hwnd = hwnd;
  e.msg.message = msg;
  e.msg.wParam = w;
  e.msg.lParam = l;
  e.msg.time = TickNow();
  e.msg.pt = s.cursorPos;
  s.queue.push_back(std::move(e));
  return TRUE;
}

void PostQuitMessage(int code) {
  S().quit = true;
  S().quitCode = code;
}

BOOL PeekMessage(MSG* out, HWND hwnd, UINT lo, UINT hi, UINT remove) {
  State& s = S();
  if (!out) return FALSE;
  if (hwnd && hwnd != kThreadMessages && !WinArg(hwnd)) return FALSE;
  if (s.backend) s.backend->ProcessEvents(false, 0);
  bool rm = (remove & PM_REMOVE) != 0;
  for (int round = 0; round < 2; ++round) {
    for (size_t i = 0; i < s.queue.size();) {
      QueueEntry& e = s.queue[i];
      if (e.raw) {
        // Input is turned into messages in arrival order.
        QueueEntry copy = e;
        s.queue.erase(s.queue.begin() + static_cast<ptrdiff_t>(i));
        std::vector<MSG> before;
        bool ok = CookInput(copy, before);
        i = std::min(i, s.queue.size());
        if (ok) s.queue.insert(s.queue.begin() + static_cast<ptrdiff_t>(i), copy);
        for (auto it = before.rbegin(); it != before.rend(); ++it) {
          QueueEntry b;
          b.msg = *it;
          s.queue.insert(s.queue.begin() + static_cast<ptrdiff_t>(i), b);
        }
        continue;  // look at the same position again (now cooked)
      }
      if (e.msg.hwnd && !Win(e.msg.hwnd)) {
        s.queue.erase(s.queue.begin() + static_cast<ptrdiff_t>(i));
        continue;
      }
      if (ForWindow(e.msg.hwnd, hwnd) && InRange(e.msg.message, lo, hi)) {
        *out = e.msg;
        if (rm) s.queue.erase(s.queue.begin() + static_cast<ptrdiff_t>(i));
        s.current = *out;
        return TRUE;
      }
      ++i;
    }
    if (s.quit && (!hwnd || hwnd == kThreadMessages) && InRange(WM_QUIT, lo, hi)) {
      out->hwnd = HWND();
      out->message = WM_QUIT;
      out->wParam = static_cast<WPARAM>(s.quitCode);
      out->lParam = 0;
      out->time = TickNow();
      out->pt = s.cursorPos;
      if (rm) s.quit = false;
      s.current = *out;
      return TRUE;
    }
    if (InRange(WM_PAINT, lo, hi) && NextPaint(out, hwnd)) {
      out->time = TickNow();
      out->pt = s.cursorPos;
      s.current = *out;
      return TRUE;
    }
    if (DueTimer(out, hwnd, lo, hi, rm)) {
      s.current = *out;
      return TRUE;
    }
    // Hover tracking may post its message now; look once more.
    size_t before = s.queue.size();
    CheckHover(TickNow());
    if (s.queue.size() == before) break;
  }
  FlushScreen();
  return FALSE;
}

BOOL GetMessage(MSG* out, HWND hwnd, UINT lo, UINT hi) {
  State& s = S();
  if (!out) return -1;
  for (;;) {
    if (PeekMessage(out, hwnd, lo, hi, PM_REMOVE)) return out->message == WM_QUIT ? FALSE : TRUE;
    if (hwnd && hwnd != kThreadMessages && !Win(hwnd)) return -1;
    // Nothing ready: wait for the display or the next timer.
    int wait = NextTimerWait(TickNow());
    if (test::FakeClock* fake = Fake()) {
      // Under the fake clock nothing else can happen: jump to the next timer.
      if (s.backend) s.backend->ProcessEvents(false, 0);
      if (!s.queue.empty() || s.quit) continue;
      if (wait < 0) {
        Trace("GetMessage: nothing can arrive under the fake clock");
        return -1;
      }
      fake->Advance(wait);
      continue;
    }
    if (s.backend) {
      s.backend->ProcessEvents(true, wait);
    } else {
      if (wait < 0) {
        Trace("GetMessage: no display and nothing can arrive");
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(wait));
    }
  }
}

BOOL WaitMessage() {
  State& s = S();
  MSG m;
  if (PeekMessage(&m, HWND(), 0, 0, PM_NOREMOVE)) return TRUE;
  if (s.backend && !Fake()) s.backend->ProcessEvents(true, 50);
  return TRUE;
}

namespace user {
namespace {
KeyFilter g_keyFilter = nullptr;

// The key filter's turn: the characters TranslateMessage made of the key
// wait at the queue's front; they are set aside while the filter decides
// (a shortcut may pump messages) and dropped with a key it took.
bool KeyFiltered(const MSG& m) {
  if (!g_keyFilter || (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN)) return false;
  std::vector<QueueEntry> chars = TakeKeyChars(m);
  if (g_keyFilter(m)) return true;
  auto& q = S().queue;
  q.insert(q.begin(), chars.begin(), chars.end());
  return false;
}
}  // namespace

void SetKeyFilter(KeyFilter filter) { g_keyFilter = filter; }
}  // namespace user

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    bool live = false;
    for (auto& t : S().timers)
      if (t.proc == proc && t.hwnd == msg->hwnd && t.id == msg->wParam) live = true;
    if (!live) return 0;
    proc(msg->hwnd, WM_TIMER, msg->wParam, TickNow());
    return 0;
  }
  if (!msg->hwnd) return 0;  // a thread message
  if (MenuFilter(*msg)) return 0;
  if (KeyFiltered(*msg)) return 0;
  WindowObj* w = WinArg(msg->hwnd);
  if (!w) return 0;
  WNDPROC p = w->proc;
  if (!p) return 0;
  LRESULT r = p(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  if (msg->message == WM_PAINT) {
    // A window that does not validate its update region keeps it; what the
    // procedure left of an internal paint request is dropped.
    if (WindowObj* ww = Win(msg->hwnd)) ww->internalPaint = false;
  }
  return r;
}

BOOL InSendMessage() { return FALSE; }
DWORD GetMessageTime() { return S().current.time; }
DWORD GetMessagePos() {
  POINT p = S().current.pt;
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

}  // namespace plat
