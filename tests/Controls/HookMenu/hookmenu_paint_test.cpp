// The item painter per item kind and state, and the popup frame with its
// shadow over a known background; expected pixels worked out by hand.
#include <functional>
#include <string>
#include <vector>

#include "Controls/HookMenu/ctxHookMenu.h"
#include "tests/Controls/HookMenu/menu_colours.h"
#include "tests/platform/user/user_fixture.h"

namespace {

using namespace usertest;
using namespace plat;

using namespace hookmenutest;

constexpr COLORREF kBlack = RGB(0, 0, 0), kBg = RGB(10, 20, 30);

ULONG_PTR DataOf(HMENU m, UINT pos) {
  MENUITEMINFO mii;
  mii.fMask = MIIM_DATA;
  GetMenuItemInfo(m, pos, TRUE, &mii);
  return mii.dwItemData;
}

class PainterTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    bar = CreateMenu();
    pop = CreatePopupMenu();
    sub = CreatePopupMenu();
    AppendMenu(sub, MF_STRING, 31, "Inner");
    AppendMenu(pop, MF_STRING, 21, "&Open\tCtrl+O");      // 0
    AppendMenu(pop, MF_STRING | MF_CHECKED, 22, "Grid");   // 1
    AppendMenu(pop, MF_STRING | MF_GRAYED, 23, "Gone");    // 2
    AppendMenu(pop, MF_SEPARATOR, 0, nullptr);             // 3
    AppendMenu(pop, MF_POPUP, sub.v, "More");              // 4
    AppendMenu(pop, MF_STRING, 24, "A&&B c&d");            // 5
    AppendMenu(bar, MF_POPUP, pop.v, "File");
    m.RefreshMetrics();
    m.ConvertMenu(bar, true);
    m.ConvertMenu(pop, false);
    H = m.m_lItemHeight;
    dc.Init(kW, 80);
    dc.FillRect(0, 0, kW, 80, kBg);
    m.Events.Highlight = [this](std::string& s) { highlights.push_back(s); };
  }
  void TearDown() override {
    DestroyMenu(bar);
    UserTest::TearDown();
  }
  // Draws item pos of pop (or the bar item) at the top of the canvas.
  bool Draw(HMENU menu, UINT pos, UINT state, int height = 0) {
    DRAWITEMSTRUCT d;
    d.CtlType = ODT_MENU;
    d.itemID = menu == bar ? pop.v : GetMenuItemID(menu, static_cast<int>(pos));
    if (menu == pop && pos == 4) d.itemID = sub.v;
    d.itemState = state;
    d.hwndItem = HWND(menu.v);
    d.hDC = dc.hdc();
    d.rcItem = RECT{0, 0, kR, height ? height : H};
    d.itemData = DataOf(menu, pos);
    return m.DrawMenuItem(&d);
  }
  COLORREF Px(int x, int y) { return static_cast<COLORREF>(dc.GetPixel(x, y)); }
  static constexpr int kW = 200, kR = 150;
  ctxHookMenu m;
  HMENU bar, pop, sub;
  int H = 0;
  cMemDC dc;
  std::vector<std::string> highlights;
};

TEST_F(PainterTest, PlainPopupItem) {
  ASSERT_TRUE(Draw(pop, 0, 0));
  EXPECT_EQ(Px(0, 0), kSideBar);             // picture column (0 .. H + 2)
  EXPECT_EQ(Px(H + 2, H - 1), kSideBar);
  EXPECT_EQ(Px(H + 3, 0), kWhite);           // text area
  EXPECT_EQ(Px(kR - 2, H - 1), kWhite);
  EXPECT_EQ(Px(kR - 1, 0), kBg);             // the last column is left alone
  EXPECT_EQ(Px(kR + 2, 0), kBg);             // the three extra columns: the DC's pixels
  EXPECT_EQ(Px(0, H), kBg);                  // below the item
  EXPECT_TRUE(highlights.empty());
  // Some text pixels in the label area, none in the picture column.
  int dark = 0;
  for (int y = 0; y < H; ++y)
    for (int x = H + 10; x < kR - H; ++x) dark += Px(x, y) == kBlack;
  EXPECT_GT(dark, 10);
}

TEST_F(PainterTest, SelectedItemRaisesHighlightWithEventCaption) {
  ASSERT_TRUE(Draw(pop, 0, ODS_SELECTED));
  EXPECT_EQ(Px(1, 0), kHighlight);            // frame (1, 0)-(R - 2, H - 1)
  EXPECT_EQ(Px(kR - 3, H - 2), kHighlight);
  EXPECT_EQ(Px(2, 1), kSelBack);
  EXPECT_EQ(Px(0, 0), kSideBar);              // column outside the frame
  EXPECT_EQ(Px(1, H - 1), kSideBar);
  ASSERT_TRUE(Draw(pop, 5, ODS_SELECTED));
  EXPECT_EQ(highlights, (std::vector<std::string>{"Open", "A&B c&d"}));
}

TEST_F(PainterTest, CheckedItemBoxAndMark) {
  ASSERT_TRUE(Draw(pop, 1, 0));
  const int S = 16, a = (H - S - 1) / 2, b = (H - S - 5) / 2;
  EXPECT_EQ(Px(a, b), kHighlight);                  // box border
  EXPECT_EQ(Px(a + S + 3, b + S + 3), kHighlight);
  EXPECT_EQ(Px(a + S + 4, b + S + 3), kSideBar);
  EXPECT_EQ(Px(a + 1, b + 1), kCheckBack);          // box fill
  // Mark: short stroke x = p..p+2 from y = m+i-1 (two pixels), long stroke
  // x = q+1..q+4 from y = m-i+1 (two pixels).
  const int p = H / 2 - 2, q = H / 2, ym = H / 2;
  for (int i = 0; i <= 2; ++i) {
    EXPECT_EQ(Px(p + i, ym + i - 1), kBlack) << i;
    EXPECT_EQ(Px(p + i, ym + i), kBlack) << i;
    EXPECT_EQ(Px(p + i, ym + i + 1), kCheckBack) << i;
  }
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(Px(q + i, ym - i + 1), kBlack) << i;
    EXPECT_EQ(Px(q + i, ym - i + 2), kBlack) << i;
    EXPECT_EQ(Px(q + i, ym - i), kCheckBack) << i;
  }
  ASSERT_TRUE(Draw(pop, 1, ODS_SELECTED));
  EXPECT_EQ(Px(a + 1, b + 1), kCheckSelBack);
}

TEST_F(PainterTest, GrayedItemFramedOnlyWithSelectDisabled) {
  ASSERT_TRUE(Draw(pop, 2, ODS_SELECTED));
  EXPECT_EQ(Px(1, 0), kBtnShadow);
  EXPECT_EQ(Px(2, 1), kCheckDisabledBack);
  m.SelectDisabled(false);
  ASSERT_TRUE(Draw(pop, 2, ODS_SELECTED));
  EXPECT_EQ(Px(1, 0), kSideBar);
  EXPECT_EQ(Px(H + 5, 1), kWhite);
  EXPECT_TRUE(highlights.empty());
  // Its text is in the grey text colour.
  int grey = 0;
  for (int y = 0; y < H; ++y)
    for (int x = H + 10; x < kR - H; ++x) grey += Px(x, y) == kBtnShadow;
  EXPECT_GT(grey, 5);
}

TEST_F(PainterTest, SeparatorLineOnly) {
  ASSERT_TRUE(Draw(pop, 3, ODS_SELECTED, 9));
  const int y = 9 / 2 - 1;  // (T + B) \ 2 - 1
  EXPECT_EQ(Px(H + 10, y), kBtnShadow);
  EXPECT_EQ(Px(kR - 1, y), kBtnShadow);
  EXPECT_EQ(Px(H + 9, y), kWhite);
  EXPECT_EQ(Px(H + 10, y + 1), kWhite);
  EXPECT_EQ(Px(1, 0), kSideBar);  // no selection frame
  EXPECT_TRUE(highlights.empty());
}

TEST_F(PainterTest, SubmenuArrowAndClipping) {
  ASSERT_TRUE(Draw(pop, 4, 0));
  // The item's rectangle is taken out of the DC's clipping (so the system
  // draws no arrow of its own over it).
  EXPECT_EQ(Px(5, 5), CLR_INVALID);
  EXPECT_EQ(Px(kR + 1, 5), kBg);
  SelectClipRgn(dc.hdc(), HRGN());
  const int xt = kR - H / 3 - 4, yc = (H - 1) / 2, nmax = (m.m_lTextItemHeight + 3) / 8;
  for (int n = 0; n <= nmax; ++n) {
    EXPECT_EQ(Px(xt - n, yc - n), kBlack) << n;
    EXPECT_EQ(Px(xt - n, yc + n), kBlack) << n;
    EXPECT_EQ(Px(xt - n, yc + n + 1), kWhite) << n;
  }
  EXPECT_EQ(Px(xt + 1, yc), kWhite);
}

TEST_F(PainterTest, LastItemColumnEndAndColumnBorder) {
  ASSERT_TRUE(Draw(pop, 5, 0));
  EXPECT_EQ(Px(0, H - 1), kWhite);           // the column ends with a back-colour row
  EXPECT_EQ(Px(0, H - 2), kSideBar);
  m.AutoColumn(2);
  ASSERT_TRUE(Draw(pop, 0, 0));
  EXPECT_EQ(Px(kR - 1, 3), kBtnShadow);      // column border
  EXPECT_EQ(Px(0, H - 1), kSideBar);
}

TEST_F(PainterTest, MenuBarItemStatesAndShadow) {
  ASSERT_TRUE(Draw(bar, 0, 0));
  EXPECT_EQ(Px(0, 0), kMenuBar);
  EXPECT_EQ(Px(kR + 2, H - 1), kMenuBar);    // the background runs to R + 3
  ASSERT_TRUE(Draw(bar, 0, ODS_HOTLIGHT));
  EXPECT_EQ(Px(0, 0), kHighlight);
  EXPECT_EQ(Px(1, 1), kSelBack);
  EXPECT_EQ(Px(kR, 5), kMenuBar);            // no shadow
  ASSERT_TRUE(Draw(bar, 0, ODS_SELECTED));
  EXPECT_EQ(Px(0, 0), kBtnShadow);
  EXPECT_EQ(Px(1, 1), kSideBar);
  // Shadow over the bar colour (236, 233, 216): weights 64, 43, 21 of black.
  EXPECT_EQ(Px(kR, 2), kMenuBar);
  EXPECT_EQ(Px(kR, 3), RGB(177, 175, 162));  // round(c * 191 / 255)
  EXPECT_EQ(Px(kR + 1, 3), RGB(196, 194, 180));  // round(c * 212 / 255)
  EXPECT_EQ(Px(kR + 2, H - 1), RGB(217, 214, 198));  // round(c * 234 / 255)
  m.DisplayShadow(false);
  ASSERT_TRUE(Draw(bar, 0, ODS_SELECTED));
  EXPECT_EQ(Px(kR, 3), kMenuBar);
}

TEST_F(PainterTest, CustomStyleEventsAndColours) {
  m.DrawStyle(2);
  m.UseSystemFont(false);
  m.UserSideBarColour(RGB(0, 200, 0));
  m.UserSelectedMenuBackColour(RGB(200, 0, 0));
  m.UserSelectedMenuBorderColour(RGB(0, 0, 200));
  std::vector<std::string> fonts, hovers;
  m.Events.CustomDrawItemFont = [&](FontObject& f, std::string& c, int32_t& fore) {
    fonts.push_back(c + "/" + f.Name);
    c = "ignored";
    fore = RGB(255, 0, 0);
  };
  m.Events.CustomDrawItemHoverFont = [&](FontObject&, std::string& c, int32_t&, int32_t& back, int32_t& border) {
    hovers.push_back(c);
    EXPECT_EQ(back, static_cast<int32_t>(RGB(200, 0, 0)));
    border = RGB(0, 100, 100);
  };
  ASSERT_TRUE(Draw(pop, 0, ODS_SELECTED));
  EXPECT_EQ(Px(0, 3), RGB(0, 200, 0));
  EXPECT_EQ(Px(1, 0), RGB(0, 100, 100));  // the border the handler returned
  EXPECT_EQ(Px(2, 1), RGB(200, 0, 0));
  ASSERT_TRUE(Draw(pop, 3, 0, 9));
  EXPECT_EQ(fonts, (std::vector<std::string>{"Open/Tahoma"}));  // a separator has no label
  EXPECT_EQ(hovers, (std::vector<std::string>{"Open"}));
  EXPECT_EQ(highlights, (std::vector<std::string>{"Open"}));
  // The colour the handler set stays the control's text colour.
  EXPECT_EQ(m.m_lTextColour, static_cast<int32_t>(RGB(255, 0, 0)));
}

TEST_F(PainterTest, ForeignRequestsRefused) {
  DRAWITEMSTRUCT d;
  d.CtlType = ODT_MENU;
  d.itemID = 999;
  d.hwndItem = HWND(pop.v);
  d.hDC = dc.hdc();
  d.rcItem = RECT{0, 0, kR, H};
  d.itemData = DataOf(pop, 0);
  EXPECT_FALSE(m.DrawMenuItem(&d));
  EXPECT_EQ(highlights, (std::vector<std::string>{""}));
  EXPECT_EQ(Px(0, 0), kBg);
  d.CtlType = ODT_LISTBOX;
  EXPECT_FALSE(m.DrawMenuItem(&d));
  EXPECT_EQ(highlights.size(), 1u);
}

// ---- the popup frame ----

class FrameTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    back = Top(0, 0, 400, 300);  // white (the class brush is the window colour)
    popup = Top(40, 50, 100, 80, WS_POPUP);  // not shown: the frame sees what lies behind
    UpdateWindow(back);
    test::Pump();
    m.RefreshMetrics();
    m.m_lPopupLeft = 40;
    m.m_lPopupTop = 50;
    ASSERT_EQ(m.m_lFrameWidth, 3);
  }
  COLORREF Px(int x, int y) { return static_cast<COLORREF>(frame->GetPixel(x, y)); }
  static COLORREF Grey(int v) { return RGB(v, v, v); }
  ctxHookMenu m;
  HWND back, popup;
  cMemDC* frame = nullptr;
};

TEST_F(FrameTest, BorderStripAndBlendedShadow) {
  frame = m.GetPopupFrame(popup);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(m.GetPopupFrame(popup), frame);  // cached
  ASSERT_EQ(frame->Width(), 100);
  // XR = 100 - 6 + 1 = 95, YB = 80 - 6 + 3 = 77.
  EXPECT_EQ(Px(0, 0), kBtnShadow);
  EXPECT_EQ(Px(94, 76), kBtnShadow);
  EXPECT_EQ(Px(1, 1), kWhite);
  EXPECT_EQ(Px(1, 2), kSideBar);                       // strip (1, 2)-(H + 4, YB - 2)
  EXPECT_EQ(Px(m.m_lItemHeight + 3, 74), kSideBar);
  EXPECT_EQ(Px(m.m_lItemHeight + 4, 40), kWhite);
  EXPECT_EQ(Px(1, 75), kWhite);
  // Right shadow over white: 255 - round(b(k) * f(y) / 4).
  struct P {
    int x, y, v;
  };
  const P pts[] = {
      {95, 10, 255 - 64}, {96, 10, 255 - 43}, {97, 10, 255 - 21},  // full depth
      {95, 3, 255 - 16},  {95, 4, 255 - 32},  {95, 5, 255 - 48},  {95, 6, 255 - 64},  // fading in
      {96, 3, 255 - 11},  {95, 2, 255},       {98, 10, 255},       // above it, and beyond it
      {95, 76, 255 - 64},
      // Bottom rows from x = U + J + 3 = 1: weights -16 and 0 at x = 1, 2 count as 0.
      {1, 77, 255},       {2, 77, 255},       {3, 77, 255 - 16},  {6, 77, 255 - 64},
      {50, 77, 255 - 64}, {50, 78, 255 - 43}, {50, 79, 255 - 21},
      {95, 77, 255 - 48}, {96, 77, 255 - 32}, {97, 77, 255 - 16},  // fading out: g = 3, 2, 1
      {95, 78, 255 - 32}, {96, 78, 255 - 21}, {98, 77, 255},
  };
  for (const P& p : pts) EXPECT_EQ(Px(p.x, p.y), Grey(p.v)) << p.x << "," << p.y;
}

TEST_F(FrameTest, PlainSchemeSolidBandAndNoShadow) {
  Settings().highContrast = true;
  m.RefreshMetrics();
  Settings().highContrast = false;
  frame = m.GetPopupFrame(popup);
  // (1, 77)-(97, 79) and (95, 3)-(97, 77), exclusive.
  EXPECT_EQ(Px(1, 77), kBtnShadow);
  EXPECT_EQ(Px(96, 78), kBtnShadow);
  EXPECT_EQ(Px(50, 79), kWhite);
  EXPECT_EQ(Px(97, 40), kWhite);
  EXPECT_EQ(Px(95, 3), kBtnShadow);
  EXPECT_EQ(Px(95, 2), kWhite);
  EXPECT_EQ(Px(0, 0), RGB(0, 0, 0));  // border in the plain scheme: button text

  ctxHookMenu n;
  n.RefreshMetrics();
  n.DisplayShadow(false);
  n.m_lPopupLeft = 40;
  n.m_lPopupTop = 50;
  frame = n.GetPopupFrame(popup);
  EXPECT_EQ(Px(96, 10), kWhite);
  EXPECT_EQ(Px(50, 78), kWhite);
  EXPECT_EQ(Px(0, 0), kBtnShadow);
}

TEST_F(FrameTest, CapturesTheScreenBehind) {
  HWND red = Top(130, 100, 50, 50);
  test::Pump();
  HDC wdc = GetDC(red);
  HBRUSH b = CreateSolidBrush(RGB(255, 0, 0));
  RECT rc{0, 0, 50, 50};
  FillRect(wdc, &rc, b);
  DeleteObject(b);
  ReleaseDC(red, wdc);
  frame = m.GetPopupFrame(popup);
  // Screen (135, 110) is frame (95, 60): red darkened by 64.
  EXPECT_EQ(Px(95, 60), RGB(191, 0, 0));
  EXPECT_EQ(Px(98, 60), RGB(255, 0, 0));
}

}  // namespace

namespace {

// A 16 x 16 picture: the left half red, the right half white.
cMemDC::Picture TwoTone() {
  cMemDC dc;
  dc.Init(16, 16);
  dc.FillRect(0, 0, 8, 16, RGB(255, 0, 0));
  dc.FillRect(8, 0, 16, 16, RGB(255, 255, 255));
  HBITMAP none;
  return cMemDC::BitmapToPicture(dc.DetachBitmap(none));
}

TEST_F(PainterTest, ItemPicturesPerStateAndStyle) {
  m.SetBitmapByCaption("mnuOpen", TwoTone(), 0xFF00FF);
  m.SetBitmapByCaption("mnuGrid", TwoTone(), 0xFF00FF);
  m.SetBitmapByCaption("mnuGone", TwoTone(), 0xFF00FF);
  m.GetMenuControls = [] {
    return std::vector<ctxHookMenu::MenuControl>{
        {"mnuFile", -1, "File"}, {"mnuOpen", -1, "&Open\tCtrl+O"}, {"mnuGrid", -1, "Grid"}, {"mnuGone", -1, "Gone"}};
  };
  const int c = (H - 16 - 1) / 2 - 1;
  // Normal: the picture one pixel into its (S + 2) canvas, at (c + 2, c).
  ASSERT_TRUE(Draw(pop, 0, 0));
  EXPECT_EQ(Px(c + 3, c + 1), RGB(255, 0, 0));
  EXPECT_EQ(Px(c + 3 + 8, c + 1), kWhite);
  EXPECT_EQ(Px(c + 2, c + 1), kSideBar);  // magenta around it is left out
  // Checked: the box and the unprocessed picture, no mark.
  ASSERT_TRUE(Draw(pop, 1, 0));
  const int a = (H - 16 - 1) / 2, b = (H - 16 - 5) / 2;
  EXPECT_EQ(Px(a, b), kHighlight);
  EXPECT_EQ(Px(c + 3, c + 1), RGB(255, 0, 0));
  EXPECT_EQ(Px(c + 3 + 15, c + 1 + 15), kWhite);
  // Grayed (MF_GRAYED only; MF_DISABLED is its own bit): prepared as normal.
  m.MenuDrawStyle(2);
  ASSERT_TRUE(Draw(pop, 0, 0));
  // Faded: Blend(side bar (239, 237, 222), red, 70).
  EXPECT_EQ(Px(c + 3, c + 1), RGB(251, 65, 61));
  // Hot in style 2: one up and left, with a shadow two pixels down-right.
  ASSERT_TRUE(Draw(pop, 0, ODS_SELECTED));
  EXPECT_EQ(Px(c + 2, c), RGB(255, 0, 0));
  const COLORREF shadow = RGB((198 * 70 + 172 * 185 + 127) / 255, (214 * 70 + 168 * 185 + 127) / 255,
                              (239 * 70 + 153 * 185 + 127) / 255);  // Blend(sel back, button shadow, 70)
  EXPECT_EQ(Px(c + 2 + 16, c + 16), shadow);
  // Disabled (MF_DISABLED) in style 2: dark pixels become the button shadow,
  // light ones vanish; one pixel up and left.
  EnableMenuItem(pop, 23, MF_BYCOMMAND | MF_DISABLED);
  ASSERT_TRUE(Draw(pop, 2, 0));
  EXPECT_EQ(Px(c + 2, c), kBtnShadow);
  EXPECT_EQ(Px(c + 2 + 8, c), kSideBar);
  m.MenuDrawStyle(1);
  ASSERT_TRUE(Draw(pop, 2, 0));
  EXPECT_EQ(Px(c + 2, c), RGB(255, 0, 0));
  EXPECT_EQ(Px(c + 2 + 8, c), kWhite);
}

}  // namespace

namespace {

TEST_F(PainterTest, RightToLeftMirrorsTheColumnAndTheMark) {
  m.RightToLeft(true);
  ASSERT_TRUE(Draw(pop, 1, 0));  // checked, no picture
  // Column (R - H - 4, T)-(R - 1, B); text area (L, T)-(R - H - 4, B).
  EXPECT_EQ(Px(kR - H - 4, 1), kSideBar);
  EXPECT_EQ(Px(kR - 2, H - 2), kSideBar);
  EXPECT_EQ(Px(kR - H - 5, 1), kWhite);
  EXPECT_EQ(Px(0, 1), kWhite);
  // The box at (R + a - H - 4, T + b) and the mark's short stroke from
  // x = R - H \ 2 - 6.
  const int S = 16, a = (H - S - 1) / 2, b = (H - S - 5) / 2;
  EXPECT_EQ(Px(kR + a - H - 4, b), kHighlight);
  const int p = kR - H / 2 - 6, ym = H / 2;
  EXPECT_EQ(Px(p, ym - 1), kBlack);
  EXPECT_EQ(Px(p + 2, ym + 1), kBlack);
}

}  // namespace
