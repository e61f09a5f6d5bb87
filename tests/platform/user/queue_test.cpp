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
