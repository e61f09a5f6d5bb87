// Menus: items and their info, the bar and popups, the menu loop's message
// order (mouse, Alt, mnemonics, Esc), owner draw, item rectangles, a hook
// that takes the popup window over, and a screenshot of the real display.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <unistd.h>

#include "platform/user/input.h"
#include "tests/platform/user/user_fixture.h"
#include "tests/support/user/timed_steps.h"

namespace usertest {
namespace {

const std::vector<UINT> kMenuMsgs = {WM_ENTERMENULOOP, WM_INITMENU,  WM_INITMENUPOPUP, WM_MENUSELECT,
                                     WM_MENUCHAR,      WM_EXITMENULOOP, WM_COMMAND,     WM_MEASUREITEM};

// Steps run one per timer tick while a modal loop (a menu, a dialog) pumps.
void Script(std::vector<std::function<void()>> steps) { testsupport::RunTimedSteps(std::move(steps), 10); }

HWND Popup(HWND after = HWND()) { return FindWindowEx(HWND(), after, "#32768", nullptr); }

// 文件(&F) { 打开(&O)\tCtrl+O (101), -, 退出(&X) (102) }, 编辑(&E) { 撤消 (201),
// 变换(&T) { 旋转(&R) (301), 翻转 (302) } }
struct Bar {
  HMENU bar, file, edit, trans;
  Bar() {
    bar = CreateMenu();
    file = CreatePopupMenu();
    edit = CreatePopupMenu();
    trans = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 101, "打开(&O)\tCtrl+O");
    AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    AppendMenu(file, MF_STRING, 102, "退出(&X)");
    AppendMenu(trans, MF_STRING, 301, "旋转(&R)");
    AppendMenu(trans, MF_STRING, 302, "翻转");
    AppendMenu(edit, MF_STRING, 201, "撤消\tCtrl+Z");
    AppendMenu(edit, MF_POPUP, trans.v, "变换(&T)");
    AppendMenu(bar, MF_POPUP, file.v, "文件(&F)");
    AppendMenu(bar, MF_POPUP, edit.v, "编辑(&E)");
  }
};

TEST_F(UserTest, MenuItemsAndInfo) {
  Bar b;
  EXPECT_EQ(GetMenuItemCount(b.bar), 2);
  EXPECT_EQ(GetSubMenu(b.bar, 1), b.edit);
  EXPECT_EQ(GetMenuItemID(b.file, 2), 102u);
  EXPECT_EQ(GetMenuItemID(b.bar, 0), 0xFFFFFFFFu);  // a popup item
  // By command the search goes into submenus.
  EXPECT_EQ(EnableMenuItem(b.bar, 301, MF_GRAYED), 0);
  EXPECT_EQ(EnableMenuItem(b.bar, 301, MF_ENABLED), static_cast<int>(MF_GRAYED));
  EXPECT_EQ(CheckMenuItem(b.trans, 302, MF_CHECKED), 0u);
  EXPECT_EQ(GetMenuState(b.trans, 1, MF_BYPOSITION), MF_CHECKED);
  EXPECT_EQ(GetMenuState(b.bar, 1, MF_BYPOSITION), (2u << 8) | MF_POPUP);
  EXPECT_EQ(GetMenuState(b.file, 1, MF_BYPOSITION), MF_SEPARATOR);
  EXPECT_EQ(GetMenuState(b.file, 999, MF_BYCOMMAND), 0xFFFFFFFFu);
  EXPECT_EQ(EnableMenuItem(b.file, 999, MF_GRAYED), -1);

  // Every mask the owner-draw conversion uses, in and out.
  char buf[1024];
  MENUITEMINFO mi;
  mi.fMask = MIIM_ID | MIIM_STRING | MIIM_DATA | MIIM_FTYPE;
  mi.dwTypeData = buf;
  mi.cch = sizeof buf;
  ASSERT_TRUE(GetMenuItemInfo(b.file, 0, TRUE, &mi));
  EXPECT_EQ(std::string(buf), "打开(&O)\tCtrl+O");
  EXPECT_EQ(mi.cch, std::string("打开(&O)\tCtrl+O").size());
  EXPECT_EQ(mi.wID, 101u);
  EXPECT_EQ(mi.fType, MFT_STRING);
  MENUITEMINFO set;
  set.fMask = MIIM_FTYPE | MIIM_BITMAP | MIIM_DATA;
  set.fType = MFT_OWNERDRAW;
  set.dwItemData = 7;
  ASSERT_TRUE(SetMenuItemInfo(b.file, 0, TRUE, &set));
  MENUITEMINFO st;
  st.cbSize = 44;
  st.fMask = MIIM_STATE | MIIM_TYPE | MIIM_DATA | MIIM_SUBMENU;
  st.dwTypeData = buf;
  st.cch = sizeof buf;
  ASSERT_TRUE(GetMenuItemInfo(b.bar, 101, FALSE, &st));
  EXPECT_EQ(st.fType, MFT_OWNERDRAW);
  EXPECT_EQ(st.dwItemData, 7u);
  EXPECT_EQ(st.fState, 0u);
  EXPECT_FALSE(st.hSubMenu);
  // The owner-drawn item keeps its text; a short buffer gets whole characters.
  mi.fMask = MIIM_STRING;
  mi.cch = 5;
  ASSERT_TRUE(GetMenuItemInfo(b.file, 0, TRUE, &mi));
  EXPECT_EQ(std::string(buf), "打");
  mi.dwTypeData = nullptr;
  ASSERT_TRUE(GetMenuItemInfo(b.file, 0, TRUE, &mi));
  EXPECT_EQ(mi.cch, std::string("打开(&O)\tCtrl+O").size());
  set.fMask = MIIM_STATE;
  set.fState = MFS_GRAYED | MFS_CHECKED;
  ASSERT_TRUE(SetMenuItemInfo(b.file, 102, FALSE, &set));
  EXPECT_EQ(GetMenuState(b.file, 102, MF_BYCOMMAND), MF_GRAYED | MF_DISABLED | MF_CHECKED);

  MENUITEMINFO ins;
  ins.fMask = MIIM_ID | MIIM_STRING;
  ins.wID = 150;
  ins.dwTypeData = const_cast<char*>("保存(&S)");
  ASSERT_TRUE(InsertMenuItem(b.file, 1, TRUE, &ins));
  EXPECT_EQ(GetMenuItemID(b.file, 1), 150u);

  // Failures.
  ins.cbSize = 40;
  EXPECT_FALSE(InsertMenuItem(b.file, 0, TRUE, &ins));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_FALSE(GetMenuItemInfo(b.file, 9, TRUE, &mi));
  EXPECT_EQ(GetMenuItemCount(HMENU(12345u)), -1);
  EXPECT_FALSE(AppendMenu(b.file, MF_POPUP, b.file.v, "self"));

  // RemoveMenu keeps the submenu, DeleteMenu destroys it; DestroyMenu goes deep.
  ASSERT_TRUE(RemoveMenu(b.edit, 1, MF_BYPOSITION));
  EXPECT_TRUE(IsMenu(b.trans));
  ASSERT_TRUE(AppendMenu(b.edit, MF_POPUP, b.trans.v, "变换(&T)"));
  ASSERT_TRUE(DeleteMenu(b.edit, 1, MF_BYPOSITION));
  EXPECT_FALSE(IsMenu(b.trans));
  ASSERT_TRUE(DestroyMenu(b.bar));
  EXPECT_FALSE(IsMenu(b.file));
  EXPECT_FALSE(IsMenu(b.edit));
}

TEST_F(UserTest, MenuBarLayoutHitTestAndRects) {
  Bar b;
  HWND h = Top(100, 100, 300, 200);
  ASSERT_TRUE(SetMenu(h, b.bar));
  EXPECT_EQ(GetMenu(h), b.bar);
  RECT c;
  GetClientRect(h, &c);
  EXPECT_EQ(c.bottom, 200 - GetSystemMetrics(SM_CYMENU));  // the bar takes 19 rows
  POINT o{0, 0};
  ClientToScreen(h, &o);
  EXPECT_EQ(o.y, 119);
  RECT r0, r1;
  ASSERT_TRUE(GetMenuItemRect(h, b.bar, 0, &r0));
  ASSERT_TRUE(GetMenuItemRect(h, b.bar, 1, &r1));
  EXPECT_EQ(r0.left, 100);
  EXPECT_EQ(r0.top, 100);
  EXPECT_EQ(r0.bottom, 119);
  EXPECT_EQ(r1.left, r0.right);
  EXPECT_EQ(SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(110, 105)), HTMENU);
  EXPECT_EQ(SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(110, 125)), HTCLIENT);
  // A child has no menu bar; a popup item has no rectangle while closed.
  EXPECT_FALSE(SetMenu(Child(h, 0, 0, 10, 10), b.bar));
  EXPECT_FALSE(GetMenuItemRect(h, b.file, 0, &r0));
  // The bar is painted in the menu bar colour, the text in the menu text colour.
  test::Pump();
  EXPECT_EQ(ScreenPixel(r1.right + 20, 102), GetSysColor(COLOR_MENUBAR));
  // The item under the pointer is drawn hot while no menu is open.
  test::MouseMove(h, r1.left - 100 + 10, -10);
  EXPECT_EQ(ScreenPixel(r1.left + 2, 102), GetSysColor(COLOR_MENUHILIGHT));
  test::MouseMove(h, 50, 50);
  EXPECT_EQ(ScreenPixel(r1.left + 2, 102), GetSysColor(COLOR_MENUBAR));
  // Destroying the window destroys its menu.
  DestroyWindow(h);
  EXPECT_FALSE(IsMenu(b.bar));
}

TEST_F(UserTest, MenuBarByMouse) {
  Bar b;
  HWND h = Top(100, 100, 300, 200);
  SetMenu(h, b.bar);
  test::Pump();
  ClearLog();
  RECT pr{}, item{};
  Script({[&] {
            HWND p = Popup();
            ASSERT_TRUE(p);
            GetWindowRect(p, &pr);
            GetMenuItemRect(HWND(), b.file, 2, &item);
            test::MouseUp(h, 10, -10);  // on the bar: the menu stays open
          },
          [&] {
            HWND p = Popup();
            POINT o{0, 0};
            ClientToScreen(p, &o);
            test::Click(p, item.left - o.x + 10, item.top - o.y + 5);
          }});
  test::MouseDown(h, 10, -10);
  EXPECT_FALSE(Popup());
  // The drop-down opens under the item, its frame three pixels wide.
  EXPECT_EQ(pr.left, 100);
  EXPECT_EQ(pr.top, 119);
  EXPECT_EQ(item.left, 103);
  EXPECT_EQ(item.top, 122 + 19 + 9);  // below 打开 and the separator
  std::vector<UINT> want = {WM_ENTERMENULOOP, WM_INITMENU, WM_MENUSELECT, WM_INITMENUPOPUP,
                            WM_MENUSELECT,    WM_MENUSELECT, WM_EXITMENULOOP, WM_COMMAND};
  EXPECT_EQ(Msgs(h, kMenuMsgs), want);
  auto sel = Of(WM_MENUSELECT);
  ASSERT_EQ(sel.size(), 3u);
  EXPECT_EQ(sel[0].w, MAKEWPARAM(0, MF_POPUP | MF_HILITE | MF_MOUSESELECT));
  EXPECT_EQ(sel[0].l, static_cast<LPARAM>(b.bar.v));
  EXPECT_EQ(sel[1].w, MAKEWPARAM(102, MF_HILITE | MF_MOUSESELECT));
  EXPECT_EQ(sel[1].l, static_cast<LPARAM>(b.file.v));
  EXPECT_EQ(sel[2].w, MAKEWPARAM(0, 0xFFFF));
  EXPECT_EQ(sel[2].l, 0);
  EXPECT_EQ(Of(WM_INITMENUPOPUP)[0].w, static_cast<WPARAM>(b.file.v));
  EXPECT_EQ(Of(WM_ENTERMENULOOP)[0].w, static_cast<WPARAM>(FALSE));
  EXPECT_EQ(Of(WM_COMMAND)[0].w, MAKEWPARAM(102, 0));
  EXPECT_EQ(GetMenuState(b.bar, 0, MF_BYPOSITION) & MF_HILITE, 0u);
}

TEST_F(UserTest, MenuBarByAltArrowsAndSubmenu) {
  Bar b;
  HWND h = Top(100, 100, 300, 200);
  SetMenu(h, b.bar);
  SetFocus(h);
  test::Pump();
  ClearLog();
  bool hiliteWhileOpen = false;
  Script({[] { test::KeyPress(VK_RIGHT); },  // 编辑, not open yet
          [] { test::KeyPress(VK_DOWN); },   // opens it on 撤消
          [] { test::KeyPress(VK_DOWN); },   // 变换
          [] { test::KeyPress(VK_RIGHT); },  // its submenu opens on 旋转
          [&] {
            hiliteWhileOpen = (GetMenuState(b.bar, 1, MF_BYPOSITION) & MF_HILITE) != 0;
            test::KeyPress(VK_RETURN);
          }});
  test::KeyPress(VK_MENU);
  EXPECT_TRUE(hiliteWhileOpen);
  EXPECT_FALSE(Popup());
  std::vector<UINT> want = {WM_ENTERMENULOOP, WM_INITMENU,      WM_MENUSELECT,   WM_MENUSELECT,
                            WM_INITMENUPOPUP, WM_MENUSELECT,    WM_MENUSELECT,   WM_INITMENUPOPUP,
                            WM_MENUSELECT,    WM_MENUSELECT,    WM_EXITMENULOOP, WM_COMMAND};
  EXPECT_EQ(Msgs(h, kMenuMsgs), want);
  auto pops = Of(WM_INITMENUPOPUP);
  EXPECT_EQ(pops[0].w, static_cast<WPARAM>(b.edit.v));
  EXPECT_EQ(pops[1].w, static_cast<WPARAM>(b.trans.v));
  EXPECT_EQ(LOWORD(static_cast<uintptr_t>(pops[1].l)), 1);
  EXPECT_EQ(Of(WM_COMMAND)[0].w, MAKEWPARAM(301, 0));
  // Nothing of the keys reached the window.
  EXPECT_TRUE(Msgs(h, {WM_KEYDOWN, WM_CHAR}).empty());

  // Alt + mnemonic opens 文件 at once; Esc closes the drop-down, Esc leaves.
  ClearLog();
  Script({[] { test::KeyPress(VK_ESCAPE); }, [] { test::KeyPress(VK_ESCAPE); }});
  test::KeyDown(VK_MENU);
  test::KeyPress('F');
  test::KeyUp(VK_MENU);
  std::vector<UINT> esc = {WM_ENTERMENULOOP, WM_INITMENU,   WM_MENUSELECT,   WM_INITMENUPOPUP,
                           WM_MENUSELECT,    WM_MENUSELECT, WM_EXITMENULOOP};
  EXPECT_EQ(Msgs(h, kMenuMsgs), esc);
  EXPECT_FALSE(Popup());
}

TEST_F(UserTest, TrackPopupMenuMouseMnemonicAndEsc) {
  Bar b;
  HWND h = Top(100, 100, 300, 200);
  test::Pump();
  ClearLog();
  // Mouse: the second item, chosen with a click.
  Script({[&] {
    RECT r;
    GetMenuItemRect(HWND(), b.file, 2, &r);
    HWND p = Popup();
    POINT o{0, 0};
    ClientToScreen(p, &o);
    test::Click(p, r.left - o.x + 4, r.top - o.y + 4);
  }});
  EXPECT_TRUE(TrackPopupMenu(b.file, TPM_LEFTALIGN, 150, 160, 0, h, nullptr));
  std::vector<UINT> want = {WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_MENUSELECT, WM_MENUSELECT,
                            WM_EXITMENULOOP,  WM_COMMAND};
  EXPECT_EQ(Msgs(h, kMenuMsgs), want);
  EXPECT_EQ(Of(WM_COMMAND)[0].w, MAKEWPARAM(102, 0));
  EXPECT_EQ(Of(WM_ENTERMENULOOP)[0].w, static_cast<WPARAM>(TRUE));

  // Mnemonic: "x" chooses 退出(&X); a key without a mnemonic asks the owner first.
  ClearLog();
  Script({[] { test::KeyPress('Q'); }, [] { test::KeyPress('X'); }});
  EXPECT_EQ(TrackPopupMenu(b.file, TPM_RETURNCMD, 150, 160, 0, h, nullptr), 102);
  auto mc = Of(WM_MENUCHAR);
  ASSERT_EQ(mc.size(), 1u);
  EXPECT_EQ(mc[0].w, MAKEWPARAM('q', MF_POPUP));
  EXPECT_EQ(mc[0].l, static_cast<LPARAM>(b.file.v));
  EXPECT_TRUE(Of(WM_COMMAND).empty());  // TPM_RETURNCMD

  // Esc cancels.
  ClearLog();
  Script({[] { test::KeyPress(VK_DOWN); }, [] { test::KeyPress(VK_ESCAPE); }});
  EXPECT_EQ(TrackPopupMenu(b.file, TPM_RETURNCMD, 150, 160, 0, h, nullptr), 0);
  std::vector<UINT> esc = {WM_ENTERMENULOOP, WM_INITMENUPOPUP, WM_MENUSELECT, WM_MENUSELECT, WM_EXITMENULOOP};
  EXPECT_EQ(Msgs(h, kMenuMsgs), esc);
  EXPECT_FALSE(Popup());
  // Placement: right-aligned and bottom-aligned at the point, kept on the screen.
  RECT pr{};
  // The class's CS_DROPSHADOW gives a shadow just below the popup, four
  // pixels right and down, in windows that let the mouse through.
  RECT sr{};
  HWND below = HWND(), active = HWND();
  SetActiveWindow(h);
  Script({[&] {
            GetWindowRect(Popup(), &pr);
            sr = RECT{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
            for (HWND sh = FindWindowEx(HWND(), HWND(), "SysShadow", nullptr); sh;
                 sh = FindWindowEx(HWND(), sh, "SysShadow", nullptr)) {
              RECT r;
              GetWindowRect(sh, &r);
              sr = RECT{std::min(sr.left, r.left), std::min(sr.top, r.top), std::max(sr.right, r.right),
                        std::max(sr.bottom, r.bottom)};
            }
            below = GetWindow(Popup(), GW_HWNDNEXT);
            char name[32] = {};
            GetClassName(below, name, sizeof name);
            if (std::string(name) != "SysShadow") below = HWND();
            active = GetActiveWindow();
          },
          [] { test::KeyPress(VK_ESCAPE); }});
  TrackPopupMenu(b.file, TPM_RIGHTALIGN | TPM_BOTTOMALIGN, 400, 300, 0, h, nullptr);
  EXPECT_EQ(pr.right, 400);
  EXPECT_EQ(pr.bottom, 300);
  EXPECT_TRUE(below);
  EXPECT_EQ(active, h);  // menus never take the activation
  EXPECT_EQ(sr.left, pr.left + 4);
  EXPECT_EQ(sr.top, pr.top + 4);
  EXPECT_EQ(sr.right, pr.right + 4);
  EXPECT_EQ(sr.bottom, pr.bottom + 4);
  EXPECT_FALSE(FindWindowEx(HWND(), HWND(), "SysShadow", nullptr));
  Script({[&] { GetWindowRect(Popup(), &pr); }, [] { test::KeyPress(VK_ESCAPE); }});
  TrackPopupMenu(b.file, 0, 5000, 5000, 0, h, nullptr);
  EXPECT_EQ(pr.right, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(pr.bottom, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_FALSE(TrackPopupMenu(HMENU(4u), 0, 0, 0, 0, h, nullptr));
}

TEST_F(UserTest, MenuLoopSurvivesItsMenuAndOwnerGoing) {
  HWND h = Top(100, 100, 300, 200);
  // The menu destroyed while it shows: keys find nothing, Esc still closes.
  HMENU m = CreatePopupMenu();
  AppendMenu(m, MF_STRING, 1, "一(&A)");
  Script({[&] { DestroyMenu(m); },
          [] {
            test::KeyPress(VK_DOWN);
            test::KeyPress('A');
            InvalidateRect(Popup(), nullptr, TRUE);
            test::Pump();
          },
          [] { test::KeyPress(VK_ESCAPE); }});
  EXPECT_EQ(TrackPopupMenu(m, TPM_RETURNCMD, 150, 150, 0, h, nullptr), 0);
  EXPECT_FALSE(Popup());
  // EndMenu closes it with no command.
  m = CreatePopupMenu();
  AppendMenu(m, MF_STRING, 1, "一(&A)");
  ClearLog();
  Script({[] { test::KeyPress(VK_DOWN); }, [] { EndMenu(); }});
  EXPECT_TRUE(TrackPopupMenu(m, 0, 150, 150, 0, h, nullptr));
  EXPECT_TRUE(Of(WM_COMMAND).empty());
  // An item chosen by Enter or its mnemonic, then EndMenu from the same step
  // (a timer or a nested pump) before the loop has unwound: the choice holds.
  for (int key : {int(VK_RETURN), int('A')}) {
    ClearLog();
    Script({[key] {
      if (key == VK_RETURN) test::KeyPress(VK_DOWN);
      test::KeyPress(key);
      EXPECT_TRUE(EndMenu());
    }});
    EXPECT_TRUE(TrackPopupMenu(m, 0, 150, 150, 0, h, nullptr));
    auto cmd = Of(WM_COMMAND);
    ASSERT_EQ(cmd.size(), 1u) << key;
    EXPECT_EQ(cmd[0].w, MAKEWPARAM(1, 0)) << key;
    EXPECT_FALSE(Popup());
  }
  // A second menu while one is open is refused.
  BOOL nested = TRUE;
  Script({[&] { nested = TrackPopupMenu(m, 0, 10, 10, 0, h, nullptr); }, [] { test::KeyPress(VK_ESCAPE); }});
  TrackPopupMenu(m, 0, 150, 150, 0, h, nullptr);
  EXPECT_FALSE(nested);
  EXPECT_EQ(GetLastError(), ERROR_POPUP_ALREADY_ACTIVE);
  // The owner destroyed while its menu shows: the loop ends, the popup goes.
  Script({[&] { DestroyWindow(h); }});
  EXPECT_FALSE(TrackPopupMenu(m, TPM_RETURNCMD, 150, 150, 0, h, nullptr));
  EXPECT_FALSE(Popup());
  DestroyMenu(m);
}

// Owner draw: measured once, drawn with the item's states.
struct Drawn {
  UINT id, action, state;
  HWND item;
  RECT rc;
};
std::vector<Drawn> g_menuDrawn;
int g_menuMeasured = 0;
LRESULT OwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_MEASUREITEM) {
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
    ++g_menuMeasured;
    EXPECT_EQ(mis->CtlType, ODT_MENU);
    EXPECT_EQ(mis->itemData, mis->itemID * 10);
    mis->itemWidth = 120;
    mis->itemHeight = 24;
    return TRUE;
  }
  if (m == WM_DRAWITEM) {
    auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(l);
    g_menuDrawn.push_back(Drawn{d->itemID, d->itemAction, d->itemState, d->hwndItem, d->rcItem});
    HBRUSH br = CreateSolidBrush((d->itemState & ODS_SELECTED) ? RGB(200, 0, 0) : RGB(0, 0, 200));
    FillRect(d->hDC, &d->rcItem, br);
    DeleteObject(br);
    return TRUE;
  }
  return LoggingProc(h, m, w, l);
}

TEST_F(UserTest, OwnerDrawnPopupMeasuredOnceDrawnWithStates) {
  HWND h = Top(100, 100, 300, 200);
  SetWindowLong(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(OwnerProc));
  HMENU m = CreatePopupMenu();
  AppendMenu(m, MF_OWNERDRAW, 1, reinterpret_cast<const char*>(uintptr_t{10}));
  AppendMenu(m, MF_OWNERDRAW | MF_CHECKED, 2, reinterpret_cast<const char*>(uintptr_t{20}));
  AppendMenu(m, MF_OWNERDRAW | MF_GRAYED, 3, reinterpret_cast<const char*>(uintptr_t{30}));
  g_menuMeasured = 0;
  g_menuDrawn.clear();
  COLORREF selPixel = 0;
  Script({[] { test::KeyPress(VK_DOWN); },
          [&] { selPixel = ScreenPixel(200 + 3 + 60, 100 + 3 + 12); },
          [] { test::KeyPress(VK_ESCAPE); }});
  TrackPopupMenu(m, 0, 200, 100, 0, h, nullptr);
  EXPECT_EQ(g_menuMeasured, 3);
  ASSERT_GE(g_menuDrawn.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(g_menuDrawn[i].action, ODA_DRAWENTIRE);
    EXPECT_EQ(g_menuDrawn[i].item, HWND(m.v));
    EXPECT_EQ(g_menuDrawn[i].rc.top, 24 * i);
    EXPECT_EQ(g_menuDrawn[i].rc.right, 120 + 13 - 1);  // what it asked, and a check mark's width (13) less one
  }
  EXPECT_EQ(g_menuDrawn[0].state, 0u);
  EXPECT_EQ(g_menuDrawn[1].state, ODS_CHECKED);
  EXPECT_EQ(g_menuDrawn[2].state, ODS_GRAYED);
  EXPECT_EQ(g_menuDrawn[3].id, 1u);
  EXPECT_EQ(g_menuDrawn[3].action, ODA_SELECT);
  EXPECT_EQ(g_menuDrawn[3].state, ODS_SELECTED);
  EXPECT_EQ(selPixel, RGB(200, 0, 0));
  // Opened again: nothing is measured again.
  Script({[] { test::KeyPress(VK_ESCAPE); }});
  TrackPopupMenu(m, 0, 200, 100, 0, h, nullptr);
  EXPECT_EQ(g_menuMeasured, 3);
  DestroyMenu(m);
}

// A hook takes the popup window over at its creation and moves it.
HHOOK g_hook;
std::vector<UINT> g_popupSeen;
LRESULT MoveSub(HWND h, UINT m, WPARAM w, LPARAM l, uintptr_t, uintptr_t) {
  if (m == WM_WINDOWPOSCHANGING) {
    auto* p = reinterpret_cast<WINDOWPOS*>(l);
    if (!(p->flags & SWP_NOMOVE)) {
      p->x = 500;
      p->y = 50;
    }
  }
  return DefSubclassProc(h, m, w, l);
}
LRESULT HookProc(int code, WPARAM w, LPARAM l) {
  auto* cwp = reinterpret_cast<CWPSTRUCT*>(l);
  char name[128] = {};
  if (code == HC_ACTION && GetClassName(cwp->hwnd, name, sizeof name) && std::string(name) == "#32768") {
    g_popupSeen.push_back(cwp->message);
    if (cwp->message == WM_CREATE) {
      SetWindowSubclass(cwp->hwnd, MoveSub, 1, 0);
      SetClassLong(cwp->hwnd, GCL_STYLE, GetClassLong(cwp->hwnd, GCL_STYLE) & ~uintptr_t{CS_DROPSHADOW});
    }
  }
  return CallNextHookEx(g_hook, code, w, l);
}

TEST_F(UserTest, HookSubclassesAndMovesThePopupWindow) {
  Bar b;
  HWND h = Top(100, 100, 300, 200);
  g_hook = SetWindowsHookEx(WH_CALLWNDPROC, HookProc, HINSTANCE(), 0);
  ASSERT_TRUE(g_hook);
  g_popupSeen.clear();
  RECT pr{}, ir{};
  bool shadow = true;
  Script({[&] {
            GetWindowRect(Popup(), &pr);
            GetMenuItemRect(HWND(), b.file, 0, &ir);
            shadow = FindWindowEx(HWND(), HWND(), "SysShadow", nullptr) != HWND();
          },
          [] { test::KeyPress(VK_ESCAPE); }});
  TrackPopupMenu(b.file, 0, 200, 200, 0, h, nullptr);
  UnhookWindowsHookEx(g_hook);
  EXPECT_FALSE(shadow);  // the class style was cleared before the popup showed
  EXPECT_EQ(pr.left, 500);
  EXPECT_EQ(pr.top, 50);
  EXPECT_EQ(ir.left, 503);  // item rectangles follow the window
  EXPECT_EQ(ir.top, 53);
  // WM_CREATE, then MN_SIZEWINDOW, then the frame and the placement.
  auto at = [&](UINT m) { return std::find(g_popupSeen.begin(), g_popupSeen.end(), m) - g_popupSeen.begin(); };
  EXPECT_LT(at(WM_CREATE), at(MN_SIZEWINDOW));
  EXPECT_LT(at(MN_SIZEWINDOW), at(WM_WINDOWPOSCHANGING));
  EXPECT_LT(at(WM_WINDOWPOSCHANGING), at(WM_DESTROY));
  EXPECT_LT(at(WM_NCCALCSIZE), static_cast<ptrdiff_t>(g_popupSeen.size()));
  DestroyMenu(b.bar);
  // Menus shown later keep the class as the hook left it; put it back.
  HWND probe = CreateWindowEx(0, "#32768", "", WS_POPUP, 0, 0, 1, 1, HWND(), HMENU(), HINSTANCE(), nullptr);
  SetClassLong(probe, GCL_STYLE, GetClassLong(probe, GCL_STYLE) | CS_DROPSHADOW);
  DestroyWindow(probe);
}

TEST_F(UserTest, SystemMetricsParametersAndCaret) {
  struct { int index, want; } metrics[] = {
      {SM_CXSCREEN, 1024}, {SM_CYSCREEN, 768}, {SM_CXBORDER, 1}, {SM_CXEDGE, 2}, {SM_CXDLGFRAME, 3},
      {SM_CXVSCROLL, 16}, {SM_CYCAPTION, 19}, {SM_CYMENU, 19},   {SM_CXICON, 32}, {SM_CXSMICON, 16},
      {SM_CXDOUBLECLK, 4}, {SM_CXDRAG, 4},   {SM_CXMENUCHECK, 13}, {SM_CMOUSEBUTTONS, 3},
      {SM_SWAPBUTTON, 0},  {999, 0}};
  for (auto& m : metrics) EXPECT_EQ(GetSystemMetrics(m.index), m.want) << m.index;
  NONCLIENTMETRICS ncm;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0));
  EXPECT_EQ(ncm.iMenuHeight, 18);
  EXPECT_EQ(std::string(ncm.lfMenuFont.lfFaceName), "宋体");
  EXPECT_EQ(ncm.lfMenuFont.lfHeight, -12);
  BOOL on = FALSE;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETFLATMENU, 0, &on, 0));
  EXPECT_TRUE(on);
  HIGHCONTRAST hc;
  hc.dwFlags = 0xFF;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETHIGHCONTRAST, 12, &hc, 0));
  EXPECT_EQ(hc.dwFlags & HCF_HIGHCONTRASTON, 0u);
  UINT hover = 0;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETMOUSEHOVERTIME, 0, &hover, 0));
  EXPECT_EQ(hover, 400u);
  RECT work;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(work.right, 1024);
  EXPECT_FALSE(SystemParametersInfo(0x9999, 0, &on, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);

  // The caret inverts its rectangle while shown, also across a repaint.
  HWND h = Top(100, 100, 200, 100);
  test::Pump();
  ASSERT_TRUE(CreateCaret(h, HBITMAP(), 2, 10));
  ASSERT_TRUE(SetCaretPos(20, 30));
  EXPECT_EQ(ScreenPixel(120, 130), RGB(255, 255, 255));  // created hidden
  ASSERT_TRUE(ShowCaret(h));
  EXPECT_EQ(ScreenPixel(120, 130), RGB(0, 0, 0));
  EXPECT_EQ(ScreenPixel(122, 130), RGB(255, 255, 255));
  InvalidateRect(h, nullptr, TRUE);
  test::Pump();
  EXPECT_EQ(ScreenPixel(121, 139), RGB(0, 0, 0));
  POINT p;
  ASSERT_TRUE(GetCaretPos(&p));
  EXPECT_EQ(p.x, 20);
  ASSERT_TRUE(HideCaret(h));
  EXPECT_EQ(ScreenPixel(120, 130), RGB(255, 255, 255));
  EXPECT_EQ(GetCaretBlinkTime(), 530u);
  ASSERT_TRUE(DestroyCaret());
  EXPECT_FALSE(ShowCaret(h));
}

bool HaveXvfbRun() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

TEST(MenuDisplay, BarAndSubmenuUnderXvfb) {
  if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is not installed";
  std::string cmd = std::string("xvfb-run -a -s '-screen 0 1024x768x24' env QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 ") +
                    LUMORA_MENU_XVFB_CHECK + " /tmp/lumora_menu_xvfb_" + std::to_string(getpid()) + ".png";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

}  // namespace
}  // namespace usertest
