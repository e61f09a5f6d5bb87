// A whole menu loop with ctxHookMenu on the host: the popup window is taken
// over (border styles and class shadow gone, frame painted from the frame
// image, placed under its bar item), items are measured and drawn by the
// control, and everything is released when the menu closes.
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "Controls/HookMenu/ctxHookMenu.h"
#include "tests/platform/user/user_fixture.h"
#include "tests/support/user/timed_steps.h"

namespace {

using namespace usertest;
using namespace plat;

// Steps run one per timer tick while a modal loop (a menu, a dialog) pumps.
void Script(std::vector<std::function<void()>> steps) { testsupport::RunTimedSteps(std::move(steps), 10); }
HWND Popup(HWND after = HWND()) { return FindWindowEx(HWND(), after, "#32768", nullptr); }

TEST_F(UserTest, MenuLoopThroughTheControl) {
  HMENU bar = CreateMenu(), file = CreatePopupMenu(), edit = CreatePopupMenu();
  AppendMenu(file, MF_STRING, 101, "打开(&O)\tCtrl+O");
  AppendMenu(file, MF_SEPARATOR, 0, nullptr);
  AppendMenu(file, MF_STRING, 102, "退出(&X)");
  AppendMenu(edit, MF_STRING, 201, "撤消(&U)");
  AppendMenu(bar, MF_POPUP, file.v, "文件(&F)");
  AppendMenu(bar, MF_POPUP, edit.v, "编辑(&E)");
  HWND back = Top(0, 0, 600, 400);
  HWND h = Top(100, 100, 300, 200, WS_POPUP | WS_VISIBLE | WS_BORDER);
  SetMenu(h, bar);
  test::Pump();
  ctxHookMenu m;
  std::vector<std::string> highlights;
  m.Events.Highlight = [&](std::string& s) { highlights.push_back(s); };
  m.Init(h);
  test::Pump();
  ClearLog();
  HWND popup;
  LONG style = 0, ex = 0;
  ULONG_PTR classStyle = 0;
  RECT pr{}, item{}, bi{};
  size_t taken = 0;
  COLORREF corner = 0, strip = 0, joinIn = 0, joinOut = 0;
  int loopFlag = 0;
  Script({[&] {
            popup = Popup();
            ASSERT_TRUE(popup);
            style = GetWindowLong(popup, GWL_STYLE);
            ex = GetWindowLong(popup, GWL_EXSTYLE);
            classStyle = GetClassLong(popup, GCL_STYLE);
            taken = m.m_colPopups.size();
            loopFlag = m.m_bInMenuLoop;
            GetWindowRect(popup, &pr);
            GetMenuItemRect(h, bar, 0, &bi);
            GetMenuItemRect(HWND(), file, 2, &item);
            corner = ScreenPixel(pr.left, pr.top + 5);
            strip = ScreenPixel(pr.left + 2, pr.top + 6);
            joinIn = ScreenPixel(pr.left + 5, pr.top);
            joinOut = ScreenPixel(pr.left + (bi.right - bi.left) + 2, pr.top);
            test::KeyPress(VK_DOWN);  // 打开 is highlighted
          },
          [&] { test::KeyPress(VK_ESCAPE); },
          [&] { test::KeyPress(VK_ESCAPE); }});
  POINT barPt{bi.left, bi.top};
  RECT br{};
  GetMenuItemRect(h, bar, 0, &br);
  POINT o{0, 0};
  ClientToScreen(h, &o);
  test::MouseDown(h, br.left - o.x + 5, br.top - o.y + 5);
  test::MouseUp(h, br.left - o.x + 5, br.top - o.y + 5);
  test::Pump();
  EXPECT_EQ(taken, 1u);
  EXPECT_EQ(loopFlag, 1);
  EXPECT_EQ(style & static_cast<LONG>(WS_BORDER), 0);
  EXPECT_EQ(ex & static_cast<LONG>(WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE), 0);
  EXPECT_EQ(classStyle & CS_DROPSHADOW, 0u);
  // Placed one pixel up into its bar item, left edges together.
  EXPECT_EQ(pr.top, bi.bottom - 1);
  EXPECT_EQ(pr.left, bi.left);
  // Painted from the frame image: border, then the picture-column strip.
  EXPECT_EQ(corner, RGB(172, 168, 153));
  EXPECT_EQ(strip, RGB(239, 237, 222));
  // The top border opens under the bar item (its fill colour), and is
  // border again past it.
  EXPECT_EQ(joinIn, RGB(239, 237, 222));
  EXPECT_EQ(joinOut, RGB(172, 168, 153));
  // Every item was measured and drawn by the control: the owner's procedure
  // saw none of them.
  EXPECT_TRUE(Of(WM_MEASUREITEM).empty());
  EXPECT_TRUE(Of(WM_DRAWITEM).empty());
  EXPECT_FALSE(m.m_bInMenuLoop);
  EXPECT_TRUE(m.m_colPopups.empty());
  EXPECT_TRUE(m.m_colPopupFrames.empty());
  // 打开 highlighted, then released popup and the loop's end.
  ASSERT_GE(highlights.size(), 3u);
  EXPECT_NE(std::find(highlights.begin(), highlights.end(), "打开(&O)"), highlights.end());
  EXPECT_EQ(highlights.back(), "");
  (void)barPt;
  (void)back;
  (void)item;
  // The host's destruction puts the menus back.
  DestroyWindow(h);
  EXPECT_TRUE(m.m_colItems.empty());
  EXPECT_EQ(ctxHookMenu::g_oHookMenu, nullptr);
}

TEST_F(UserTest, MenuCharAndInitMenuMsgThroughTheHost) {
  HMENU bar = CreateMenu(), file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, 101, "打开(&O)");
  AppendMenu(file, MF_STRING, 102, "退出(&X)");
  AppendMenu(bar, MF_POPUP, file.v, "文件(&F)");
  HWND h = Top(100, 100, 300, 200, WS_POPUP | WS_VISIBLE | WS_BORDER);
  SetMenu(h, bar);
  ctxHookMenu m;
  m.Init(h);
  m.ConvertMenu(file, false);
  EXPECT_EQ(SendMessage(h, WM_MENUCHAR, MAKEWPARAM('x', MF_POPUP), static_cast<LPARAM>(file.v)), 0x20001);
  ClearLog();
  EXPECT_EQ(SendMessage(h, WM_MENUCHAR, MAKEWPARAM('z', MF_POPUP), static_cast<LPARAM>(file.v)), 0);
  EXPECT_EQ(Of(WM_MENUCHAR).size(), 1u);  // not matched: on to the host's procedure
  const UINT init = RegisterWindowMessage("InitMenuMsg");
  EXPECT_EQ(SendMessage(h, init, 3, 1234), 1);
  EXPECT_TRUE(m.m_bInMenuLoop);
  EXPECT_EQ(m.m_hMenu.value(), 1234u);
  EXPECT_EQ(SendMessage(h, init, 2, 0), 1);
  EXPECT_FALSE(m.m_bInMenuLoop);
  EXPECT_EQ(SendMessage(h, init, 7, 0), 1);  // unknown codes: answered, nothing more
  EXPECT_EQ(SendMessage(h, init, MAKEWPARAM(5, 'o'), static_cast<LPARAM>(file.v)), 0x20000);
  // A selection in the window menu clears the selected menu.
  m.m_hMenu = bar;
  SendMessage(h, WM_MENUSELECT, MAKEWPARAM(0, MF_SYSMENU), static_cast<LPARAM>(file.v));
  EXPECT_FALSE(m.m_hSelMenu);
  SendMessage(h, WM_MENUSELECT, MAKEWPARAM(0, MF_POPUP), static_cast<LPARAM>(bar.v));
  EXPECT_EQ(m.m_hSelMenu, bar);
  EXPECT_EQ(m.m_hSubMenu, file);
}

TEST_F(UserTest, SystemColourChangeRecomputesTheScheme) {
  HMENU bar = CreateMenu(), file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, 101, "打开");
  AppendMenu(bar, MF_POPUP, file.v, "文件");
  HWND h = Top(100, 100, 300, 200, WS_POPUP | WS_VISIBLE | WS_BORDER);
  SetMenu(h, bar);
  ctxHookMenu m;
  m.Init(h);
  m.RestoreMenus();
  const COLORREF old = GetSysColor(COLOR_HIGHLIGHT);
  test::SetSysColor(COLOR_HIGHLIGHT, RGB(255, 0, 0));
  // Blend(red, white, 70): 255, 255 * 185 / 255, 255 * 185 / 255.
  EXPECT_EQ(static_cast<COLORREF>(m.m_lSelBackColour), RGB(255, 185, 185));
  EXPECT_EQ(m.m_colItems.size(), 1u);  // the bar converted again
  test::SetSysColor(COLOR_HIGHLIGHT, old);
  EXPECT_EQ(static_cast<COLORREF>(m.m_lSelBackColour), RGB(198, 214, 239));
}

TEST_F(UserTest, TwoControlsOnOneWindowLastConverterTakesPopups) {
  HMENU bar = CreateMenu(), file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, 101, "打开(&O)");
  AppendMenu(bar, MF_POPUP, file.v, "文件(&F)");
  HWND h = Top(100, 100, 300, 200, WS_POPUP | WS_VISIBLE | WS_BORDER);
  SetMenu(h, bar);
  ctxHookMenu a, b;
  a.Init(h);
  b.Init(h);
  EXPECT_EQ(ctxHookMenu::g_oHookMenu, &b);
  a.ConvertMenu(file, false);
  EXPECT_EQ(ctxHookMenu::g_oHookMenu, &a);
}

}  // namespace

namespace {

bool HaveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

TEST(HookMenuDisplay, BarAndPopupsUnderXvfb) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
  std::string cmd = std::string("xvfb-run -a -s '-screen 0 1024x768x24' env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 ") +
                    LUMORA_HOOKMENU_XVFB_CHECK + " /tmp/lumora_hookmenu_xvfb_" + std::to_string(getpid()) + ".png";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

}  // namespace
