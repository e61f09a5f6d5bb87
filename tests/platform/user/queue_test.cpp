// The queue: posted messages, input, paints and timers under the fake clock;
// nested pumping.
#include "tests/platform/user/user_fixture.h"

namespace usertest {
namespace {

const std::vector<UINT> kQueued = {WM_USER, WM_USER + 1, WM_PAINT, WM_TIMER, WM_MOUSEMOVE,
                                   WM_LBUTTONDOWN};

TEST_F(UserTest, QueueOrderPostsThenPaintsThenTimers) {
  HWND h = Top(0, 0, 100, 100);
  test::Pump();
  SetTimer(h, 5, 100, nullptr);
  ClearLog();
  clock->Advance(150);  // the timer is due
  InvalidateRect(h, nullptr, TRUE);
  PostMessage(h, WM_USER, 0, 0);
  test::MouseDown(h, 10, 10);  // input after the post, pumped together
  EXPECT_EQ(Msgs(h, kQueued),
            (std::vector<UINT>{WM_USER, WM_LBUTTONDOWN, WM_PAINT, WM_TIMER}));
  test::MouseUp(h, 10, 10);
}

TEST_F(UserTest, TimersCoalesceAndRestart) {
  HWND h = Top(0, 0, 10, 10);
  test::Pump();
  ASSERT_EQ(SetTimer(h, 1, 100, nullptr), 1u);
  ClearLog();
  test::AdvanceClock(99);
  EXPECT_TRUE(Of(WM_TIMER).empty());
  test::AdvanceClock(1);
  ASSERT_EQ(Of(WM_TIMER).size(), 1u);
  EXPECT_EQ(Of(WM_TIMER)[0].w, 1u);
  // A late timer fires once, then waits a full interval.
  ClearLog();
  clock->Advance(1000);
  test::Pump();
  EXPECT_EQ(Of(WM_TIMER).size(), 1u);
  test::AdvanceClock(99);
  EXPECT_EQ(Of(WM_TIMER).size(), 1u);
  test::AdvanceClock(1);
  EXPECT_EQ(Of(WM_TIMER).size(), 2u);
  // Setting an existing id restarts it.
  ClearLog();
  test::AdvanceClock(50);
  SetTimer(h, 1, 100, nullptr);
  test::AdvanceClock(60);
  EXPECT_TRUE(Of(WM_TIMER).empty());
  test::AdvanceClock(40);
  EXPECT_EQ(Of(WM_TIMER).size(), 1u);
  EXPECT_TRUE(KillTimer(h, 1));
  EXPECT_FALSE(KillTimer(h, 1));
  ClearLog();
  test::AdvanceClock(500);
  EXPECT_TRUE(Of(WM_TIMER).empty());
  EXPECT_EQ(SetTimer(HWND(4444u), 1, 10, nullptr), 0u);
}

// On WM_TIMER: timer 1 kills itself, timer 2 destroys its window.
LRESULT TimerKiller(HWND h, UINT m, WPARAM w, LPARAM l) {
  LRESULT r = LoggingProc(h, m, w, l);
  if (m == WM_TIMER && w == 1) {
    EXPECT_TRUE(KillTimer(h, 1));
  }
  if (m == WM_TIMER && w == 2) {
    EXPECT_TRUE(DestroyWindow(h));
  }
  return r;
}

TEST_F(UserTest, TimersKilledOrWindowsDestroyedInsideWmTimer) {
  HWND a = Top(0, 0, 10, 10);
  HWND b = Top(0, 0, 10, 10);
  for (HWND h : {a, b}) SetWindowLong(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(TimerKiller));
  test::Pump();
  SetTimer(a, 1, 50, nullptr);
  SetTimer(a, 3, 50, nullptr);
  SetTimer(b, 2, 50, nullptr);
  SetTimer(b, 4, 50, nullptr);
  ClearLog();
  test::AdvanceClock(50);
  auto ids = [](HWND h) {
    std::vector<WPARAM> r;
    for (auto& e : Log())
      if (e.hwnd == h && e.msg == WM_TIMER) r.push_back(e.w);
    return r;
  };
  EXPECT_EQ(ids(a), (std::vector<WPARAM>{1, 3}));
  EXPECT_EQ(ids(b), (std::vector<WPARAM>{2}));  // timer 4 went with the window
  EXPECT_FALSE(IsWindow(b));
  ClearLog();
  test::AdvanceClock(200);
  EXPECT_EQ(ids(a), (std::vector<WPARAM>{3, 3, 3, 3}));
  EXPECT_TRUE(ids(b).empty());
  EXPECT_FALSE(KillTimer(a, 1));
  EXPECT_FALSE(KillTimer(b, 4));
  EXPECT_TRUE(KillTimer(a, 3));
}

struct ProcCall {
  HWND hwnd;
  UINT msg;
  uintptr_t id;
  DWORD time;
};
std::vector<ProcCall> g_procCalls;
void TimerFn(HWND h, UINT m, uintptr_t id, DWORD time) { g_procCalls.push_back(ProcCall{h, m, id, time}); }
void SelfKillingTimerFn(HWND h, UINT m, uintptr_t id, DWORD time) {
  TimerFn(h, m, id, time);
  KillTimer(h, id);
}

TEST_F(UserTest, TimerProcsReceiveTheirTimers) {
  HWND h = Top(0, 0, 10, 10);
  test::Pump();
  g_procCalls.clear();
  ClearLog();
  // A window timer with a TIMERPROC: the procedure gets it, not the window.
  EXPECT_EQ(SetTimer(h, 7, 100, TimerFn), 7u);
  test::AdvanceClock(100);
  ASSERT_EQ(g_procCalls.size(), 1u);
  EXPECT_EQ(g_procCalls[0].hwnd, h);
  EXPECT_EQ(g_procCalls[0].msg, WM_TIMER);
  EXPECT_EQ(g_procCalls[0].id, 7u);
  EXPECT_EQ(g_procCalls[0].time, timeGetTime());
  EXPECT_TRUE(Msgs(h, {WM_TIMER}).empty());
  EXPECT_TRUE(KillTimer(h, 7));
  // A thread timer gets an id of its own; setting it again keeps the id and
  // takes the new procedure and interval.
  g_procCalls.clear();
  uintptr_t t = SetTimer(HWND(), 0, 100, TimerFn);
  ASSERT_NE(t, 0u);
  test::AdvanceClock(100);
  ASSERT_EQ(g_procCalls.size(), 1u);
  EXPECT_EQ(g_procCalls[0].hwnd, HWND());
  EXPECT_EQ(g_procCalls[0].id, t);
  EXPECT_EQ(SetTimer(HWND(), t, 30, SelfKillingTimerFn), t);
  test::AdvanceClock(100);
  EXPECT_EQ(g_procCalls.size(), 2u);  // once, then it killed itself
  EXPECT_FALSE(KillTimer(HWND(), t));
  // A WM_TIMER naming a procedure of no live timer calls nothing.
  g_procCalls.clear();
  PostMessage(h, WM_TIMER, 7, reinterpret_cast<LPARAM>(TimerFn));
  test::Pump();
  EXPECT_TRUE(g_procCalls.empty());
}

TEST_F(UserTest, PeekFiltersAndQuit) {
  HWND a = Top(0, 0, 10, 10);
  HWND b = Top(0, 0, 10, 10);
  test::Pump();
  PostMessage(a, WM_USER, 1, 0);
  PostMessage(b, WM_USER, 2, 0);
  PostMessage(a, WM_USER + 1, 3, 0);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, b, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.wParam, 2u);
  ASSERT_TRUE(PeekMessage(&m, HWND(), WM_USER + 1, WM_USER + 1, PM_NOREMOVE));
  EXPECT_EQ(m.wParam, 3u);
  ASSERT_TRUE(PeekMessage(&m, HWND(), 0, 0, PM_REMOVE));
  EXPECT_EQ(m.wParam, 1u);
  ASSERT_TRUE(PeekMessage(&m, HWND(), 0, 0, PM_REMOVE));
  EXPECT_EQ(m.wParam, 3u);
  PostQuitMessage(3);
  EXPECT_EQ(GetMessage(&m, HWND(), 0, 0), FALSE);
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 3u);
}

// A handler that pumps the queue (DoEvents) while another window it was
// about to message is destroyed.
HWND g_victim;
LRESULT Pumper(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER) {
    PostMessage(g_victim, WM_USER + 2, 0, 0);
    PostMessage(h, WM_USER + 1, 0, 0);
    DestroyWindow(g_victim);
    test::Pump();  // nested loop
    return 1;
  }
  return LoggingProc(h, m, w, l);
}

TEST_F(UserTest, NestedPumpingSurvivesDestroyedWindows) {
  HWND h = Top(0, 0, 10, 10);
  g_victim = Top(0, 0, 10, 10);
  SetWindowLong(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(Pumper));
  test::Pump();
  ClearLog();
  PostMessage(h, WM_USER, 0, 0);
  test::Pump();
  EXPECT_EQ(Msgs(h, {WM_USER + 1}).size(), 1u);
  EXPECT_TRUE(Msgs(g_victim, {WM_USER + 2}).empty());
}

TEST_F(UserTest, TimerWaitInGetMessageUnderFakeClock) {
  HWND h = Top(0, 0, 10, 10);
  test::Pump();
  SetTimer(h, 2, 250, nullptr);
  MSG m;
  ASSERT_TRUE(GetMessage(&m, HWND(), 0, 0));
  EXPECT_EQ(m.message, WM_TIMER);
  EXPECT_EQ(m.wParam, 2u);
  KillTimer(h, 2);
}

}  // namespace
}  // namespace usertest
