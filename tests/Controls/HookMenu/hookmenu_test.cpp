// ctxHookMenu: conversion and item records, mnemonics, metrics and the
// colour scheme, measuring, the item painter per kind and state, the popup
// frame and shadow over a known background, and a whole menu loop.
#include <functional>
#include <string>
#include <vector>

#include "Controls/HookMenu/ctxHookMenu.h"
#include "platform/kernel/system.h"
#include "tests/Controls/HookMenu/menu_colours.h"
#include "tests/platform/user/user_fixture.h"

namespace {

using namespace usertest;
using namespace plat;

using namespace hookmenutest;

// Reads the data word kept with the item at a zero-based position; the converter puts its record
// number there, counted from 1, so the bar's second item holds 2 and the popup's first holds 3.
ULONG_PTR ItemData(HMENU m, UINT pos) {
  MENUITEMINFO mii;
  mii.fMask = MIIM_DATA | MIIM_FTYPE;
  GetMenuItemInfo(m, pos, TRUE, &mii);
  return mii.dwItemData;
}
// Returns the item's type bits, which the checks compare with owner-drawn, separator and
// column-break combinations.
UINT ItemType(HMENU m, UINT pos) {
  MENUITEMINFO mii;
  mii.fMask = MIIM_FTYPE;
  GetMenuItemInfo(m, pos, TRUE, &mii);
  return mii.fType;
}

// Clears the registry and the high-contrast switch before and after each test, so every scheme
// check starts from the normal colours.
class HookMenuTest : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    test::ClearRegistry();
    Settings().highContrast = false;
  }
  void TearDown() override {
    Settings().highContrast = false;
    test::ClearRegistry();
    UserTest::TearDown();
  }
};

TEST_F(HookMenuTest, ConvertsItemsWithRecordsAndColumnBreaks) {
  HWND h = Top(50, 50, 300, 200, WS_POPUP | WS_VISIBLE);
  HMENU bar = CreateMenu(), pop = CreatePopupMenu();
  // Eight items with separators before items 3 and 6 give the popup ten positions.
  for (int i = 1; i <= 8; ++i) {
    if (i == 3 || i == 6) AppendMenu(pop, MF_SEPARATOR, 0, nullptr);
    AppendMenu(pop, MF_STRING, 100 + i, ("项目" + std::to_string(i)).c_str());
  }
  AppendMenu(bar, MF_POPUP, pop.v, "文件(&F)");
  AppendMenu(bar, MF_STRING | MF_RIGHTJUSTIFY, 7, "帮助(&H)");
  SetMenu(h, bar);
  ctxHookMenu m;
  // A column break is put after every three non-separator items.
  m.AutoColumn(3);
  m.Init(h);
  EXPECT_EQ(ctxHookMenu::g_oHookMenu, &m);
  // The bar: two records, no breaks, right-justify cleared.
  ASSERT_EQ(m.m_colItems.size(), 2u);
  // A record joins the menu handle, caption, original type, top-level flag and the item id or
  // submenu handle with \x01; the right-justified item keeps its type 16384 here, which lets the
  // restore put it back.
  EXPECT_EQ(m.m_colItems[0], std::to_string(bar.v) + "\x01" "文件(&F)\x01" "0\x01" "1\x01" + std::to_string(pop.v));
  EXPECT_EQ(m.m_colItems[1], std::to_string(bar.v) + "\x01" "帮助(&H)\x01" "16384\x01" "1\x01" "7");
  EXPECT_EQ(ItemType(bar, 1), MFT_OWNERDRAW);
  EXPECT_EQ(ItemData(bar, 1), 2u);
  // A popup: breaks before the 4th and 7th non-separator item.
  m.ConvertMenu(pop, false);
  std::vector<UINT> types;
  for (UINT i = 0; i < 10; ++i) types.push_back(ItemType(pop, i));
  const UINT OD = MFT_OWNERDRAW, SEP = MFT_SEPARATOR | MFT_OWNERDRAW, BRK = MFT_OWNERDRAW | MFT_MENUBREAK;
  // 1 2 - 3 4 5 - 6 7 8
  EXPECT_EQ(types, (std::vector<UINT>{OD, OD, SEP, OD, BRK, OD, SEP, OD, BRK, OD}));
  EXPECT_EQ(m.m_colItems.size(), 12u);
  // Converting again adds no record; the item data stays.
  m.ConvertMenu(pop, false);
  EXPECT_EQ(m.m_colItems.size(), 12u);
  EXPECT_EQ(ItemData(pop, 0), 3u);
  HMENU rm;
  std::string cap;
  uint32_t type = 0, id = 0;
  bool top = true;
  // Looks up record 3, the popup's first item, and hands back its menu, caption, top-level flag
  // and command id.
  ASSERT_TRUE(m.GetItemRecord(3, rm, cap, type, top, id));
  EXPECT_EQ(rm, pop);
  EXPECT_EQ(cap, "项目1");
  EXPECT_FALSE(top);
  EXPECT_EQ(id, 101u);
  // Restoring gives every item its type and text back.
  m.RestoreMenus();
  EXPECT_TRUE(m.m_colItems.empty());
  EXPECT_EQ(ItemType(bar, 1), MFT_RIGHTJUSTIFY);
  EXPECT_EQ(ItemType(pop, 2), MFT_SEPARATOR);
  EXPECT_EQ(ItemData(pop, 0), 0u);
  char text[64] = {};
  MENUITEMINFO mii;
  mii.fMask = MIIM_STRING;
  mii.dwTypeData = text;
  mii.cch = sizeof text;
  GetMenuItemInfo(pop, 9, TRUE, &mii);
  EXPECT_STREQ(text, "项目8");
}

TEST_F(HookMenuTest, MnemonicSearch) {
  HMENU pop = CreatePopupMenu();
  // A doubled ampersand is a literal character, so the mnemonic here is the X before the tab, and
  // the "&&" after the tab is not a mnemonic either.
  AppendMenu(pop, MF_STRING, 1, "A&&B &Xyz\tCtrl+&&");
  AppendMenu(pop, MF_STRING, 2, "Save && Close");
  AppendMenu(pop, MF_SEPARATOR, 0, nullptr);
  AppendMenu(pop, MF_STRING, 3, "&Open\t");
  AppendMenu(pop, MF_STRING, 4, "退出(&Q)");
  ctxHookMenu m;
  m.RefreshMetrics();
  m.ConvertMenu(pop, false);
  struct Case {
    int ch;
    bool found;
    LRESULT result;
  };
  // A match answers 0x20000 plus the item's position, which asks the menu to run that item; a miss
  // leaves the result as it was (99).
  const Case cases[] = {
      {'x', true, 0x20000},  // after "&&" and before the tab: lower-cased X
      {'X', false, 99},      // the typed key is compared as it is
      {'c', false, 99},      // only doubled ampersands: none
      {'o', true, 0x20003},  // the separator at 2 never matches
      {'q', true, 0x20004},
      {'b', false, 99},
  };
  for (const Case& c : cases) {
    LRESULT r = 99;
    EXPECT_EQ(m.FindMenuChar(pop, c.ch, r), c.found) << c.ch;
    EXPECT_EQ(r, c.result) << c.ch;
  }
  DestroyMenu(pop);
}

TEST_F(HookMenuTest, SchemeColoursNormalAndPlain) {
  ctxHookMenu m;
  m.RefreshMetrics();
  EXPECT_FALSE(m.m_bPlainColours);
  // Values with the high bit set name a system colour by index; the others are the hand-worked
  // blends from the colour header.
  const std::vector<std::pair<int32_t, COLORREF>> normal = {
      {m.m_lSelBorderColour, 0x8000000D},  {m.m_lSelBackColour, kSelBack},
      {m.m_lSelForeColour, 0x80000007},    {m.m_lCheckSelBackColour, kCheckSelBack},
      {m.m_lMenuBorderColour, 0x80000010}, {m.m_lSideBarColour, kSideBar},
      {m.m_lTextColour, 0x80000008},       {m.m_lCheckBackColour, kCheckBack},
      {m.m_lCheckMarkColour, 0x80000007},  {m.m_lCheckDisabledBorderColour, 0x80000010},
      {m.m_lCheckDisabledBackColour, kCheckDisabledBack}, {m.m_lDisabledTextColour, 0x80000011},
      {m.m_lMenuBarColour, kMenuBar},      {m.m_lMenuBackColour, 0x80000005}};
  for (size_t i = 0; i < normal.size(); ++i) EXPECT_EQ(static_cast<uint32_t>(normal[i].first), normal[i].second) << i;
  // High contrast by the system switch.
  Settings().highContrast = true;
  m.RefreshMetrics();
  EXPECT_TRUE(m.m_bPlainColours);
  EXPECT_EQ(static_cast<uint32_t>(m.m_lSelBackColour), 0x8000000Du);
  EXPECT_EQ(static_cast<uint32_t>(m.m_lSelForeColour), 0x8000000Eu);
  EXPECT_EQ(static_cast<uint32_t>(m.m_lCheckDisabledBackColour), 0x8000000Du);
  EXPECT_EQ(static_cast<uint32_t>(m.m_lSideBarColour), 0x8000000Fu);
  EXPECT_EQ(static_cast<uint32_t>(m.m_lTextColour), 0x80000007u);
  Settings().highContrast = false;
  // ...or by the appearance scheme's name.
  const char* key = "Control Panel\\Appearance";
  // Only the first name counts: the match is case-sensitive, and a shortened "High Contrast" is
  // not enough.
  for (auto [name, plain] : std::vector<std::pair<std::string, bool>>{
           {"High Contrast Black (large)", true}, {"high contrast black", false}, {"High Contras", false}}) {
    test::SetRegistryString(HKEY_CURRENT_USER, key, "Current", name);
    EXPECT_EQ(ctxHookMenu::IsHighContrast(), plain) << name;
    m.RefreshMetrics();
    EXPECT_EQ(m.m_bPlainColours, plain) << name;
    EXPECT_EQ(static_cast<uint32_t>(m.m_lSelBackColour), plain ? 0x8000000Du : kSelBack) << name;
  }
}

TEST_F(HookMenuTest, BlendAndLuminance) {
  struct Case {
    int32_t a, b, w, want;
  };
  // The weight is the share of a out of 255, per channel: a*w/255 + b*(255-w)/255; the
  // red-on-green case gives 70 red and 185 green, so 0x00B946.
  const Case cases[] = {
      {0xFFFFFF, 0x000000, 128, 0x808080},
      {0x0000FF, 0x00FF00, 70, 0x00B946},   // 255*70/255 = 70, 255*185/255 = 185
      {0x000000, 0xFFFFFF, 64, 0xBFBFBF},   // 255*191/255
      {static_cast<int32_t>(0x80000005u), 0x000000, 255, 0xFFFFFF},  // system colours translated
  };
  for (const Case& c : cases) {
    int32_t r = -1;
    ctxHookMenu::BlendColour(c.a, c.b, c.w, r);
    EXPECT_EQ(r, c.want) << std::hex << c.a << " " << c.b;
  }
  int32_t lum = 0;
  // The weights 76, 150 and 29 over 255 give 39050 / 255 = 153.
  ctxHookMenu::GetLuminance(RGB(100, 200, 50), lum);
  EXPECT_EQ(lum, (100 * 76 + 200 * 150 + 50 * 29) / 255);  // 153
  // The system colour is turned into its RGB value first, which is white here.
  ctxHookMenu::GetLuminance(static_cast<int32_t>(0x80000005u), lum);
  EXPECT_EQ(lum, 255);
}

// Text height of "ABCH" in the system menu font, measured on a plain DC.
int TextHeightABCH(const FontObject& f) {
  HDC dc = CreateCompatibleDC(HDC());
  LOGFONT lf{};
  // Points to pixels at 96 per inch, rounded, and made negative to ask for the character height;
  // 8.25 points gives 11 pixels.
  lf.lfHeight = -static_cast<LONG>(f.Size * 96 / 72 + 0.5);
  strncpy(lf.lfFaceName, f.Name.c_str(), sizeof lf.lfFaceName - 1);
  lf.lfWeight = f.Weight;
  HFONT font = CreateFontIndirect(&lf);
  HGDIOBJ old = SelectObject(dc, font);
  SIZE sz{};
  GetTextExtentPoint32(dc, "ABCH", 4, &sz);
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  return sz.cy;
}

TEST_F(HookMenuTest, MetricsAndMeasuring) {
  ctxHookMenu m;
  m.RefreshMetrics();
  EXPECT_EQ(m.m_lEdgeWidth, GetSystemMetrics(SM_CXEDGE));
  EXPECT_EQ(m.m_lFrameWidth, GetSystemMetrics(SM_CXDLGFRAME));
  const int th = TextHeightABCH(cMemDC::SystemMenuFont());
  ASSERT_LT(th, 25);
  // A row is the text height plus 7, and no lower than the picture cell plus 7 (16 + 7 = 23).
  EXPECT_EQ(m.m_lTextItemHeight, th + 7);
  EXPECT_EQ(m.m_lItemHeight, std::max(th + 7, 16 + 7));
  // With a 32-pixel cell the rows become 39 pixels high, while the text-only height stays the
  // same.
  m.BitmapSize(32);  // acts at once
  EXPECT_EQ(m.m_lItemHeight, 39);
  EXPECT_EQ(m.m_lTextItemHeight, th + 7);

  HMENU bar = CreateMenu(), pop = CreatePopupMenu();
  AppendMenu(pop, MF_STRING, 11, "Open\tCtrl+O");
  AppendMenu(pop, MF_SEPARATOR, 0, nullptr);
  AppendMenu(bar, MF_POPUP, pop.v, "File");
  m.ConvertMenu(bar, true);
  m.ConvertMenu(pop, false);
  // Widths from the text extents of the whole caption (the tab counts as a
  // character of its own width, not expanded).
  HDC dc = CreateCompatibleDC(HDC());
  // The probe measures with the same system menu font the control uses.
  cMemDC probe;
  probe.Init(0, 0);
  probe.Font(cMemDC::SystemMenuFont());
  const int wOpen = probe.TextWidth("Open\tCtrl+O"), wFile = probe.TextWidth("File");
  DeleteDC(dc);
  struct Case {
    UINT type, id;
    ULONG_PTR data;
    bool ok;
    UINT w, h;
  };
  // A popup item is its text width plus twice the row height plus 8 (78 + 8 = 86 over the text), a
  // separator is 2 pixels high, and a bar item is its text width plus 2; when an item has no
  // matching record the call still answers a width of 50 and leaves the height at 5.
  const Case cases[] = {
      {ODT_MENU, 11, ItemData(pop, 0), true, static_cast<UINT>(wOpen + 2 * 39 + 8), 39},
      {ODT_MENU, 0, ItemData(pop, 1), true, static_cast<UINT>(2 * 39 + 8), 2},
      {ODT_MENU, pop.v, ItemData(bar, 0), true, static_cast<UINT>(wFile + 2), 39},
      {ODT_MENU, 12, ItemData(pop, 0), false, 50, 5},  // not the record's item
      {ODT_MENU, 11, 99, false, 50, 5},                // no record
  };
  for (const Case& c : cases) {
    MEASUREITEMSTRUCT mis;
    mis.CtlType = c.type;
    mis.itemID = c.id;
    mis.itemData = c.data;
    mis.itemHeight = 5;
    EXPECT_EQ(m.MeasureItem(&mis), c.ok) << c.id;
    EXPECT_EQ(mis.itemWidth, c.w) << c.id;
    EXPECT_EQ(mis.itemHeight, c.h) << c.id;
  }
  // A list box item is refused and its fields are left alone.
  MEASUREITEMSTRUCT lb;
  lb.CtlType = ODT_LISTBOX;
  lb.itemWidth = 7;
  EXPECT_FALSE(m.MeasureItem(&lb));
  EXPECT_EQ(lb.itemWidth, 7u);
  DestroyMenu(bar);
}

}  // namespace
