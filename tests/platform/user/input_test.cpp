// Input: capture, tracking, double clicks, wheel, focus and activation,
// keyboard and input-method text.
#include <climits>

#include "platform/user/input.h"
#include "tests/platform/user/user_fixture.h"

namespace usertest {
namespace {

TEST_F(UserTest, ImplicitCaptureCarriesNegativeCoordinates) {
  HWND p = Top(100, 100, 200, 200);
  HWND c = Child(p, 50, 50, 40, 40);
  HWND other = Top(400, 100, 100, 100);
  test::Pump();
  ClearLog();
  test::MouseDown(c, 5, 5);
  test::MouseMove(c, -30, -60);  // outside the child, still its messages
  test::MouseMove(other, 10, 10);
  auto moves = Of(WM_MOUSEMOVE);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[moves.size() - 2].hwnd, c);
  EXPECT_EQ(GET_X_LPARAM(moves[moves.size() - 2].l), -30);
  EXPECT_EQ(GET_Y_LPARAM(moves[moves.size() - 2].l), -60);
  EXPECT_EQ(moves.back().hwnd, c);
  EXPECT_EQ(moves.back().w & MK_LBUTTON, MK_LBUTTON);
  test::MouseUp(other, 10, 10);
  EXPECT_EQ(Of(WM_LBUTTONUP).back().hwnd, c);
  ClearLog();
  test::MouseMove(other, 11, 11);
  EXPECT_EQ(Of(WM_MOUSEMOVE).back().hwnd, other);
  POINT cur;
  GetCursorPos(&cur);
  EXPECT_EQ(cur, (POINT{411, 111}));

  // SetCapture / ReleaseCapture with WM_CAPTURECHANGED to the loser.
  EXPECT_FALSE(SetCapture(c));
  EXPECT_EQ(SetCapture(p), c);
  EXPECT_EQ(Of(WM_CAPTURECHANGED).back().hwnd, c);
  test::MouseMove(other, 20, 20);
  EXPECT_EQ(Of(WM_MOUSEMOVE).back().hwnd, p);
  EXPECT_EQ(GET_X_LPARAM(Of(WM_MOUSEMOVE).back().l), 320);
  ReleaseCapture();
  EXPECT_EQ(Of(WM_CAPTURECHANGED).back().hwnd, p);
  EXPECT_FALSE(GetCapture());
}

TEST_F(UserTest, HitTestAndActivationPrecedeAPress) {
  HWND a = Top(0, 0, 100, 100);
  HWND b = Top(200, 0, 100, 100);
  test::Pump();
  ASSERT_EQ(GetActiveWindow(), b);
  ClearLog();
  test::Click(a, 10, 10);
  EXPECT_EQ(Msgs(a, {WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEACTIVATE, WM_ACTIVATE, WM_LBUTTONDOWN}),
            (std::vector<UINT>{WM_NCHITTEST, WM_SETCURSOR, WM_NCHITTEST, WM_MOUSEACTIVATE,
                               WM_ACTIVATE, WM_SETCURSOR, WM_LBUTTONDOWN}));
  auto act = Of(WM_ACTIVATE);
  ASSERT_EQ(act.size(), 2u);
  EXPECT_EQ(act[0].hwnd, b);
  EXPECT_EQ(LOWORD(act[0].w), WA_INACTIVE);
  EXPECT_EQ(act[1].hwnd, a);
  EXPECT_EQ(LOWORD(act[1].w), WA_CLICKACTIVE);
  EXPECT_EQ(GetActiveWindow(), a);
}

TEST_F(UserTest, DoubleClicks) {
  HWND dbl = CreateWindowEx(0, kClassDbl, "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, HWND(), HMENU(),
                            HINSTANCE(), nullptr);
  created.push_back(dbl);
  HWND plain = Top(200, 0, 100, 100);
  struct Case {
    HWND h;
    int dx, dy;
    uint32_t wait;
    UINT second;
  };
  const Case cases[] = {
      {dbl, 0, 0, 100, WM_LBUTTONDBLCLK},   {dbl, 2, -2, 499, WM_LBUTTONDBLCLK},
      {dbl, 0, 0, 501, WM_LBUTTONDOWN},     {dbl, 3, 0, 100, WM_LBUTTONDOWN},
      {plain, 0, 0, 100, WM_LBUTTONDOWN},
  };
  for (const Case& c : cases) {
    clock->Advance(2000);
    test::Click(c.h, 20, 20);
    clock->Advance(c.wait);
    ClearLog();
    test::Click(c.h, 20 + c.dx, 20 + c.dy);
    EXPECT_EQ(Msgs(c.h, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}), (std::vector<UINT>{c.second}))
        << c.dx << "," << c.dy << " after " << c.wait;
  }
  // A third press after a double click is a plain press again.
  clock->Advance(2000);
  test::Click(dbl, 20, 20);
  test::Click(dbl, 20, 20);
  ClearLog();
  test::Click(dbl, 20, 20);
  EXPECT_EQ(Msgs(dbl, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}), (std::vector<UINT>{WM_LBUTTONDOWN}));
}

TEST_F(UserTest, TrackMouseEventLeaveAndHover) {
  HWND a = Top(0, 0, 100, 100);
  HWND b = Top(150, 0, 100, 100);
  test::MouseMove(a, 10, 10);
  TRACKMOUSEEVENT t;
  t.dwFlags = TME_LEAVE | TME_HOVER;
  t.hwndTrack = a;
  t.dwHoverTime = HOVER_DEFAULT;
  ASSERT_TRUE(TrackMouseEvent(&t));
  ClearLog();
  test::AdvanceClock(390);
  EXPECT_TRUE(Of(WM_MOUSEHOVER).empty());
  test::MouseMove(a, 12, 11);  // within the hover rectangle: keeps resting
  test::AdvanceClock(20);
  ASSERT_EQ(Of(WM_MOUSEHOVER).size(), 1u);
  EXPECT_EQ(Of(WM_MOUSEHOVER)[0].l, MAKELPARAM(12, 11));
  test::AdvanceClock(1000);
  EXPECT_EQ(Of(WM_MOUSEHOVER).size(), 1u);  // once
  test::MouseMove(b, 5, 5);
  ASSERT_EQ(Of(WM_MOUSELEAVE).size(), 1u);
  EXPECT_EQ(Of(WM_MOUSELEAVE)[0].hwnd, a);
  test::MouseMove(a, 5, 5);
  test::MouseMove(b, 5, 5);
  EXPECT_EQ(Of(WM_MOUSELEAVE).size(), 1u);  // tracking ended
  // Asking to track a window the pointer is not over leaves at once.
  ClearLog();
  t.dwFlags = TME_LEAVE;
  TrackMouseEvent(&t);
  test::Pump();
  EXPECT_EQ(Of(WM_MOUSELEAVE).size(), 1u);
  // Leaving all our windows counts too.
  ClearLog();
  t.hwndTrack = b;
  TrackMouseEvent(&t);
  test::MouseLeaveAll();
  ASSERT_EQ(Of(WM_MOUSELEAVE).size(), 1u);
  EXPECT_EQ(Of(WM_MOUSELEAVE)[0].hwnd, b);
}

TEST_F(UserTest, WheelGoesUnderThePointerAndBubbles) {
  HWND p = Top(0, 0, 200, 200);
  HWND c = Child(p, 10, 10, 50, 50);
  test::Pump();
  ClearLog();
  test::Wheel(c, 5, 5, -240);
  auto w = Of(WM_MOUSEWHEEL);
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0].hwnd, c);
  EXPECT_EQ(w[1].hwnd, p);
  EXPECT_EQ(static_cast<int16_t>(HIWORD(w[0].w)), -240);
  EXPECT_EQ(w[0].l, MAKELPARAM(15, 15));  // screen coordinates
}

TEST_F(UserTest, FocusAndActivationOrder) {
  HWND a = Top(0, 0, 100, 100);
  HWND a1 = Child(a, 0, 0, 10, 10, 1);
  HWND a2 = Child(a, 20, 0, 10, 10, 2);
  test::Pump();
  EXPECT_EQ(GetFocus(), a);
  ClearLog();
  EXPECT_EQ(SetFocus(a1), a);
  EXPECT_EQ(SetFocus(a2), a1);
  std::vector<std::pair<HWND, UINT>> got;
  for (auto& e : Log())
    if (e.msg == WM_SETFOCUS || e.msg == WM_KILLFOCUS) got.emplace_back(e.hwnd, e.msg);
  EXPECT_EQ(got, (std::vector<std::pair<HWND, UINT>>{
                     {a, WM_KILLFOCUS}, {a1, WM_SETFOCUS}, {a1, WM_KILLFOCUS}, {a2, WM_SETFOCUS}}));
  EXPECT_EQ(Of(WM_KILLFOCUS)[1].w, a2.v);
  EXPECT_EQ(Of(WM_SETFOCUS)[1].w, a1.v);

  HWND b = Top(200, 0, 100, 100);
  std::vector<std::pair<HWND, UINT>> seq;
  for (auto& e : Log())
    if (e.msg == WM_NCACTIVATE || e.msg == WM_ACTIVATE || e.msg == WM_SETFOCUS || e.msg == WM_KILLFOCUS)
      seq.emplace_back(e.hwnd, e.msg);
  seq.erase(seq.begin(), seq.begin() + 4);
  EXPECT_EQ(seq, (std::vector<std::pair<HWND, UINT>>{{a, WM_NCACTIVATE},
                                                     {a, WM_ACTIVATE},
                                                     {b, WM_NCACTIVATE},
                                                     {b, WM_ACTIVATE},
                                                     {a2, WM_KILLFOCUS},
                                                     {b, WM_SETFOCUS}}));
  EXPECT_EQ(GetActiveWindow(), b);
  // Disabled windows take no input.
  EnableWindow(a, FALSE);
  ClearLog();
  test::Click(a, 50, 50);
  EXPECT_TRUE(Msgs(a, {WM_LBUTTONDOWN}).empty());
  EXPECT_EQ(GetActiveWindow(), b);
  EnableWindow(a, TRUE);
  ASSERT_EQ(Of(WM_ENABLE).size(), 1u);
  EXPECT_EQ(Of(WM_ENABLE)[0].w, static_cast<WPARAM>(TRUE));
}

TEST_F(UserTest, SetForegroundWindowActivatesAndRaises) {
  HWND a = Top(0, 0, 100, 100);
  HWND b = Top(50, 50, 100, 100);
  HWND bc = Child(b, 0, 0, 10, 10);
  test::Pump();
  ASSERT_EQ(GetForegroundWindow(), b);
  ClearLog();
  EXPECT_TRUE(SetForegroundWindow(a));
  EXPECT_EQ(GetForegroundWindow(), a);
  EXPECT_EQ(GetActiveWindow(), a);
  EXPECT_EQ(GetFocus(), a);
  EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), a);  // raised
  std::vector<std::pair<HWND, UINT>> seq;
  for (auto& e : Log())
    if (e.msg == WM_NCACTIVATE || e.msg == WM_ACTIVATE || e.msg == WM_SETFOCUS || e.msg == WM_KILLFOCUS)
      seq.emplace_back(e.hwnd, e.msg);
  EXPECT_EQ(seq, (std::vector<std::pair<HWND, UINT>>{{b, WM_NCACTIVATE},
                                                     {b, WM_ACTIVATE},
                                                     {a, WM_NCACTIVATE},
                                                     {a, WM_ACTIVATE},
                                                     {b, WM_KILLFOCUS},
                                                     {a, WM_SETFOCUS}}));
  EXPECT_EQ(LOWORD(Of(WM_ACTIVATE)[1].w), WA_ACTIVE);
  // Again: nothing to do. A child brings its top-level window forward.
  ClearLog();
  EXPECT_TRUE(SetForegroundWindow(a));
  EXPECT_TRUE(Of(WM_ACTIVATE).empty());
  EXPECT_TRUE(SetForegroundWindow(bc));
  EXPECT_EQ(GetForegroundWindow(), b);
  EXPECT_FALSE(SetForegroundWindow(HWND(0x7FFFFFF0u)));
  EXPECT_EQ(GetForegroundWindow(), b);
}

TEST_F(UserTest, SetCursorPosStaysOnTheScreen) {
  HWND h = Top(100, 100, 100, 100);
  test::Pump();
  struct Case {
    int x, y;
    POINT want;
  };
  const Case cases[] = {{150, 160, POINT{150, 160}},
                        {0, 0, POINT{0, 0}},
                        {-50, 5000, POINT{0, 767}},
                        {INT_MAX, INT_MIN, POINT{1023, 0}},
                        {INT_MIN, INT_MAX, POINT{0, 767}}};
  for (const Case& c : cases) {
    EXPECT_TRUE(SetCursorPos(c.x, c.y));
    POINT p;
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p, c.want) << c.x << "," << c.y;
  }
  // Hover tracking measures from there; later mouse input replaces it.
  TRACKMOUSEEVENT t;
  t.dwFlags = TME_HOVER;
  t.hwndTrack = h;
  t.dwHoverTime = HOVER_DEFAULT;
  EXPECT_TRUE(TrackMouseEvent(&t));
  test::MouseMove(h, 5, 5);
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p, (POINT{105, 105}));
  ClearLog();
  test::AdvanceClock(400);
  ASSERT_EQ(Of(WM_MOUSEHOVER).size(), 1u);
  EXPECT_EQ(Of(WM_MOUSEHOVER)[0].l, MAKELPARAM(5, 5));
}

LRESULT Swallow(HWND h, UINT m, WPARAM w, LPARAM l, uintptr_t, uintptr_t) {
  if (m == WM_IME_CHAR) return 0;
  return DefSubclassProc(h, m, w, l);
}

TEST_F(UserTest, KeyboardMessagesAndKeyState) {
  HWND h = Top(0, 0, 100, 100);
  test::Pump();
  ASSERT_EQ(GetFocus(), h);
  ClearLog();
  test::KeyPress('A');
  auto down = Of(WM_KEYDOWN), up = Of(WM_KEYUP), ch = Of(WM_CHAR);
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].w, static_cast<WPARAM>('A'));
  EXPECT_EQ(static_cast<uint32_t>(down[0].l), 0x001E0001u);
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(static_cast<uint32_t>(up[0].l), 0xC01E0001u);
  ASSERT_EQ(ch.size(), 1u);
  EXPECT_EQ(ch[0].w, static_cast<WPARAM>('a'));
  ClearLog();
  test::KeyPress(VK_RETURN);
  ASSERT_EQ(Of(WM_CHAR).size(), 1u);
  EXPECT_EQ(Of(WM_CHAR)[0].w, 0x0Du);
  EXPECT_EQ(static_cast<uint32_t>(Of(WM_CHAR)[0].l), 0x001C0001u);
  // Ctrl+Enter types a line feed; Ctrl with a key that types nothing else
  // types nothing.
  ClearLog();
  test::KeyDown(VK_CONTROL);
  test::KeyPress(VK_RETURN);
  test::KeyPress('1');
  test::KeyUp(VK_CONTROL);
  ASSERT_EQ(Of(WM_CHAR).size(), 1u);
  EXPECT_EQ(Of(WM_CHAR)[0].w, 0x0Au);
  ClearLog();
  test::KeyDown(VK_SHIFT);
  EXPECT_LT(GetKeyState(VK_SHIFT), 0);
  EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
  test::KeyPress('B');
  test::KeyUp(VK_SHIFT);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  EXPECT_EQ(Of(WM_CHAR).back().w, static_cast<WPARAM>('B'));
  ClearLog();
  test::KeyDown(VK_MENU);
  test::KeyPress('F');
  test::KeyUp(VK_MENU);
  EXPECT_EQ(Of(WM_SYSKEYDOWN).size(), 2u);
  EXPECT_EQ(Of(WM_SYSCHAR).size(), 1u);
  EXPECT_TRUE(Of(WM_KEYDOWN).empty());

  // Input-method text: WM_IME_CHAR per character, turned into WM_CHAR.
  ClearLog();
  test::Type("中a");
  auto ime = Of(WM_IME_CHAR);
  ASSERT_EQ(ime.size(), 1u);
  EXPECT_EQ(ime[0].w, 0x4E2Du);
  EXPECT_EQ(Msgs(h, {WM_CHAR}).size(), 2u);
  EXPECT_EQ(Of(WM_CHAR)[0].w, 0x4E2Du);
  EXPECT_EQ(Of(WM_CHAR)[1].w, static_cast<WPARAM>('a'));
  // An input method switched off gives no text; its caret is reported in
  // screen coordinates.
  ASSERT_TRUE(user::SetImeCaret(h, RECT{5, 6, 7, 22}));
  RECT c;
  EXPECT_TRUE(user::FocusImeState(&c));
  EXPECT_EQ(c, (RECT{5, 6, 7, 22}));
  user::SetImeEnabled(h, false);
  EXPECT_FALSE(user::FocusImeState(nullptr));
  ClearLog();
  test::Type("图");
  EXPECT_TRUE(Of(WM_IME_CHAR).empty());
  user::SetImeEnabled(h, true);
  // A subclass that swallows WM_IME_CHAR stops the character.
  SetWindowSubclass(h, Swallow, 1, 0);
  ClearLog();
  test::Type("文");
  EXPECT_TRUE(Of(WM_CHAR).empty());
}

// Alt+Tab: the Alt press reached us, its release went to the desktop's
// window switcher. When one of our windows is activated again the keys
// take the display's state: Alt is up, E is a plain key, Ctrl+Z is Ctrl+Z.
// A modifier really held through the switch stays held.
TEST_F(UserTest, KeysTakeTheDisplaysStateWhenAWindowIsActivatedAgain) {
  HWND h = Top(0, 0, 100, 100);
  HWND other = Top(200, 0, 100, 100);
  SetForegroundWindow(h);
  test::Pump();
  ASSERT_EQ(GetFocus(), h);
  user::InjectKey(VK_MENU, user::ScanCodeOf(VK_MENU), false, true, u"");  // the desktop keeps the release
  test::Pump();
  ASSERT_LT(GetKeyState(VK_MENU), 0);
  // Away to the other window and back, as the display reports it: every key
  // let go when ours lost the keyboard, the modifiers as they are when one of
  // ours has it again (none held: what the tests' input holds down).
  SetForegroundWindow(other);
  test::Pump();
  SetForegroundWindow(h);
  test::Pump();
  EXPECT_GE(GetKeyState(VK_MENU), 0);
  EXPECT_GE(GetAsyncKeyState(VK_MENU), 0);
  ClearLog();
  test::KeyPress('E');
  EXPECT_EQ(Of(WM_KEYDOWN).size(), 1u);
  EXPECT_TRUE(Of(WM_SYSKEYDOWN).empty());
  EXPECT_TRUE(Of(WM_SYSCHAR).empty());
  // The display's report directly: Ctrl held, Shift and Alt not.
  user::InjectKey(VK_SHIFT, user::ScanCodeOf(VK_SHIFT), false, true, u"");
  user::DisplayDeactivated();
  user::DisplayModifiers(2);
  test::Pump();
  EXPECT_LT(GetKeyState(VK_CONTROL), 0);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0);
  EXPECT_GE(GetKeyState(VK_MENU), 0);
  user::DisplayModifiers(0);
  test::Pump();
  EXPECT_GE(GetKeyState(VK_CONTROL), 0);
  // A letter held when ours lost the keyboard is up again.
  user::InjectKey('Q', user::ScanCodeOf('Q'), false, true, u"q");
  user::DisplayDeactivated();
  test::Pump();
  EXPECT_GE(GetKeyState('Q'), 0);
  EXPECT_GE(GetAsyncKeyState('Q'), 0);
}

TEST_F(UserTest, CaptionDragRunsTheMoveLoop) {
  HWND p = Top(0, 0, 400, 300);
  HWND c = Child(p, 10, 10, 100, 80, 1, WS_CHILD | WS_VISIBLE | WS_CAPTION);
  test::Pump();
  RECT cr;
  GetClientRect(c, &cr);
  EXPECT_EQ(cr, (RECT{0, 0, 94, 55}));  // 3-pixel frame, 19-pixel caption
  POINT grab{10 + 30, 10 + 10};         // on the caption, in screen coordinates
  EXPECT_EQ(SendMessage(c, WM_NCHITTEST, 0, MAKELPARAM(grab.x, grab.y)), HTCAPTION);
  user::InjectMouseMove(grab);
  user::InjectMouseButton(grab, 0, true);
  user::InjectMouseMove(POINT{grab.x + 30, grab.y + 20});
  user::InjectMouseButton(POINT{grab.x + 30, grab.y + 20}, 0, false);
  ClearLog();
  test::Pump();
  RECT wr;
  GetWindowRect(c, &wr);
  EXPECT_EQ(wr, (RECT{40, 30, 140, 110}));
  EXPECT_EQ(Msgs(c, {WM_NCLBUTTONDOWN, WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}),
            (std::vector<UINT>{WM_NCLBUTTONDOWN, WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
  EXPECT_FALSE(GetCapture());
}

}  // namespace
}  // namespace usertest
