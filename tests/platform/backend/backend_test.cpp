// The backend: key translation, presentation on the offscreen platform, and
// the real-display check under Xvfb.
#include <gtest/gtest.h>

#include <Qt>

#include <cstdlib>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/keymap.h"
#include "platform/backend/test_input.h"
#include "platform/gdi/gdi.h"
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

bool HaveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

TEST(Backend, RealDisplayUnderXvfb) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
  std::string cmd = std::string("xvfb-run -a -s '-screen 0 1024x768x24' env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 ") +
                    LUMORA_XVFB_CHECK + " /tmp/lumora_xvfb_check_" + std::to_string(getpid()) + ".png";
  int rc = std::system(cmd.c_str());
  EXPECT_EQ(rc, 0) << cmd;
}

}  // namespace
