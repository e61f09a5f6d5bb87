// Popup menu windows taken over outside a real menu loop: placement rules
// on WM_WINDOWPOSCHANGING, the styles stripped at attachment, release on
// hiding, and the WM_MENUSELECT posted again while the popup is hidden.
#include <string>
#include <vector>

#include "Controls/HookMenu/ctxHookMenu.h"
#include "tests/platform/user/user_fixture.h"

namespace {

using namespace usertest;
using namespace plat;

// Fixture with a bordered host, a one-item bar menu and a control initialised on it. The control
// is put in the menu-loop state by hand, so each "#32768" window made by NewPopup goes through the
// control's popup handling without a real menu loop running.
class PopupTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    // The window manager registers "#32768" with the first popup it shows.
    HWND other = Top(400, 10, 100, 100);
    HMENU once = CreatePopupMenu();
    AppendMenu(once, MF_STRING, 1, "x");
    // The Escape is queued before tracking, so TrackPopupMenu returns as soon as its loop pumps
    // the keydown; once that first popup has been shown, NewPopup can create "#32768" windows
    // directly.
    PostMessage(other, WM_KEYDOWN, VK_ESCAPE, 0);
    TrackPopupMenu(once, 0, 400, 10, 0, other, nullptr);
    DestroyMenu(once);
    host = Top(10, 10, 300, 200, WS_POPUP | WS_VISIBLE | WS_BORDER);
    bar = CreateMenu();
    file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 1, "一");
    AppendMenu(bar, MF_POPUP, file.v, "文件");
    SetMenu(host, bar);
    m.Init(host);
    // Required for attachment: the end of AttachedStrippedAndReleased shows that a popup created
    // while this is false is left as it is.
    m.m_bInMenuLoop = true;
    // Collects every caption the control reports; releasing a popup reports an empty one.
    m.Events.Highlight = [this](std::string& s) { highlights.push_back(s); };
  }
  HWND NewPopup(int w, int h) {
    // Created hidden at the origin with a border, so the tests can check the border is stripped
    // and drive placement with SetWindowPos.
    HWND p = CreateWindowEx(0, "#32768", "", WS_POPUP | WS_BORDER, 0, 0, w, h, HWND(), HMENU(), HINSTANCE(), nullptr);
    created.push_back(p);
    return p;
  }
  ctxHookMenu m;
  HWND host;
  HMENU bar, file;
  std::vector<std::string> highlights;
};

TEST_F(PopupTest, AttachedStrippedAndReleased) {
  const ULONG_PTR before = GetClassLong(host, GCL_STYLE);
  (void)before;
  HWND p = NewPopup(100, 80);
  ASSERT_EQ(m.m_colPopups.size(), 1u);
  // Entries are keyed by "#" plus the handle's value, one per popup window.
  EXPECT_EQ(m.m_colPopups[0].first, "#" + std::to_string(p.value()));
  EXPECT_EQ(GetWindowLong(p, GWL_STYLE) & static_cast<LONG>(WS_BORDER), 0);
  EXPECT_EQ(GetClassLong(p, GCL_STYLE) & CS_DROPSHADOW, 0u);
  // The thunk's tag: the styles as they were (WS_BORDER still in them).
  auto tag = std::any_cast<std::pair<int32_t, int32_t>>(m.m_colPopups[0].second->Tag());
  EXPECT_NE(tag.first & static_cast<int32_t>(WS_BORDER), 0);
  // Non-client area: one pixel left, two top, four right, two bottom.
  RECT wr{}, cr{};
  GetWindowRect(p, &wr);
  GetClientRect(p, &cr);
  // 100 - 1 - 4 = 95 wide and 80 - 2 - 2 = 76 high.
  EXPECT_EQ(cr.right, 100 - 1 - 4);
  EXPECT_EQ(cr.bottom, 80 - 2 - 2);
  // Showing changes nothing; hiding releases (no styles written back on 5.1).
  ShowWindow(p, SW_SHOWNA);
  EXPECT_EQ(m.m_colPopups.size(), 1u);
  ShowWindow(p, SW_HIDE);
  EXPECT_TRUE(m.m_colPopups.empty());
  EXPECT_EQ(highlights, (std::vector<std::string>{""}));
  EXPECT_EQ(GetWindowLong(p, GWL_STYLE) & static_cast<LONG>(WS_BORDER), 0);
  // Outside a menu loop a new popup is left as it is.
  m.m_bInMenuLoop = false;
  HWND q = NewPopup(50, 50);
  EXPECT_TRUE(m.m_colPopups.empty());
  EXPECT_NE(GetWindowLong(q, GWL_STYLE) & static_cast<LONG>(WS_BORDER), 0);
}

TEST_F(PopupTest, MenuSelectPostedAgainWhileThePopupIsHidden) {
  HWND p = NewPopup(100, 80);
  (void)p;
  m.m_hMenu = bar;
  ClearLog();
  // The popup was never shown, so the control swallows this message and posts it again; the host's
  // procedure logs nothing yet, and only the reposted copy, delivered by Pump, reaches it.
  EXPECT_EQ(SendMessage(host, WM_MENUSELECT, MAKEWPARAM(0, MF_POPUP), static_cast<LPARAM>(bar.v)), 0);
  EXPECT_TRUE(Of(WM_MENUSELECT).empty());  // handled: posted again
  test::Pump();
  EXPECT_EQ(Of(WM_MENUSELECT).size(), 1u);  // the second time it goes on
  EXPECT_EQ(m.m_hSubMenu, file);
}

TEST_F(PopupTest, Placement) {
  const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
  struct Case {
    const char* name;
    bool barItem;
    RECT it;
    int x, y, w, h;
    int16_t autoColumn;
    bool rightJustify;
    UINT flags;
    int wantX, wantY, wantJoin;
    bool shifted, above, barPopup;
  };
  // Fields: whether the selected item is on the bar, its rectangle, the requested position and
  // size, the column setting, right justification, extra flags, then the expected position, join
  // offset and flags. Bar popups end one pixel above the item bottom (39 becomes 38). A request
  // left of the item gives join offset 200 - 100 = 100 and sets the shifted flag; a request at 230
  // gives -30. Right justification adds 5 to x. A submenu's top moves to its item's top (100), is
  // pulled up to sh - 200 at the screen bottom, and goes to 0 when taller than the screen.
  const Case cases[] = {
      {"below, aligned", true, {200, 20, 260, 39}, 200, 39, 100, 200, 0, false, 0, 200, 38, 0, false, false, true},
      {"moved left", true, {200, 20, 260, 39}, 100, 39, 100, 200, 0, false, 0, 100, 38, 100, true, false, true},
      {"right of the item", true, {200, 20, 260, 39}, 230, 39, 100, 200, 0, false, 0, 230, 38, -30, false, false, true},
      {"above", true, {200, 500, 260, 519}, 200, 300, 100, 200, 0, false, 0, 200, 304, 0, false, false, true},
      {"above, columns", true, {200, 500, 260, 519}, 200, 300, 100, 200, 2, false, 0, 200, 304, 0, false, true, true},
      {"right-justified", true, {200, 20, 260, 39}, 200, 39, 100, 200, 0, true, 0, 205, 38, 0, false, false, true},
      {"submenu", false, {300, 100, 400, 120}, 400, 90, 100, 200, 0, false, 0, 400, 100, 0, false, false, false},
      {"submenu at the bottom", false, {300, sh - 50, 400, sh - 30}, 400, 90, 100, 200, 0, false, 0, 400, sh - 200,
       0, false, false, false},
      {"submenu taller than the screen", false, {300, 100, 400, 120}, 400, 90, 100, sh + 100, 0, false, 0, 400, 0, 0,
       false, false, false},
  };
  for (const Case& c : cases) {
    HWND p = NewPopup(c.w, c.h);
    m.m_hMenu = bar;
    m.m_hSelMenu = c.barItem ? bar : file;
    m.m_rcSelItem = c.it;
    m.m_bSelRightJustify = c.rightJustify;
    m.AutoColumn(c.autoColumn);
    // Cleared so each case's join offset comes only from its own move.
    m.m_lJoinOffset = 0;
    SetWindowPos(p, HWND(), c.x, c.y, c.w, c.h, SWP_NOZORDER | SWP_NOACTIVATE | c.flags);
    RECT r{};
    GetWindowRect(p, &r);
    EXPECT_EQ(r.left, c.wantX) << c.name;
    EXPECT_EQ(r.top, c.wantY) << c.name;
    EXPECT_EQ(m.m_lPopupLeft, c.wantX) << c.name;
    EXPECT_EQ(m.m_lPopupTop, c.wantY) << c.name;
    if (c.barItem) {
      EXPECT_EQ(m.m_lJoinOffset, c.wantJoin) << c.name;
    }
    EXPECT_EQ(m.m_bShiftedLeft, c.shifted) << c.name;
    EXPECT_EQ(m.m_bJoinAbove, c.above) << c.name;
    EXPECT_EQ(m.m_bBarPopup, c.barPopup) << c.name;
    DestroyWindow(p);
  }
  (void)sw;
  // A move with SWP_NOMOVE clears the flags and leaves the position values.
  HWND p = NewPopup(100, 200);
  m.m_hSelMenu = bar;
  m.m_rcSelItem = RECT{200, 20, 260, 39};
  // x 100 lies left of the item's left edge (200), so this move sets the shifted flag, as in
  // "moved left".
  SetWindowPos(p, HWND(), 100, 39, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
  ASSERT_TRUE(m.m_bShiftedLeft);
  const int left = m.m_lPopupLeft, top = m.m_lPopupTop;
  // A resize without a move clears the placement flags but keeps the stored position.
  SetWindowPos(p, HWND(), 0, 0, 120, 220, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
  EXPECT_FALSE(m.m_bShiftedLeft);
  EXPECT_FALSE(m.m_bBarPopup);
  EXPECT_EQ(m.m_lPopupLeft, left);
  EXPECT_EQ(m.m_lPopupTop, top);
}

}  // namespace
