// ctxCoolList: the item store, selection, order, search, column edges,
// scrolling events, and the painted looks of rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Controls/HookMenu/ctxCoolList.h"
#include "platform/base/errors.h"
#include "platform/gdi/gdi.h"

namespace {

using namespace plat;

int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const RuntimeError& e) {
    return e.Number;
  }
  return 0;
}

class CoolListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface.Init(200, 400);
    list.SetSurface(surface.hdc(), 200, 400);
    h = list.m_lRowHeight;
    ASSERT_GT(h, 5);
    // Ten whole rows.
    list.SetSurface(surface.hdc(), 200, 10 * h);
    list.Events.ListIndexChange = [this] { events.push_back("ListIndexChange"); };
    list.Events.Scroll = [this] { events.push_back("Scroll"); };
    list.Events.TopIndexChange = [this] { events.push_back("TopIndexChange"); };
  }
  void Add(const std::string& t, int16_t data = 0) {
    int16_t d = data;
    cMemDC::Picture none;
    list.AddItem(t, 0, 0, d, none);
  }
  COLORREF Px(int x, int y) { return static_cast<COLORREF>(surface.GetPixel(x, y)); }
  cMemDC surface;
  ctxCoolList list;
  int h = 0;
  std::vector<std::string> events;
};

TEST_F(CoolListTest, ItemsAndSeparators) {
  Add("+\t-\tx");
  Add("-");
  Add("a\t-x");
  EXPECT_EQ(list.ListCount(), 3);
  EXPECT_EQ(list.m_aItems.size(), 4u);  // the spare
  EXPECT_TRUE(list.ItemSeperator(0));
  EXPECT_FALSE(list.ItemSeperator(1));
  EXPECT_FALSE(list.ItemSeperator(2));
  EXPECT_FALSE(list.ItemSeperator(7));  // past the end: False
  EXPECT_EQ(list.ItemData(-1), 0);     // reading ItemData never fails
  EXPECT_EQ(list.ItemData(99), 0);
  EXPECT_EQ(ErrorOf([&] { list.ItemText(3); }), 381);
  EXPECT_EQ(ErrorOf([&] { list.ItemText(-1); }), 9);
  list.ModifyItem(2, "", -1, 7);  // text and icon unchanged
  EXPECT_EQ(list.ItemText(2), "a\t-x");
  EXPECT_EQ(list.ItemIconSelected(2), 7);
  list.ItemText(0, "plain");
  EXPECT_TRUE(list.ItemSeperator(0));  // the flag stays
}

TEST_F(CoolListTest, InsertRemoveAndTheCurrentItem) {
  cMemDC::Picture none;
  int16_t d = 0;
  EXPECT_EQ(ErrorOf([&] { list.InsertItem(0, "x", 0, 0, d, none); }), 381);
  for (int i = 0; i < 5; ++i) Add("item" + std::to_string(i));
  list.ListIndex(2);
  events.clear();
  list.InsertItem(1, "new", 0, 0, d, none);
  EXPECT_EQ(list.ListIndex(), 3);  // the same item
  EXPECT_EQ(list.ItemText(3), "item2");
  EXPECT_EQ(events, (std::vector<std::string>{"ListIndexChange"}));
  list.InsertItem(list.ListCount(), "last", 0, 0, d, none);  // Index = ListCount appends
  EXPECT_EQ(list.ItemText(6), "last");
  events.clear();
  list.RemoveItem(5);  // after the current one: nothing raised
  EXPECT_TRUE(events.empty());
  list.RemoveItem(3);  // the current one
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(events, (std::vector<std::string>{"ListIndexChange"}));
  EXPECT_EQ(ErrorOf([&] { list.RemoveItem(5); }), 381);
  EXPECT_EQ(ErrorOf([&] { list.ListIndex(list.ListCount()); }), 380);
  list.ListIndex(1);
  list.ListIndex(-5);
  EXPECT_EQ(list.ListIndex(), -1);
}

TEST_F(CoolListTest, SingleAndMultipleSelection) {
  for (int i = 0; i < 4; ++i) Add("i" + std::to_string(i));
  list.ListIndex(1);
  EXPECT_TRUE(list.ItemSelected(1));
  list.ItemSelected(1, false);  // single selection: never removed this way
  EXPECT_TRUE(list.ItemSelected(1));
  list.ItemSelected(3, true);   // moves it
  EXPECT_EQ(list.ListIndex(), 3);
  EXPECT_FALSE(list.ItemSelected(1));
  EXPECT_EQ(list.SelectedCount(), 1);
  list.SelectMode(1);
  list.ItemSelected(0, true);
  list.ListIndex(2);  // moves only the current item
  EXPECT_EQ(list.SelectedCount(), 2);
  list.SelectMode(0);  // back: only the current item selected
  EXPECT_EQ(list.SelectedCount(), 1);
  EXPECT_TRUE(list.ItemSelected(2));
}

TEST_F(CoolListTest, OrderFindAndTabs) {
  Add("b");
  Add("A");
  Add("a");
  list.ListIndex(1);
  list.Order();
  EXPECT_EQ(list.ItemText(0), "A");
  EXPECT_EQ(list.ItemText(1), "a");
  EXPECT_EQ(list.ItemText(2), "b");
  EXPECT_EQ(list.ListIndex(), -1);
  EXPECT_EQ(list.SelectedCount(), 0);
  list.OrderType(1);
  list.Order();
  EXPECT_EQ(list.ItemText(0), "b");
  EXPECT_EQ(list.ItemText(1), "a");
  EXPECT_EQ(list.ItemText(2), "A");

  ctxCoolList l2;
  EXPECT_EQ(ErrorOf([&] { l2.FindFirst("x", 0, true); }), 381);
  list.Clear();
  Add("abc");
  Add("xabc");
  EXPECT_EQ(list.FindFirst("ab", 0, false), 1);  // inside, not at the start
  EXPECT_EQ(list.FindFirst("AB", 0, true), 0);
  EXPECT_EQ(list.FindFirst("ab", 5, true), -1);
  EXPECT_EQ(ErrorOf([&] { list.FindFirst("ab", -1, true); }), 9);

  std::string one = "30";
  list.SetTabs(one);
  EXPECT_EQ(list.m_aTabs, (std::vector<int32_t>{0, 0}));
  std::string two = "30, 150";
  list.SetTabs(two);
  EXPECT_EQ(two, "30, 150,");
  EXPECT_EQ(list.m_aTabs, (std::vector<int32_t>{30, 150, 0}));
}

TEST_F(CoolListTest, ScrollingEvents) {
  for (int i = 0; i < 50; ++i) Add("row " + std::to_string(i));
  EXPECT_EQ(list.m_lVisibleRows, 10);
  EXPECT_TRUE(list.m_bScrollBarShown);
  EXPECT_EQ(list.m_olSB.Max(), 40);
  events.clear();
  list.TopIndex(1000);
  EXPECT_EQ(list.TopIndex(), 40);
  EXPECT_EQ(events, (std::vector<std::string>{"Scroll", "TopIndexChange", "TopIndexChange"}));
  // A ListIndex above the page scrolls it into view.
  events.clear();
  list.ListIndex(5);
  EXPECT_EQ(list.TopIndex(), 5);
  EXPECT_EQ(events, (std::vector<std::string>{"Scroll", "TopIndexChange", "ListIndexChange"}));
  list.ListIndex(30);
  EXPECT_EQ(list.TopIndex(), 21);
  // Clear on a scrolled list: Scroll and TopIndexChange, no ListIndexChange.
  events.clear();
  list.Clear();
  EXPECT_EQ(events, (std::vector<std::string>{"Scroll", "TopIndexChange"}));
  EXPECT_EQ(list.ListCount(), 0);
  EXPECT_EQ(list.ListIndex(), -1);
}

TEST_F(CoolListTest, PaintedLooks) {
  for (int i = 0; i < 3; ++i) Add("");
  const COLORREF white = RGB(255, 255, 255), highlight = RGB(49, 106, 197);
  list.ListIndex(1);
  // Look 0: the row filled with BackSelected.
  EXPECT_EQ(Px(5, h + 2), highlight);
  EXPECT_EQ(Px(5, 2), white);
  // Look 4, BoxOffset 1, BoxRadius 0: a square box one pixel inside.
  list.SelectModeStyle(4);
  list.BoxBorder(RGB(0, 0, 128));
  EXPECT_EQ(Px(0, h), white);
  EXPECT_EQ(Px(1, h + 1), RGB(0, 0, 128));
  EXPECT_EQ(Px(2, h + 2), highlight);
  EXPECT_EQ(Px(199, h + 3), white);
  EXPECT_EQ(Px(198, h + 3), RGB(0, 0, 128));
  // Look 6 without a picture: as look 0.
  list.SelectModeStyle(6);
  EXPECT_EQ(Px(0, h), highlight);
  // Look 1: BackNormal, then the row ANDed with BackSelected.
  list.SelectModeStyle(1);
  EXPECT_EQ(Px(0, h), highlight);  // white AND highlight
  list.BackNormal(RGB(0x0F, 0xF0, 0xFF));
  EXPECT_EQ(Px(0, h), RGB(49 & 0x0F, 106 & 0xF0, 197 & 0xFF));
  // Look 2: a vertical gradient from G1 at the top to G2 at the bottom.
  list.BackNormal(static_cast<int32_t>(0x80000005u));
  list.SelectModeStyle(2);
  list.BackSelectedG1(RGB(0, 0, 0));
  list.BackSelectedG2(RGB(255, 255, 255));
  EXPECT_EQ(Px(10, h), RGB(0, 0, 0));
  EXPECT_GT(GetRValue(Px(10, 2 * h - 1)), 200);
}

TEST_F(CoolListTest, ColumnModeTabsAndSeparator) {
  list.DrawStyle(2);
  std::string tabs = "30, 150";
  list.SetTabs(tabs);
  list.FontNormal(RGB(255, 0, 0));
  Add("+\tOpen\tmnuOpen");
  Add("+\t-\tx");
  // The first half from x 30 in FontNormal, the second from x 150 in COLOR_APPWORKSPACE.
  auto columns = [&](int row, COLORREF c) {
    int first = -1;
    for (int x = 0; x < 200 && first < 0; ++x)
      for (int y = row * h; y < (row + 1) * h; ++y)
        if (Px(x, y) == c) {
          first = x;
          break;
        }
    return first;
  };
  const int red = columns(0, RGB(255, 0, 0)), grey = columns(0, RGB(128, 128, 128));
  EXPECT_GE(red, 30);
  EXPECT_LT(red, 34);
  EXPECT_GE(grey, 150);
  EXPECT_LT(grey, 154);
  // The separator row: a dark grey rule from x 5, "( Seperator )" in grey.
  EXPECT_EQ(Px(5, h + 6), RGB(128, 128, 128));
  EXPECT_EQ(Px(4, h + 6), RGB(255, 255, 255));
  EXPECT_EQ(Px(5, h + 7), RGB(236, 233, 216));
  EXPECT_LT(columns(1, RGB(255, 0, 0)), 0);  // no other part drawn
}

}  // namespace

#include "platform/backend/backend.h"
#include "tests/support/runtime/form_driver.h"

namespace {

// The list as the pictures page fills it, written to a PNG to look at.
TEST_F(CoolListTest, RenderingToPng) {
  surface.FillRect(0, 0, 200, 10 * h, RGB(255, 255, 255));
  list.DrawStyle(2);
  list.SelectModeStyle(4);
  list.FontSelected(0x000040C0);
  list.BackSelected(0x00FF8080);
  list.BoxBorder(0x00800000);
  std::string tabs = "30, 150";
  list.SetTabs(tabs);
  for (const char* t : {"\t文件(&F)\tmnuFile", "+\t打开(&O)...\tmnuOpen", "\t-\tmnuSep1", "\t退出(&X)\tmnuExit",
                        "\t编辑(&E)\tmnuEdit", "+\t撤消(&U)\tmnuUndo"})
    Add(t);
  list.m_bHasFocus = true;
  list.ListIndex(1);
  backend::Screenshot shot;
  shot.width = 200;
  shot.height = 10 * h;
  shot.pixels.resize(static_cast<size_t>(shot.width * shot.height));
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      COLORREF c = Px(x, y);
      shot.pixels[static_cast<size_t>(y * shot.width + x)] =
          0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    }
  EXPECT_TRUE(backend::SaveScreenshot(shot, formtest::FormDriver::OutDir() + "/lumora_coollist.png"));
}

}  // namespace

namespace {

TEST_F(CoolListTest, KeysWheelAndMouse) {
  for (int i = 0; i < 100; ++i) Add("k" + std::to_string(i));
  int clicks = 0;
  list.Events.Click = [&] { ++clicks; };
  struct Key {
    int from, key, to;
    bool click;
  };
  const Key keys[] = {
      {85, 34, 95, false}, {95, 34, 99, false},  // PageDown: no Click
      {50, 33, 40, true},  {5, 33, 0, true},      // PageUp
      {0, 38, 0, false},   {3, 38, 2, true},      // Up: Click only when it moved
      {99, 40, 99, false}, {3, 40, 4, true},
      {50, 36, 0, true},   {50, 35, 99, true},
      {7, 32, 7, true},                           // Space: Click in every mode
  };
  for (const Key& k : keys) {
    list.ListIndex(k.from);
    clicks = 0;
    list.UserControl_KeyDown(static_cast<int16_t>(k.key), 0);
    EXPECT_EQ(list.ListIndex(), k.to) << k.from << " " << k.key;
    EXPECT_EQ(clicks, k.click ? 1 : 0) << k.from << " " << k.key;
  }
  // The wheel: five items a notch, no Click at the ends.
  struct Turn {
    int from;
    int64_t wParam;
    int to;
    bool click;
  };
  const Turn turns[] = {
      {0, 120 << 16, 0, false}, {12, 120 << 16, 7, true}, {3, 120 << 16, 0, true},
      {50, static_cast<int64_t>(static_cast<int32_t>(0xFF880000u)), 55, true},
      {99, static_cast<int64_t>(static_cast<int32_t>(0xFF880000u)), 99, false},
      {-1, static_cast<int64_t>(static_cast<int32_t>(0xFF880000u)), 4, true},
  };
  for (const Turn& t : turns) {
    list.ListIndex(t.from);
    clicks = 0;
    bool handled = false;
    LRESULT r = 0;
    HWND hw;
    UINT m = WM_MOUSEWHEEL;
    WPARAM w = static_cast<WPARAM>(t.wParam);
    LPARAM l = 0;
    list.Before(handled, r, hw, m, w, l);
    EXPECT_FALSE(handled);
    EXPECT_EQ(list.ListIndex(), t.to) << t.from;
    EXPECT_EQ(clicks, t.click ? 1 : 0) << t.from;
  }
  // The right button changes nothing but raises MouseDown.
  list.TopIndex(0);
  list.ListIndex(0);
  int downs = 0;
  list.Events.MouseDown = [&](int16_t&, int16_t&, float&, float&) { ++downs; };
  list.picDC_MouseDown(2, 0, 5, static_cast<float>(3 * h + 1));
  EXPECT_EQ(list.ListIndex(), 0);
  EXPECT_EQ(downs, 1);
  // Multiple selection: press on an unselected item and drag over three more.
  list.SelectMode(1);
  list.picDC_MouseUp(1, 0, 5, 0);
  list.picDC_MouseDown(1, 0, 5, static_cast<float>(2 * h + 1));
  for (int r = 3; r <= 5; ++r) list.picDC_MouseMove(1, 0, 5, static_cast<float>(r * h + 1));
  list.picDC_MouseUp(1, 0, 5, static_cast<float>(5 * h + 1));
  for (int i = 2; i <= 5; ++i) EXPECT_TRUE(list.ItemSelected(i)) << i;
  EXPECT_EQ(list.ListIndex(), 5);
  // ...and from a selected one the same drag deselects them.
  list.picDC_MouseDown(1, 0, 5, static_cast<float>(2 * h + 1));
  for (int r = 3; r <= 5; ++r) list.picDC_MouseMove(1, 0, 5, static_cast<float>(r * h + 1));
  list.picDC_MouseUp(1, 0, 5, static_cast<float>(5 * h + 1));
  for (int i = 2; i <= 5; ++i) EXPECT_FALSE(list.ItemSelected(i)) << i;
  // Automatic scrolling: 500 ms one pixel below, 40 ms from 24 on; above:
  // 480 ms at -1, 40 ms from -23.
  const int inner = 10 * h;
  EXPECT_EQ(list.AutoScrollInterval(inner + 1), 500);
  EXPECT_EQ(list.AutoScrollInterval(inner + 24), 40);
  EXPECT_EQ(list.AutoScrollInterval(inner + 60), 40);
  EXPECT_EQ(list.AutoScrollInterval(-1), 480);
  EXPECT_EQ(list.AutoScrollInterval(-23), 40);
}

TEST_F(CoolListTest, HoverSelectionMovesTheCurrentItem) {
  for (int i = 0; i < 5; ++i) Add("h" + std::to_string(i));
  list.HoverSelection(true);
  list.picDC_MouseMove(0, 0, 5, static_cast<float>(2 * h + 1));
  EXPECT_EQ(list.ListIndex(), 2);
  list.picDC_MouseMove(0, 0, 5, static_cast<float>(3 * h + 1));
  EXPECT_EQ(list.ListIndex(), 3);
  EXPECT_EQ(list.SelectedCount(), 1);
}

}  // namespace
