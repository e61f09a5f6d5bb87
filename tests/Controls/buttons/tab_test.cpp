// The tab container: merging stored entries with the pages at the show, the
// layout and hit tests on overlapping tabs, switches, AutoSize and the image
// list lookup.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Controls/buttons/QImageList.h"
#include "Controls/buttons/QTab.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/kernel/clock.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/form.h"
#include "tests/support/runtime/form_driver.h"

using namespace plat;
using namespace plat::rt;

namespace {

class TabStripForm : public Form {
 public:
  QImageList ilTab;
  QTab tab;
  PictureBox picA, picB, picC;
  std::vector<int> clicks;
  TabStripForm()
      : Form("frmTab", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(400, 300), {
        Row("ilTab", ilTab, px(350, 250, 36, 36), ""),
        Row("tab", tab, px(10, 10, 300, 200),
            R"(AutoSize = True  ImageListName = "nope"  TabCount = 2  TabPro_Name0 = "picB"  TabPro_Caption0 = "乙页"
               TabPro_Name1 = "gone"  TabPro_Caption1 = "没了")"),
        Row("picA", picA, px(0, 0, 200, 100), R"(Tag = " 甲页 ")").In(tab),
        Row("picB", picB, px(0, 0, 150, 80), "").In(tab),
        Row("picC", picC, px(0, 0, 120, 60), "").In(tab),
    });
    tab.Events.TabClick = [this](int16_t i) { clicks.push_back(i); };
  }
};

using TabTest = formtest::FormTest;

}  // namespace

TEST_F(TabTest, ShowMergesStoredEntriesByName) {
  TabStripForm f;
  f.Show();
  test::Pump();
  QTab& t = f.tab;
  ASSERT_EQ(t.TabCount(), 3);
  EXPECT_EQ(t.TabName(0), "picA");
  EXPECT_EQ(t.TabCaption(0), "甲页");   // Tag, trimmed
  EXPECT_EQ(t.TabCaption(1), "乙页");   // stored caption carried by name
  EXPECT_EQ(t.TabCaption(2), "picC");  // no Tag: the name
  EXPECT_EQ(t.TabName(3), "");
  EXPECT_EQ(t.ImageList(), &f.ilTab);  // no list of that name: the first one
  EXPECT_EQ(t.ImageListName(), "ilTab");
  EXPECT_EQ(t.TabHwnd(1), std::to_string(f.picB.hWnd().value()));
  // Captions: trimmed, spaces only change nothing, one character still 50 wide.
  t.TabCaption(2, "   ");
  EXPECT_EQ(t.TabCaption(2), "picC");
  t.TabCaption(2, " C ");
  EXPECT_EQ(t.TabCaption(2), "C");
  t.Refresh();
  EXPECT_EQ(t.Entry(2).width, 50);
}

TEST_F(TabTest, SwitchesClampAndSkipHiddenTabs) {
  TabStripForm f;
  f.Show();
  test::Pump();
  QTab& t = f.tab;
  f.clicks.clear();
  t.TabCurrentIndex(99);
  EXPECT_EQ(t.TabCurrentIndex(), 2);
  t.TabCurrentIndex(-1);
  EXPECT_EQ(t.TabCurrentIndex(), 0);
  EXPECT_EQ(f.clicks, (std::vector<int>{2, 0}));
  // AutoSize: a 200 x 100 page in the normal look makes 210 x 133.
  EXPECT_EQ(t.lWidth(), 210);
  EXPECT_EQ(t.lHeight(), 133);
  EXPECT_TRUE(IsWindowVisible(f.picA.hWnd()));
  EXPECT_FALSE(IsWindowVisible(f.picB.hWnd()));
  t.TabVisible(1, false);
  f.clicks.clear();
  t.TabCurrentIndex(1);
  EXPECT_EQ(t.TabCurrentIndex(), 0);
  EXPECT_TRUE(f.clicks.empty());
  t.ThinFrame(true);
  t.TabCurrentIndex(0);  // the same tab again: a whole switch
  EXPECT_EQ(f.clicks, (std::vector<int>{0}));
  EXPECT_EQ(t.lWidth(), 206);
  EXPECT_EQ(t.lHeight(), 129);
}

TEST_F(TabTest, HitTestsOnOverlappingTabs) {
  TabStripForm f;
  f.Show();
  test::Pump();
  QTab& t = f.tab;
  t.TabCurrentIndex(2);
  const QTab::TabEntry& e0 = t.Entry(0);
  const QTab::TabEntry& e1 = t.Entry(1);
  EXPECT_EQ(e1.left, e0.left + e0.width - 20);  // neighbours overlap by 20
  f.clicks.clear();
  // The first 10 overlapping pixels: tab 1, then tab 0 (two events, tab 0 ends current).
  test::MouseDown(t.hWnd(), e1.left + 6 + 5, 12);
  test::MouseUp(t.hWnd(), e1.left + 6 + 5, 12);
  EXPECT_EQ(f.clicks, (std::vector<int>{1, 0}));
  EXPECT_EQ(t.TabCurrentIndex(), 0);
  // The last 10: tab 1 only.
  f.clicks.clear();
  test::AdvanceClock(1000);
  test::MouseDown(t.hWnd(), e1.left + 6 + 15, 12);
  test::MouseUp(t.hWnd(), e1.left + 6 + 15, 12);
  EXPECT_EQ(f.clicks, (std::vector<int>{1}));
  // Below the strip nothing is selected.
  f.clicks.clear();
  test::AdvanceClock(1000);
  test::MouseDown(t.hWnd(), e0.left + 20, 26);
  test::MouseUp(t.hWnd(), e0.left + 20, 26);
  EXPECT_TRUE(f.clicks.empty());
}

TEST_F(TabTest, StoredPropertiesRoundTrip) {
  DesignHost host;
  QTab t;
  host.PlaceFrom(t, "tab", RECT{0, 0, 200, 100},
                 R"(TabCount = 1  TabPro_Name0 = "p"  TabPro_Caption0 = "页"  TabPro_Visible0 = False  ThinFrame = True)");
  const std::string saved = host.Save(t);
  EXPECT_NE(saved.find("TabPro_Visible0 = False"), std::string::npos) << saved;
  EXPECT_NE(saved.find("ThinFrame = True"), std::string::npos);
  EXPECT_NE(saved.find("TabPro_Caption0 = \"页\""), std::string::npos);
  host.Unload();
}
