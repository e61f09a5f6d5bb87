// Real-display check of menus: under Xvfb (xcb platform) a window with a menu
// bar opens 编辑 and its submenu 变换; the screen grabbed from the X server
// is compared pixel by pixel with our own composition of the same windows.
// Exit code 0 when they match; the screenshot path is printed.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/user/user.h"
#include "tests/support/backend/our_screen.h"
#include "tests/support/backend/solid_window.h"

using namespace plat;

namespace {

int g_result = 2;
std::string g_path;
std::vector<RECT> g_areas, g_shadows;

bool In(const std::vector<RECT>& v, int x, int y) {
  for (const RECT& r : v)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

// Our windows, less the translucent shadows the bare X server cannot blend
// (they are compared where a popup covers them).
bool InAreas(int x, int y) {
  if (!In(g_areas, x, y)) return false;
  size_t popups = g_areas.size() - 1;
  return !In(g_shadows, x, y) || In(std::vector<RECT>(g_areas.begin(), g_areas.begin() + static_cast<ptrdiff_t>(popups)), x, y);
}

void Check(HWND, UINT, uintptr_t id, DWORD) {
  KillTimer(HWND(), id);
  // Two popups are open; wait until the server shows what we composed.
  g_areas.clear();
  for (HWND p = FindWindowEx(HWND(), HWND(), "#32768", nullptr); p; p = FindWindowEx(HWND(), p, "#32768", nullptr)) {
    RECT r;
    GetWindowRect(p, &r);
    g_areas.push_back(r);
  }
  g_shadows.clear();
  for (HWND p = FindWindowEx(HWND(), HWND(), "SysShadow", nullptr); p; p = FindWindowEx(HWND(), p, "SysShadow", nullptr)) {
    RECT r;
    GetWindowRect(p, &r);
    g_shadows.push_back(r);
  }
  HWND main = FindWindowEx(HWND(), HWND(), "MenuProbe", nullptr);
  RECT mr;
  GetWindowRect(main, &mr);
  g_areas.push_back(mr);
  backend::Screenshot shot, ours;
  long bad = 0, total = 0;
  uint32_t start = timeGetTime();
  for (;;) {
    test::Pump();
    Sleep(20);
    if (timeGetTime() - start < 300) continue;
    if (!backend::GrabScreen(&shot)) break;
    ours = testsupport::OurScreen(shot.width, shot.height);
    bad = total = 0;
    for (int y = 0; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x)
        if (InAreas(x, y)) {
          ++total;
          if (shot.At(x, y) != ours.At(x, y)) ++bad;
        }
    if (bad == 0 || timeGetTime() - start > 30000) break;
  }
  std::printf("popups: %zu, shadows: %zu, compared %ld pixels, %ld differ\n", g_areas.size() - 1, g_shadows.size(), total, bad);
  if (backend::SaveScreenshot(shot, g_path)) std::printf("screenshot: %s\n", g_path.c_str());
  backend::SaveScreenshot(ours, g_path + ".ours.png");
  g_result = (g_areas.size() == 3 && total > 0 && bad == 0) ? 0 : 1;
  for (int i = 0; i < 3; ++i) test::KeyPress(VK_ESCAPE);
}

}  // namespace

int main(int argc, char** argv) {
  if (!backend::Start()) {
    std::fprintf(stderr, "Qt did not start\n");
    return 2;
  }
  std::printf("platform: %s\n", backend::PlatformName().c_str());
  g_path = argc > 1 ? argv[1] : "/tmp/lumora_menu_xvfb.png";
  WNDCLASSEX wc;
  wc.lpfnWndProc = testsupport::SolidWindowProc<230, 240, 250>;
  wc.lpszClassName = "MenuProbe";
  RegisterClassEx(&wc);

  HMENU bar = CreateMenu(), file = CreatePopupMenu(), edit = CreatePopupMenu(), trans = CreatePopupMenu();
  AppendMenu(file, MF_STRING, 101, "打开(&O)...\tCtrl+O");
  AppendMenu(file, MF_STRING, 102, "退出(&X)");
  AppendMenu(trans, MF_STRING | MF_CHECKED, 301, "旋转(&R)");
  AppendMenu(trans, MF_STRING | MF_GRAYED, 302, "翻转(&F)");
  AppendMenu(edit, MF_STRING, 201, "撤消(&U)\tCtrl+Z");
  AppendMenu(edit, MF_SEPARATOR, 0, nullptr);
  AppendMenu(edit, MF_POPUP, trans.v, "变换(&T)");
  AppendMenu(edit, MF_STRING, 202, "全选(&A)\tCtrl+A");
  AppendMenu(bar, MF_POPUP, file.v, "文件(&F)");
  AppendMenu(bar, MF_POPUP, edit.v, "编辑(&E)");
  HWND h = CreateWindowEx(0, "MenuProbe", "菜单", WS_POPUP | WS_VISIBLE | WS_BORDER, 60, 60, 420, 260,
                          HWND(), bar, HINSTANCE(), nullptr);
  // Alt, then 编辑 (Right, Down), 变换 (Down, Down), its submenu (Right).
  // On a busy display the window may still be taking its activation when
  // Alt opens the bar, and the loop ends at once: its timers go and the keys
  // are tried again (a few times).
  static uintptr_t keys = 0, check = 0;
  for (int attempt = 1; attempt <= 5 && g_result == 2; ++attempt) {
    if (attempt > 1) std::printf("the menu loop ended before the check; again (attempt %d)\n", attempt);
    SetForegroundWindow(h);
    SetFocus(h);
    test::Pump();
    check = 0;
    keys = SetTimer(HWND(), 0, 200, [](HWND, UINT, uintptr_t id, DWORD) {
      KillTimer(HWND(), id);
      keys = 0;
      for (int k : {VK_RIGHT, VK_DOWN, VK_DOWN, VK_RIGHT}) test::KeyPress(k);
      check = SetTimer(HWND(), 0, 100, Check);
    });
    test::KeyPress(VK_MENU);
    if (keys) KillTimer(HWND(), keys);
    if (check && g_result == 2) KillTimer(HWND(), check);
  }
  DestroyWindow(h);
  std::fflush(stdout);
  return g_result;
}
