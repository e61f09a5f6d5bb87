// The main window with the desktop and the keyboard: its smallest size, its
// maximise, restore and minimise through openbox's own frame under Xvfb;
// WindowState; Alt, F10, mnemonics and arrows into its owner-drawn menu bar;
// and popup items wide enough for their whole caption.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "platform/user/backend_iface.h"
#include "platform/user/input.h"
#include "platform/user/menu.h"
#include "tests/app/frmmain_fixture.h"
#include "tests/support/backend/our_screen.h"
#include "tests/support/base/outside_tools.h"

using namespace plat;
using namespace plat::rt;

namespace mwtest {
namespace {

struct Placed {
  int x = -1, y = -1, w = 0, h = 0;
  std::string state, map;
};

TEST_F(MainWindowTest, DesktopSizesMaximisesRestoresAndMinimisesUnderOpenbox) {
  for (const char* tool : {"xvfb-run", "xdotool", "import", "openbox", "xprop", "xwininfo"})
    if (!testsupport::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  const std::string out = TempFile("");
  const std::string log = TempFile("desktop.log");
  std::ostringstream cmd;
  cmd << "xvfb-run -a -s '-screen 0 1024x768x24' sh " << LUMORA_DESKTOP_SCRIPT << " " << LUMORA_EXE << " " << out
      << " > " << log << " 2>&1";
  ASSERT_EQ(std::system(cmd.str().c_str()), 0) << cmd.str();
  // Keep the screenshots beside the test's other output.
  for (const char* shot : {"desktop_start.png", "desktop_dragged.png", "desktop_max.png", "desktop_restored.png",
                           "desktop_activated.png"})
    std::system(("cp " + out + shot + " " + APP_OUT "/" + shot + " 2>/dev/null").c_str());
  std::ifstream in(log);
  std::string line;
  std::map<std::string, Placed> at;
  int minW = 0, minH = 0;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    std::string step;
    l >> step;
    if (step == "min") {
      l >> minW >> minH;
      continue;
    }
    Placed p;
    if (l >> p.x >> p.y >> p.w >> p.h >> p.state >> p.map) at[step] = p;
  }
  ASSERT_TRUE(at.count("start")) << "no window found; log in " << log;
  // The main window's own rule (its WM_GETMINMAXINFO answer) reaches the desktop.
  EXPECT_EQ(minW, 450);
  EXPECT_EQ(minH, 300);
  // The corner dragged 560 left and 480 up from 783 x 544 stops at 450 x 300.
  const Placed& d = at["dragged"];
  EXPECT_EQ(d.w, 450);
  EXPECT_EQ(d.h, 300);
  EXPECT_EQ(d.x, at["start"].x);
  EXPECT_EQ(d.y, at["start"].y);
  auto maximised = [](const Placed& p) {
    return p.state.find("MAXIMIZED_VERT") != std::string::npos && p.state.find("MAXIMIZED_HORZ") != std::string::npos;
  };
  // Maximise and restore, by the button and by the title bar, twice: the
  // desktop's state round-trips and restore gives back the dragged window.
  for (const char* step : {"maxbutton", "maxcaption", "maxagain"}) {
    const Placed& p = at[step];
    EXPECT_TRUE(maximised(p)) << step << ": " << p.state;
    EXPECT_EQ(p.x, 0) << step;
    EXPECT_EQ(p.w, 1024) << step;
    EXPECT_LE(p.y + p.h, 768) << step;
    EXPECT_GE(p.h, 700) << step;
  }
  for (const char* step : {"restorebutton", "restorecaption", "restoreagain", "activated"}) {
    const Placed& p = at[step];
    EXPECT_EQ(p.state, "-") << step;
    EXPECT_EQ(p.x, d.x) << step;
    EXPECT_EQ(p.y, d.y) << step;
    EXPECT_EQ(p.w, d.w) << step;
    EXPECT_EQ(p.h, d.h) << step;
    EXPECT_EQ(p.map, "IsViewable") << step;
  }
  // The minimise button iconifies it; activation from the desktop brings it back.
  EXPECT_NE(at["minimised"].state.find("HIDDEN"), std::string::npos) << at["minimised"].state;
  EXPECT_EQ(at["minimised"].map, "IsUnMapped");
}

TEST_F(MainWindowTest, WindowStateMinimisesMaximisesAndFollowsTheDesktop) {
  const HWND h = f->hWnd();
  RECT normal;
  GetWindowRect(h, &normal);
  user::TopLevelInfo info;
  ASSERT_TRUE(user::GetTopLevelInfo(h, &info));
  EXPECT_EQ(info.minTrack.x, 450);
  EXPECT_EQ(info.minTrack.y, 300);
  f->WindowState(2);
  test::Pump();
  EXPECT_TRUE(IsZoomed(h));
  EXPECT_EQ(f->WindowState(), 2);
  EXPECT_EQ(f->Width(), 1024 * 15.0f);
  f->WindowState(1);
  test::Pump();
  EXPECT_TRUE(IsIconic(h));
  EXPECT_EQ(f->WindowState(), 1);
  EXPECT_NE(GetActiveWindow(), h);
  f->WindowState(0);
  test::Pump();
  EXPECT_EQ(f->WindowState(), 0);
  RECT r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r.right - r.left, normal.right - normal.left);
  EXPECT_EQ(r.bottom - r.top, normal.bottom - normal.top);
  EXPECT_EQ(GetActiveWindow(), h);
  // The desktop minimises it and restores it.
  user::DisplayPlaced(h, r, 1);
  test::Pump();
  EXPECT_EQ(f->WindowState(), 1);
  user::DisplayPlaced(h, r, 0);
  test::Pump();
  EXPECT_EQ(f->WindowState(), 0);
  EXPECT_EQ(GetActiveWindow(), h);
  // Out of range: error 380.
  int err = 0;
  try {
    f->WindowState(3);
  } catch (const RuntimeError& e) {
    err = e.Number;
  }
  EXPECT_EQ(err, 380);
}

int HighlightedTop(HWND h);

// Steps run one per timer tick while the menu loop of `host` pumps: the
// first waits until a bar item is highlighted (the loop has begun); a loop
// that never begins drops them after a few seconds.
std::vector<std::function<void()>> g_steps;
size_t g_step = 0;
HWND g_host;
int g_waited = 0;
void Tick(HWND, UINT, uintptr_t id, DWORD) {
  if (g_step == 0 && g_step < g_steps.size() && HighlightedTop(g_host) < 0 && ++g_waited < 500) return;
  if (g_step >= g_steps.size() || g_waited >= 500) {
    KillTimer(HWND(), id);
    g_steps.clear();
    return;
  }
  auto fn = g_steps[g_step++];
  if (g_step >= g_steps.size()) KillTimer(HWND(), id);
  fn();
}
void Script(HWND host, std::vector<std::function<void()>> steps) {
  g_steps = std::move(steps);
  g_step = 0;
  g_host = host;
  g_waited = 0;
  SetTimer(HWND(), 0, 10, Tick);
}
// The remaining steps are dropped.
void StopScript() { g_step = g_steps.size(); }

// The top menu whose drop-down is open, or -1.
int OpenTop(HWND h) {
  HMENU bar = GetMenu(h);
  for (int i = 0; i < GetMenuItemCount(bar); ++i) {
    RECT r;
    HMENU sub = GetSubMenu(bar, i);
    if (sub && GetMenuItemRect(HWND(), sub, 0, &r)) return i;
  }
  return -1;
}
int HighlightedTop(HWND h) {
  HMENU bar = GetMenu(h);
  for (int i = 0; i < GetMenuItemCount(bar); ++i)
    if (GetMenuState(bar, static_cast<UINT>(i), MF_BYPOSITION) & MF_HILITE) return i;
  return -1;
}
bool Grayed(HWND h, int i) { return (GetMenuState(GetMenu(h), static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED) != 0; }

TEST_F(MainWindowTest, AltF10MnemonicsAndArrowsReachTheTopMenus) {
  const HWND h = f->hWnd();
  // Bar: 文件 编辑 选区 图像 色彩 滤镜 字符画 调色板 帮助; without a document
  // 编辑 … 滤镜 are disabled, so Right from 文件 goes to 字符画.
  ASSERT_EQ(GetMenuItemCount(GetMenu(h)), 9);
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(Grayed(h, i)) << i;
  struct Case {
    const char* what;
    std::vector<int> keys;  // negative: held Alt around the key
    int open;               // drop-down open after the keys
    int highlighted;        // bar item highlighted after the keys
    int afterRight;         // highlighted after one Right
  };
  const Case cases[] = {
      {"Alt+F opens 文件, not 滤镜", {-'F'}, 0, 0, 6},
      {"Alt+H opens 帮助", {-'H'}, 8, 8, 0},
      {"Alt alone selects 文件", {VK_MENU}, -1, 0, 6},
      {"F10 selects 文件", {VK_F10}, -1, 0, 6},
  };
  for (const Case& c : cases) {
    int open = -2, hi = -2, afterRight = -2;
    Script(h, {[&] {
              open = OpenTop(h);
              hi = HighlightedTop(h);
              test::KeyPress(VK_RIGHT);
            },
            [&] {
              afterRight = HighlightedTop(h);
              EndMenu();
            }});
    for (int k : c.keys) {
      if (k < 0) {
        test::KeyDown(VK_MENU);
        test::KeyPress(-k);
        test::KeyUp(VK_MENU);
      } else {
        test::KeyPress(k);
      }
    }
    test::Pump();
    EXPECT_EQ(open, c.open) << c.what;
    EXPECT_EQ(hi, c.highlighted) << c.what;
    EXPECT_EQ(afterRight, c.afterRight) << c.what;
  }

  // With a document Right walks from 文件 to 滤镜 (opening a submenu first
  // where the highlighted item has one), a drop-down open all the way.
  const std::string file = TempFile("menus.bmp");
  {
    cDIB d;
    ASSERT_TRUE(d.Create(40, 30, 24, 0x336699));
    ASSERT_TRUE(d.SaveBMP(file));
  }
  ASSERT_TRUE(f->OpenFile(file));
  test::Pump();
  EXPECT_FALSE(Grayed(h, 5));
  std::vector<int> walk;
  std::vector<std::function<void()>> steps;
  for (int i = 0; i < 16; ++i)
    steps.push_back([&] {
      walk.push_back(OpenTop(h));
      const bool ended = walk.back() == 5 || walk.size() == 16;
      if (ended) {
        StopScript();
        EndMenu();
      }
      else test::KeyPress(VK_RIGHT);
    });
  Script(h, steps);
  test::KeyDown(VK_MENU);
  test::KeyPress('F');
  test::KeyUp(VK_MENU);
  test::Pump();
  ASSERT_FALSE(walk.empty());
  EXPECT_EQ(walk.front(), 0);
  std::string seen;
  for (int i : walk) seen += std::to_string(i) + " ";
  EXPECT_EQ(walk.back(), 5) << "the arrows never reached 滤镜: " << seen;
  EXPECT_TRUE(std::is_sorted(walk.begin(), walk.end())) << seen;
}

// The owner-drawn painter puts the label in (L + H + 10, R - H): drawn into
// a much wider item, the caption's ink must still end left of R - H of the
// item the popup gave it.
TEST_F(MainWindowTest, PopupItemsHoldTheirWholeCaption) {
  const HWND h = f->hWnd();
  const std::string file = TempFile("menus.bmp");
  {
    cDIB d;
    ASSERT_TRUE(d.Create(40, 30, 24, 0x336699));
    ASSERT_TRUE(d.SaveBMP(file));
  }
  ASSERT_TRUE(f->OpenFile(file));
  test::Pump();
  struct Clip {
    std::string caption;
    int inkEnd, limit;
  };
  std::vector<Clip> clipped;
  int checked = 0;
  auto checkOpen = [&](int top, const char* shot) {
    HMENU sub = GetSubMenu(GetMenu(h), top);
    RECT pr{};
    for (int i = 0; i < GetMenuItemCount(sub); ++i) {
      MENUITEMINFO mii;
      mii.fMask = MIIM_DATA | MIIM_ID | MIIM_FTYPE | MIIM_SUBMENU | MIIM_STRING;
      char text[256] = {};
      mii.dwTypeData = text;
      mii.cch = sizeof text;
      RECT r;
      if (!GetMenuItemInfo(sub, static_cast<UINT>(i), TRUE, &mii) || !GetMenuItemRect(HWND(), sub, static_cast<UINT>(i), &r))
        continue;
      if (i == 0) pr = r;
      pr.right = std::max(pr.right, r.right);
      pr.bottom = std::max(pr.bottom, r.bottom);
      const int W = r.right - r.left, H = r.bottom - r.top, W2 = W + 200;
      if ((mii.fType & MFT_SEPARATOR) || mii.hSubMenu || H < 8) continue;
      HDC scr = GetDC(HWND());
      HDC dc = CreateCompatibleDC(scr);
      HBITMAP bm = CreateCompatibleBitmap(scr, W2, H);
      ReleaseDC(HWND(), scr);
      HGDIOBJ old = SelectObject(dc, bm);
      RECT all{0, 0, W2, H};
      FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
      DRAWITEMSTRUCT dis;
      dis.CtlType = ODT_MENU;
      dis.itemID = mii.wID;
      dis.itemAction = ODA_DRAWENTIRE;
      dis.hwndItem = HWND(sub.v);
      dis.hDC = dc;
      dis.rcItem = all;
      dis.itemData = mii.dwItemData;
      SendMessage(h, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
      // Items with a shortcut draw it at the wide item's right end: look
      // only left of it.
      const bool tab = std::string(text).find('\t') != std::string::npos;
      const int scanEnd = tab ? W + 40 : W2 - H - 1;
      const COLORREF back = GetPixel(dc, W2 - H - 2, 1);
      int inkEnd = 0;
      for (int x = H + 10; x < scanEnd; ++x)
        for (int y = 1; y < H - 1; ++y)
          if (GetPixel(dc, x, y) != back) inkEnd = x + 1;
      ++checked;
      if (inkEnd > W - H) clipped.push_back({text, inkEnd, W - H});
      SelectObject(dc, old);
      DeleteObject(bm);
      DeleteDC(dc);
    }
    // A picture of the open popup.
    backend::Screenshot s = testsupport::OurScreen(pr.right + 10, pr.bottom + 10);
    backend::Screenshot crop;
    crop.width = pr.right - pr.left + 14;
    crop.height = pr.bottom - pr.top + 14;
    for (int y = pr.top - 4; y < pr.bottom + 10; ++y)
      for (int x = pr.left - 4; x < pr.right + 10; ++x) crop.pixels.push_back(s.pixels[static_cast<size_t>(y * s.width + x)]);
    backend::SaveScreenshot(crop, std::string(APP_OUT) + "/" + shot);
  };
  for (auto [top, key, shot] : {std::tuple{0, 'F', "menu_file.png"}, std::tuple{3, 'P', "menu_image.png"},
                                std::tuple{8, 'H', "menu_help.png"}}) {
    Script(h, {[&, top = top, shot = shot] {
      checkOpen(top, shot);
      EndMenu();
    }});
    test::KeyDown(VK_MENU);
    test::KeyPress(key);
    test::KeyUp(VK_MENU);
    test::Pump();
  }
  EXPECT_GT(checked, 10);
  for (const Clip& c : clipped) ADD_FAILURE() << c.caption << ": ink to " << c.inkEnd << ", room to " << c.limit;
}

}  // namespace
}  // namespace mwtest
