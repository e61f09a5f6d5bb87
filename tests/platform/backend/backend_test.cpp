// The backend: key translation, presentation on the offscreen platform,
// owned windows hidden while their owner is minimised, and the real-display
// check under Xvfb.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <Qt>

#include <cstdlib>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/backend_internal.h"
#include "platform/backend/keymap.h"
#include "platform/backend/test_input.h"
#include "platform/gdi/gdi.h"
#include "platform/user/backend_iface.h"
#include "platform/user/input.h"
#include "platform/user/user.h"

namespace {

using namespace plat;

TEST(Backend, KeyTranslationRoundTrips) {
  const int vks[] = {'A', 'Z', '0', '9', VK_RETURN, VK_ESCAPE, VK_BACK, VK_TAB, VK_SPACE, VK_LEFT,
                     VK_DOWN, VK_HOME, VK_END, VK_PRIOR, VK_NEXT, VK_DELETE, VK_INSERT, VK_F1,
                     VK_F12, VK_SHIFT, VK_CONTROL, VK_MENU, VK_OEM_MINUS, VK_OEM_PERIOD};
  for (int vk : vks) EXPECT_EQ(backend::QtKeyToVk(backend::VkToQtKey(vk), false), vk) << vk;
  EXPECT_EQ(backend::QtKeyToVk(Qt::Key_5, true), VK_NUMPAD0 + 5);
  EXPECT_EQ(backend::QtKeyToVk(Qt::Key_Exclam, false), '1');
  EXPECT_EQ(backend::QtKeyToVk(0x01FFFFFF, false), 0);
}

LRESULT Paint(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT r{0, 0, 1000, 1000};
    HBRUSH b = CreateSolidBrush(RGB(12, 34, 56));
    FillRect(dc, &r, b);
    DeleteObject(b);
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

TEST(Backend, PresentsBackingStoresOnTheScreen) {
  ASSERT_TRUE(backend::Start());
  EXPECT_EQ(backend::PlatformName(), "offscreen");
  WNDCLASSEX wc;
  wc.lpfnWndProc = Paint;
  wc.lpszClassName = "BackendPaint";
  RegisterClassEx(&wc);
  HWND h = CreateWindowEx(0, "BackendPaint", "", WS_POPUP | WS_VISIBLE, 30, 40, 64, 48, HWND(), HMENU(),
                          HINSTANCE(), nullptr);
  ASSERT_TRUE(h);
  test::Pump();
  backend::Screenshot shot;
  ASSERT_TRUE(backend::GrabScreen(&shot));
  if (shot.width == 0) GTEST_SKIP() << "the offscreen platform grabs nothing";
  EXPECT_EQ(shot.At(30 + 10, 40 + 10), RGB(12, 34, 56));
  EXPECT_EQ(shot.At(30 + 63, 40 + 47), RGB(12, 34, 56));
  // Pixels drawn outside WM_PAINT reach the screen at UpdateWindow.
  HDC dc = GetDC(h);
  RECT r{0, 0, 10, 10};
  HBRUSH b = CreateSolidBrush(RGB(200, 100, 0));
  FillRect(dc, &r, b);
  ReleaseDC(h, dc);
  DeleteObject(b);
  UpdateWindow(h);
  ASSERT_TRUE(backend::GrabScreen(&shot));
  EXPECT_EQ(shot.At(30 + 5, 40 + 5), RGB(200, 100, 0));
  EXPECT_EQ(shot.At(30 + 15, 40 + 5), RGB(12, 34, 56));
  DestroyWindow(h);
}

// A modal chain as the program makes it: the main window and a dialog, each
// disabled under the window it owns, and a message box over the dialog.
// Without a window manager the display hides what a minimised window owns,
// through every level, and shows it again with the owner; the restored
// owner, disabled, hands the activation to the message box.
TEST(Backend, OwnedWindowsHideWhileTheirOwnerIsMinimisedAndComeBack) {
  ASSERT_TRUE(backend::Start());
  WNDCLASSEX wc;
  wc.lpfnWndProc = Paint;
  wc.lpszClassName = "BackendPaint";
  RegisterClassEx(&wc);  // or the test above did
  auto make = [](const char* name, DWORD style, int x, int y, HWND owner) {
    return CreateWindowEx(0, "BackendPaint", name, style | WS_VISIBLE, x, y, 200, 150, owner, HMENU(), HINSTANCE(),
                          nullptr);
  };
  HWND other = make("other", WS_OVERLAPPEDWINDOW, 600, 400, HWND());
  HWND main = make("main", WS_OVERLAPPEDWINDOW, 50, 60, HWND());
  HWND dlg = make("dialog", WS_POPUP | WS_CAPTION, 100, 100, main);
  HWND box = make("box", WS_POPUP | WS_CAPTION, 120, 120, dlg);
  ASSERT_TRUE(other && main && dlg && box);
  EnableWindow(main, FALSE);
  EnableWindow(dlg, FALSE);
  ShowWindow(main, SW_MAXIMIZE);
  SetActiveWindow(box);
  test::Pump();
  auto shown = [](HWND h) { return backend::WindowOf(h) && backend::WindowOf(h)->isVisible(); };
  ASSERT_TRUE(shown(main) && shown(dlg) && shown(box));

  // The desktop minimises the main window; another window is activated meanwhile.
  RECT maxed;
  GetWindowRect(main, &maxed);
  user::DisplayPlaced(main, maxed, 1);
  test::Pump();
  EXPECT_TRUE(IsIconic(main));
  EXPECT_FALSE(IsZoomed(main));
  user::TopLevelInfo info;
  ASSERT_TRUE(user::GetTopLevelInfo(main, &info));
  EXPECT_TRUE(info.restoreToMax);
  EXPECT_FALSE(shown(main));
  EXPECT_FALSE(shown(dlg));
  EXPECT_FALSE(shown(box));
  ASSERT_TRUE(user::GetTopLevelInfo(box, &info));
  EXPECT_TRUE(info.ownerMinimised);
  SetActiveWindow(other);
  test::Pump();

  // The desktop restores it: the family shown, the message box active on the display too.
  user::DisplayPlaced(main, maxed, 2);
  test::Pump();
  EXPECT_TRUE(IsZoomed(main));
  EXPECT_TRUE(shown(main));
  EXPECT_TRUE(shown(dlg));
  EXPECT_TRUE(shown(box));
  EXPECT_EQ(GetActiveWindow(), box);
  EXPECT_EQ(QGuiApplication::focusWindow(), backend::WindowOf(box));
  ASSERT_TRUE(user::GetTopLevelInfo(main, &info));
  EXPECT_FALSE(info.restoreToMax);
  for (HWND h : {box, dlg, main, other}) DestroyWindow(h);
}

bool HaveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

TEST(Backend, RealDisplayUnderXvfb) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
  std::string cmd = std::string("xvfb-run -a -s '-screen 0 1024x768x24' env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 ") +
                    LUMORA_XVFB_CHECK + " /tmp/lumora_xvfb_check_" + std::to_string(getpid()) + ".png";
  int rc = std::system(cmd.c_str());
  EXPECT_EQ(rc, 0) << cmd;
}

}  // namespace
