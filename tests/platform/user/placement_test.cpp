// Minimised and maximised windows: WM_GETMINMAXINFO asked again when the
// window is placed (a subclass installed after creation is heard), sizes
// the desktop reports held to the smallest size, ShowWindow's states and
// WM_SIZE's kinds, and the states the desktop reports.
#include "platform/user/backend_iface.h"
#include "platform/user/input.h"
#include "tests/platform/user/user_fixture.h"

namespace usertest {
namespace {

// The window's own sizes, answered by a subclass put on after creation.
LRESULT Sizes(HWND h, UINT m, WPARAM w, LPARAM l, uintptr_t, uintptr_t) {
  if (m == WM_GETMINMAXINFO) {
    auto* mmi = reinterpret_cast<MINMAXINFO*>(l);
    mmi->ptMinTrackSize = POINT{300, 200};
    mmi->ptMaxSize = POINT{640, 480};
    mmi->ptMaxPosition = POINT{10, 20};
    return 0;
  }
  return DefSubclassProc(h, m, w, l);
}

RECT Rect(HWND h) {
  RECT r{};
  GetWindowRect(h, &r);
  return r;
}

bool Same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

WPARAM LastSizeKind(HWND h) {
  WPARAM k = 99;
  for (const Entry& e : Log())
    if (e.hwnd == h && e.msg == WM_SIZE) k = e.w;
  return k;
}

TEST_F(UserTest, MinimiseMaximiseRestoreAndTheSizesTheWindowAsks) {
  HWND other = Top(600, 500, 100, 80, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND h = Top(100, 100, 400, 300, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND owned = CreateWindowEx(0, kClass, "owned", WS_POPUP | WS_VISIBLE, 120, 120, 50, 50, h, HMENU(), HINSTANCE(), nullptr);
  created.push_back(owned);
  ASSERT_TRUE(SetWindowSubclass(h, Sizes, 1, 0));
  SetActiveWindow(h);
  test::Pump();
  // Placing the window asks its sizes again; the desktop is told them.
  SetWindowPos(h, HWND(), 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  user::TopLevelInfo info;
  ASSERT_TRUE(user::GetTopLevelInfo(h, &info));
  EXPECT_EQ(info.minTrack.x, 300);
  EXPECT_EQ(info.minTrack.y, 200);
  // A size from the desktop below it is held at it.
  user::DisplayPlaced(h, RECT{100, 100, 100 + 120, 100 + 90}, 0);
  test::Pump();
  const RECT normal{100, 100, 400, 300};
  EXPECT_TRUE(Same(Rect(h), normal));

  struct Step {
    const char* what;
    int cmd;
    bool iconic, zoomed, active;
    RECT rect;
    WPARAM sizeKind;
  };
  const RECT maxed{10, 20, 650, 500};
  const Step steps[] = {
      {"maximise", SW_MAXIMIZE, false, true, true, maxed, SIZE_MAXIMIZED},
      {"minimise from maximised", SW_MINIMIZE, true, false, false, maxed, SIZE_MINIMIZED},
      {"restore goes back to maximised", SW_RESTORE, false, true, true, maxed, SIZE_MAXIMIZED},
      {"restore", SW_RESTORE, false, false, true, normal, SIZE_RESTORED},
      {"minimise", SW_MINIMIZE, true, false, false, normal, SIZE_MINIMIZED},
      {"show normal", SW_SHOWNORMAL, false, false, true, normal, SIZE_RESTORED},
  };
  for (const Step& s : steps) {
    ClearLog();
    ShowWindow(h, s.cmd);
    test::Pump();
    EXPECT_EQ(IsIconic(h) != FALSE, s.iconic) << s.what;
    EXPECT_EQ(IsZoomed(h) != FALSE, s.zoomed) << s.what;
    EXPECT_TRUE(IsWindowVisible(h)) << s.what;
    EXPECT_EQ(GetActiveWindow() == h, s.active) << s.what;
    EXPECT_TRUE(Same(Rect(h), s.rect)) << s.what;
    EXPECT_EQ(LastSizeKind(h), s.sizeKind) << s.what;
    // The desktop hides what a minimised window owns.
    ASSERT_TRUE(user::GetTopLevelInfo(owned, &info));
    EXPECT_EQ(info.ownerMinimised, s.iconic) << s.what;
  }

  // The desktop's own maximise, minimise and restore.
  const RECT screen{0, 19, 1024, 768};
  user::DisplayPlaced(h, screen, 2);
  test::Pump();
  EXPECT_TRUE(IsZoomed(h));
  EXPECT_TRUE(Same(Rect(h), screen));
  EXPECT_EQ(LastSizeKind(h), SIZE_MAXIMIZED);
  user::DisplayPlaced(h, normal, 0);
  test::Pump();
  EXPECT_FALSE(IsZoomed(h));
  EXPECT_TRUE(Same(Rect(h), normal));
  EXPECT_EQ(LastSizeKind(h), SIZE_RESTORED);
  user::DisplayPlaced(h, normal, 1);
  test::Pump();
  EXPECT_TRUE(IsIconic(h));
  EXPECT_NE(GetActiveWindow(), h);
  user::DisplayPlaced(h, normal, 0);
  test::Pump();
  EXPECT_FALSE(IsIconic(h));
  EXPECT_EQ(GetActiveWindow(), h);
  EXPECT_TRUE(Same(Rect(h), normal));
  EXPECT_FALSE(IsIconic(HWND(12345u)));
  (void)other;
}

// A real desktop restores a minimised window, and maximises an inactive one,
// while the program is busy: the new state and the focus arrive together,
// and the activation must not write the old state back (desktop_xvfb/main.cpp).
TEST(PlacementDesktop, RestoredByOpenboxWhileTheProgramIsBusy) {
  for (const char* tool : {"xvfb-run", "openbox", "xdotool", "xprop", "xwininfo"})
    if (std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) != 0)
      GTEST_SKIP() << tool << " is not installed";
  const std::string cmd =
      std::string("xvfb-run -a -s '-screen 0 1024x768x24' sh -c '"
                  "xvfb_dir=" LUMORA_XVFB_SUPPORT "; . $xvfb_dir/wm.sh; "
                  "run_under_wm env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 ") +
      LUMORA_DESKTOP_XVFB_CHECK + " " LUMORA_TEST_OUT "/desktop_restore.png'";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

}  // namespace
}  // namespace usertest
