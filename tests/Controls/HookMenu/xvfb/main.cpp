// Real-display check of the owner-drawn menus: under Xvfb (xcb platform) a
// window whose menus a ctxHookMenu converts opens 编辑 and its submenu, next
// to a form with the owner-drawn list as the menu pictures page fills it;
// the screen grabbed from the X server (menu bar, popups with their flat
// frames and shadows, the list) is saved and compared with our own
// composition.
// Exit code 0 when they match; the screenshot path is printed.
#include <cstdio>
#include <cstring>
#include <string>

#include "Controls/HookMenu/ctxCoolList.h"
#include "Controls/HookMenu/ctxHookMenu.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/runtime/form.h"
#include "platform/user/user.h"
#include "tests/support/backend/our_screen.h"
#include "tests/support/backend/solid_window.h"

using namespace plat;

namespace {

// The list with the pictures page's design settings, on a form of its own.
class ListForm : public rt::Form {
 public:
  ctxCoolList lstMenu;
  ListForm() : Form("frmList", "BorderStyle = 0  ScaleMode = 3  StartUpPosition = 0") {
    Layout(rt::px(260, 200),
           {rt::Row("lstMenu", lstMenu, rt::px(0, 0, 260, 200),
                    R"(Font = Font(Name = "MS Sans Serif", Size = Currency(8.25))  FontSelected = &H40C0
                       BackSelected = &HFF8080  BoxBorder = &H800000  Focus = False  ItemHeight = 20
                       ItemHeightAuto = False  ItemOffset = 2  SelectModeStyle = 4  DrawStyle = 2)")});
  }
};
HWND g_listForm;

int g_result = 2;
std::string g_path;

void Check(HWND, UINT, uintptr_t id, DWORD) {
  KillTimer(HWND(), id);
  std::vector<RECT> areas;
  for (HWND p = FindWindowEx(HWND(), HWND(), "#32768", nullptr); p; p = FindWindowEx(HWND(), p, "#32768", nullptr)) {
    RECT r;
    GetWindowRect(p, &r);
    areas.push_back(r);
  }
  const size_t popups = areas.size();
  RECT mr;
  GetWindowRect(FindWindowEx(HWND(), HWND(), "MenuHost", nullptr), &mr);
  areas.push_back(mr);
  GetWindowRect(g_listForm, &mr);
  areas.push_back(mr);
  auto in = [&](int x, int y) {
    for (const RECT& r : areas)
      if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
  };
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
        if (in(x, y)) {
          ++total;
          if (shot.At(x, y) != ours.At(x, y)) ++bad;
        }
    if (bad == 0 || timeGetTime() - start > 30000) break;
  }
  std::printf("popups: %zu, compared %ld pixels, %ld differ\n", popups, total, bad);
  if (backend::SaveScreenshot(shot, g_path)) std::printf("screenshot: %s\n", g_path.c_str());
  g_result = (popups == 2 && total > 0 && bad == 0) ? 0 : 1;
  for (int i = 0; i < 3; ++i) test::KeyPress(VK_ESCAPE);
}

}  // namespace

int main(int argc, char** argv) {
  if (!backend::Start()) {
    std::fprintf(stderr, "Qt did not start\n");
    return 2;
  }
  g_path = argc > 1 ? argv[1] : "/tmp/lumora_hookmenu_xvfb.png";
  WNDCLASSEX wc;
  wc.lpfnWndProc = testsupport::SolidWindowProc<120, 160, 200>;
  wc.lpszClassName = "MenuHost";
  RegisterClassEx(&wc);

  // The owner-drawn list as the menu pictures page fills it.
  ListForm lf;
  lf.Load();
  lf.Move(560 * 15, 60 * 15);
  ctxCoolList& list = lf.lstMenu;
  std::string tabs = "30, 150";
  list.SetTabs(tabs);
  for (const char* t : {"\t文件(&F)\tmnuFile", "+\t打开(&O)...\tmnuOpen", "\t-\tmnuSep1", "\t退出(&X)\tmnuExit",
                        "\t编辑(&E)\tmnuEdit", "+\t撤消(&U)\tmnuUndo", "\t变换(&T)\tmnuTrans",
                        "\t旋转(&R)\tmnuRotate:0", "\t翻转(&F)\tmnuRotate:1", "\t镜像(&M)\tmnuRotate:2",
                        "\t视图(&V)\tmnuView", "\t放大(&I)\tmnuZoomIn", "\t缩小(&O)\tmnuZoomOut"}) {
    int16_t d = 0;
    cMemDC::Picture none;
    list.AddItem(t, 0, 0, d, none);
  }
  list.ListIndex(1);
  lf.Show();
  g_listForm = lf.hWnd();

  HMENU bar = CreateMenu(), file = CreatePopupMenu(), edit = CreatePopupMenu(), trans = CreatePopupMenu(),
        view = CreatePopupMenu();
  AppendMenu(file, MF_STRING, 101, "打开(&O)...\tCtrl+O");
  AppendMenu(file, MF_STRING, 102, "退出(&X)");
  AppendMenu(trans, MF_STRING | MF_CHECKED, 301, "旋转(&R)");
  AppendMenu(trans, MF_STRING | MF_GRAYED, 302, "翻转(&F)");
  AppendMenu(trans, MF_STRING, 303, "镜像(&M)");
  AppendMenu(edit, MF_STRING, 201, "撤消(&U)\tCtrl+Z");
  AppendMenu(edit, MF_STRING | MF_GRAYED, 203, "重做(&R)\tCtrl+Y");
  AppendMenu(edit, MF_SEPARATOR, 0, nullptr);
  AppendMenu(edit, MF_POPUP, trans.v, "变换(&T)");
  AppendMenu(edit, MF_STRING | MF_CHECKED, 202, "显示网格(&G)");
  AppendMenu(edit, MF_STRING, 204, "全选(&A)\tCtrl+A");
  AppendMenu(view, MF_STRING, 401, "放大(&I)");
  AppendMenu(bar, MF_POPUP, file.v, "文件(&F)");
  AppendMenu(bar, MF_POPUP, edit.v, "编辑(&E)");
  AppendMenu(bar, MF_POPUP, view.v, "视图(&V)");
  HWND h = CreateWindowEx(0, "MenuHost", "菜单", WS_POPUP | WS_VISIBLE | WS_BORDER, 60, 60, 460, 300, HWND(), bar,
                          HINSTANCE(), nullptr);
  ctxHookMenu hook;
  hook.Init(h);

  SetActiveWindow(h);
  SetForegroundWindow(h);
  SetFocus(h);
  test::Pump();
  // Alt, then 编辑 (Right, Down), down to 变换 (Down x2), its submenu (Right).
  SetTimer(HWND(), 0, 200, [](HWND, UINT, uintptr_t id, DWORD) {
    KillTimer(HWND(), id);
    for (int k : {VK_RIGHT, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT}) test::KeyPress(k);
    SetTimer(HWND(), 0, 100, Check);
  });
  test::KeyPress(VK_MENU);
  lf.Unload();
  DestroyWindow(h);
  std::fflush(stdout);
  return g_result;
}
