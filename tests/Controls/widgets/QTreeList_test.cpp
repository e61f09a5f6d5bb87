// The tree list: add rules, row heights, fold and unfold, clicks, the
// thumbnail size rule and wheel scrolling.
#include <vector>

#include "Controls/widgets/QTreeList.h"
#include "platform/backend/test_input.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/core/stdpicture.h"
#include "tests/platform/runtime/runtime_fixture.h"
#include "tests/support/base/error_of.h"

namespace {

using namespace plat;
using namespace plat::rt;

class frmList : public Form {
 public:
  QTreeList lst;
  frmList() : Form("frmList", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(300, 300), {Row("lst", lst, px(0, 0, 218, 102), "ItemWidth = 95")});
  }
};

using TreeList = rttest::RuntimeTest;

std::string Entry(const QTreeList& l, int node, int k) { return l.NodeEntries(node).Item(k).ToString(); }

TEST_F(TreeList, AddRules) {
  frmList f;
  f.Show();
  QTreeList& l = f.lst;
  EXPECT_EQ(l.ItemWidth(), 95);
  int32_t ni = 0;
  l.AddNodeInfo(ni, "a", "1");  // no node yet: nothing
  EXPECT_EQ(l.NodeCount(), 0);
  l.AddNode("图像");
  l.AddNode("相机");
  ni = -3;
  l.AddNodeInfo(ni, "x", "1");
  EXPECT_EQ(ni, 0);
  ni = 99;
  std::string key;
  l.AddNodeInfo(ni, "y", "2", key);
  EXPECT_EQ(ni, 1);
  EXPECT_EQ(key, "y");
  // keys compare without case
  ni = 0;
  EXPECT_EQ(testsupport::ErrorOf([&] { l.AddNodeInfo(ni, "X", "dup"); }), 457);
  // Index 0, 0, 1 on an empty node: third, first, second
  l.AddNode("order");
  for (const char* s : {"first", "second", "third"}) {
    ni = 2;
    std::string k;
    l.AddNodeInfo(ni, s, "", k, std::string(s) == "third" ? 1 : 0);
  }
  ASSERT_EQ(l.NodeEntries(2).Count(), 3);
  EXPECT_EQ(Entry(l, 2, 1), "third|");
  EXPECT_EQ(Entry(l, 2, 2), "first|");
  EXPECT_EQ(Entry(l, 2, 3), "second|");
  ni = 2;
  std::string k4;
  l.AddNodeInfo(ni, "last", "", k4, 3);  // Index = count appends
  EXPECT_EQ(Entry(l, 2, 4), "last|");
}

TEST_F(TreeList, HeightsFoldAndClicks) {
  frmList f;
  f.Show();
  plat::test::Pump();
  QTreeList& l = f.lst;
  // empty: no content, scroll bar off
  l.Refresh();
  EXPECT_EQ(l.picMain.Height(), 0.0f);
  EXPECT_FALSE(l.VS.Enabled());
  l.AddNode("图像");
  int32_t ni = 0;
  l.AddNodeInfo(ni, "宽度", "640|ignored");
  l.AddNodeInfo(ni, "高度", "480");
  l.AddNode("相机");
  ni = 1;
  l.AddNodeInfo(ni, "型号", "X");
  l.Refresh();
  EXPECT_EQ(l.NodeTop(0), 0);
  EXPECT_EQ(l.NodeTop(1), 17 + 34);
  EXPECT_EQ(l.picMain.Height(), 17.0f * 5);
  HDC dc = l.picMain.hDC();
  EXPECT_EQ(GetPixel(dc, 50, 8) , 0xD2D2D2u);  // head fill
  EXPECT_EQ(GetPixel(dc, 50, 34 + 8), 0xF2F2F2u);  // second entry row's name cell at y = 34
  // click on the second entry: name cell highlighted, info shown selected
  plat::test::Click(l.picMain.hWnd(), 30, 34 + 8);
  plat::test::Pump();
  EXPECT_TRUE(l.txtInfo.Visible());
  EXPECT_EQ(l.txtInfo.Text(), "480");
  EXPECT_EQ(l.txtInfo.SelLength(), 3);
  EXPECT_EQ(GetPixel(dc, 50, 34 + 3), 0xF2F2F2u ^ 0xFFFFFFu ^ 0xFF0000u);
  plat::test::Click(l.picMain.hWnd(), 30, 17 + 8);
  plat::test::Pump();
  EXPECT_EQ(l.txtInfo.Text(), "640");  // the text after the first "|" up to the next
  // a click on a head hides the box and the highlight
  plat::test::Click(l.picMain.hWnd(), 50, 5);
  plat::test::Pump();
  EXPECT_FALSE(l.txtInfo.Visible());
  EXPECT_EQ(GetPixel(dc, 50, 17 + 3), 0xF2F2F2u);
  // the glyph folds the node
  RECT g = l.GlyphRect(0);
  plat::test::Click(l.picMain.hWnd(), g.left + 4, g.top + 4);
  plat::test::Pump();
  EXPECT_TRUE(l.NodeClosed(0));
  EXPECT_EQ(l.NodeTop(1), 17);
  EXPECT_EQ(l.picMain.Height(), 17.0f * 3);
  plat::test::Click(l.picMain.hWnd(), g.left + 4, g.top + 4);
  plat::test::Pump();
  EXPECT_FALSE(l.NodeClosed(0));
}

TEST_F(TreeList, WheelStopsAtTheEnds) {
  frmList f;
  f.Show();
  plat::test::Pump();
  QTreeList& l = f.lst;
  // viewport 100 high; content 200: 1 head + 11 rows of 17 = 204
  l.AddNode("n");
  for (int i = 0; i < 11; ++i) {
    int32_t ni = 0;
    l.AddNodeInfo(ni, "k" + std::to_string(i), "v");
  }
  l.Refresh();
  ASSERT_EQ(l.picMain.Height(), 204.0f);
  EXPECT_TRUE(l.VS.Enabled());
  EXPECT_EQ(l.VS.Max(), -104);
  bool down = false, up = true;
  for (int i = 0; i < 7; ++i) l.m_cSubclass_MouseWheel(down);
  EXPECT_EQ(l.VS.Value(), -104);  // not -119
  EXPECT_EQ(l.picMain.Top(), -104.0f);
  l.m_cSubclassSB_MouseWheel(up);
  EXPECT_EQ(l.VS.Value(), -87);
  for (int i = 0; i < 9; ++i) l.m_cSubclass_MouseWheel(up);
  EXPECT_EQ(l.VS.Value(), 0);
}

TEST_F(TreeList, WheelOverTheListAndItsScrollBar) {
  frmList f;
  f.Show();
  plat::test::Pump();
  QTreeList& l = f.lst;
  l.AddNode("n");
  int32_t ni = 0;
  l.AddNodeInfo(ni, "k", "v");
  l.Refresh();
  plat::test::Wheel(l.picMain.hWnd(), 20, 20, -120);  // everything fits: nothing moves
  plat::test::Pump();
  EXPECT_EQ(l.picMain.Top(), 0.0f);
  // content 100 pixels taller than the 100-pixel viewport: 30 + 10 x 17
  l.ItemHeadHeight(30);
  for (int i = 1; i < 10; ++i) {
    ni = 0;
    l.AddNodeInfo(ni, "k" + std::to_string(i), "v");
  }
  l.Refresh();
  ASSERT_EQ(l.picMain.Height(), 200.0f);
  // the point stays in the middle of the viewport as the content moves
  for (int i = 0; i < 6; ++i) plat::test::Wheel(l.picMain.hWnd(), 20, 50 - static_cast<int>(l.picMain.Top()), -120);
  plat::test::Pump();
  EXPECT_EQ(l.VS.Value(), -100);  // not -102
  EXPECT_EQ(l.picMain.Top(), -100.0f);
  plat::test::Wheel(l.VS.hWnd(), 8, 50, 120);
  plat::test::Pump();
  EXPECT_EQ(l.VS.Value(), -83);
  EXPECT_EQ(l.picMain.Top(), -83.0f);
}

TEST_F(TreeList, ThumbnailSizeRule) {
  frmList f;
  f.Show();
  plat::test::Pump();
  QTreeList& l = f.lst;
  std::vector<uint32_t> px(160 * 120, 0xFF336699u);
  l.AddNode("缩略图");
  int32_t ni = 0;
  std::string key;
  l.AddNodePic(ni, StdPicture::FromPixels(160, 120, px.data()), key);
  EXPECT_FALSE(key.empty());
  l.Refresh();
  // viewport 200 wide: 160 x 120 at left 20, top 17 + 2
  EXPECT_EQ(l.picMain.Height(), 17.0f + 120 + 4);
  EXPECT_EQ(GetPixel(l.picMain.hDC(), 20, 19), 0x996633u);
  EXPECT_EQ(GetPixel(l.picMain.hDC(), 179, 138), 0x996633u);
  EXPECT_EQ(GetPixel(l.picMain.hDC(), 19, 19), 0xFFFFFFu);
  EXPECT_EQ(GetPixel(l.picMain.hDC(), 180, 19), 0xFFFFFFu);
}

}  // namespace
