// The edge dialog over the main window's photo: the 29 list rows and their
// edge types, header rows passed over in the direction of travel, the
// modes, OK with the type of the current row, the plain-text list.
#include <gtest/gtest.h>

#include <set>

#include "dialogs/effects/params/frmEdge.h"
#include "filters/frame/cDIBFilter.h"
#include "platform/user/user.h"
#include "tests/dialogs/adjust/dialog_fixture.h"

using namespace plat;
using namespace plat::rt;
using Log = std::vector<std::string>;

namespace dlgtest {
namespace {

// Row, its text, its edge type (0: a header row).
struct EdgeRow {
  int32_t row;
  const char* text;
  int32_t type;
};
const EdgeRow kEdgeRows[] = {
    {0, "──────双向模板───────", 0}, {1, "Vert", 1}, {2, "Horz", 2}, {3, "VertHorz", 3},
    {4, "──────八向模板───────", 0}, {5, "North", 4}, {6, "NorthEast", 5}, {7, "East", 6}, {8, "South", 7},
    {9, "SouthEast", 8}, {10, "SouthWest", 9}, {11, "West", 10}, {12, "NorthWest", 11},
    {13, "─────拉普拉斯模板──────", 0}, {14, "Laplace1", 12}, {15, "Laplace2", 13}, {16, "Laplace3", 14},
    {17, "Laplace4", 15}, {18, "─────────────────", 0}, {19, "SOBEL模板", 16}, {20, "HOUGH", 17},
    {21, "SOBEL4模板", 19}, {22, "─────边缘检测算子──────", 0}, {23, "Roberts算子", 20}, {24, "Sobel算子", 21},
    {25, "各向同性Sobel算子(Isotropic Sobel)", 22}, {26, "拉普拉斯算子(Laplace)", 23}, {27, "Prewitt算子", 24},
    {28, "Krisch算子", 25},
};

TEST(EdgeRows, TypesOfAllRows) {
  std::set<int32_t> types;
  for (const EdgeRow& r : kEdgeRows) {
    EXPECT_EQ(frmEdge::EdgeTypeOfRow(r.row), r.type) << r.row;
    EXPECT_EQ(frmEdge::IsHeaderRow(r.row), r.type == 0) << r.row;
    if (r.type) {
      EXPECT_TRUE(types.insert(r.type).second) << r.row;
    }
  }
  // 24 types, 1 to 25 without 18.
  std::set<int32_t> want;
  for (int32_t t = 1; t <= 25; ++t)
    if (t != 18) want.insert(t);
  EXPECT_EQ(types, want);
  for (const int32_t outside : {-1, 29, 100}) EXPECT_EQ(frmEdge::EdgeTypeOfRow(outside), 0) << outside;
}

TEST_F(DialogTest, EdgeListRowsPreviewTheirTypesAndHeadersPassOn) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  Logged<frmEdge> d;
  drive.When<frmEdge>([&](frmEdge& g) {
    EXPECT_EQ(d.Take(), Log{"边缘增强(22, 2, 20)"});
    EXPECT_EQ(g.QHead1.Caption(), "边缘增强");
    EXPECT_EQ(g.cmbEdge.ListIndex(), 25);
    EXPECT_TRUE(g.optEdge(2).Value());
    EXPECT_EQ(g.txtStyle(0).Text(), "20");
    EXPECT_FALSE(f->Enabled());
    // The list as loaded: 29 rows, plain text (no owner drawing).
    ASSERT_EQ(g.cmbEdge.ListCount(), 29);
    for (const EdgeRow& r : kEdgeRows) EXPECT_EQ(g.cmbEdge.List(r.row), r.text) << r.row;
    EXPECT_EQ(GetWindowLong(g.cmbEdge.hWnd(), GWL_STYLE) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE), 0);
    drive.Advance(400);
    d.Take();
    // Every type row previews its own type at once.
    for (const EdgeRow& r : kEdgeRows) {
      if (!r.type) continue;
      g.cmbEdge.ListIndex(r.row);
      EXPECT_EQ(d.Take(), Log{"边缘增强(" + std::to_string(r.type) + ", 2, 20)"}) << r.row;
      EXPECT_EQ(g.LastRow, r.row);
    }
    // A header passes on in the direction of travel: from the row before,
    // a header lands on the row after it; from below, on the row above;
    // row 0 always on row 1.
    struct Pass {
      int32_t from, header, landed;
    };
    const Pass passes[] = {{25, 22, 21}, {3, 4, 5}, {12, 13, 14}, {14, 13, 12}, {17, 18, 19},
                           {19, 18, 17}, {21, 22, 23}, {5, 4, 3}, {1, 0, 1}, {28, 0, 1}};
    for (const Pass& p : passes) {
      g.cmbEdge.ListIndex(p.from);
      d.Take();
      g.cmbEdge.ListIndex(p.header);
      EXPECT_EQ(g.cmbEdge.ListIndex(), p.landed) << p.from << " " << p.header;
      EXPECT_EQ(g.LastRow, p.landed);
      EXPECT_EQ(d.Take(), Log{"边缘增强(" + std::to_string(frmEdge::EdgeTypeOfRow(p.landed)) + ", 2, 20)"})
          << p.from << " " << p.header;
    }
    // The modes preview at once.
    drive.Click(g.optEdge(0));
    drive.Click(g.optEdge(1));
    EXPECT_EQ(d.Take(), (Log{"边缘增强(1, 0, 20)", "边缘增强(1, 1, 20)"}));
    drive.Click(g.cmdCancel);
  });
  Open(d);
  EXPECT_TRUE(f->Enabled());
}

TEST_F(DialogTest, EdgeResetAndOk) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  Logged<frmEdge> d;
  drive.When<frmEdge>([&](frmEdge& g) {
    drive.Advance(400);
    d.Take();
    // On the defaults Reset previews once.
    drive.Click(g.cmdReset);
    EXPECT_EQ(d.Take(), Log{"边缘增强(22, 2, 20)"});
    drive.Advance(400);
    EXPECT_EQ(d.Take(), Log{});
    g.cmbEdge.ListIndex(7);
    drive.Click(g.optEdge(0));
    g.qmsStyle(0).Value(65);
    drive.Advance(400);
    d.Take();
    drive.Click(g.cmdReset);
    EXPECT_EQ(g.cmbEdge.ListIndex(), 25);
    EXPECT_TRUE(g.optEdge(2).Value());
    EXPECT_EQ(g.qmsStyle(0).Value(), 20);
    EXPECT_EQ(d.Take(), Log{"边缘增强(22, 2, 20)"});
    g.cmbEdge.ListIndex(7);  // East, type 6
    drive.Click(g.optEdge(1));
    g.qmsStyle(0).Value(65);
    drive.Click(g.cmdOK);
  });
  Open(d);
  EXPECT_FALSE(d.IsLoaded());
  cDIB want;
  ASSERT_TRUE(before.CloneDIB(want));
  cDIBFilter e;
  ASSERT_TRUE(e.边缘增强(want, 6, 1, 65));
  EXPECT_FALSE(SameBytes(want, before));
  EXPECT_TRUE(SameBytes(Document(), want));
}

// The list by arrow keys: down from row 3 passes header 4 to row 5, up
// from row 5 back to row 3; the options by arrows; Enter applies.
TEST_F(DialogTest, EdgeByKeys) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  Logged<frmEdge> d;
  drive.When<frmEdge>([&](frmEdge& g) {
    g.cmbEdge.ListIndex(3);
    drive.Advance(400);
    d.Take();
    for (int i = 0; i < 40 && GetFocus() != g.cmbEdge.hWnd(); ++i) drive.Tab();
    ASSERT_EQ(GetFocus(), g.cmbEdge.hWnd());
    drive.Key(VK_DOWN);
    EXPECT_EQ(g.cmbEdge.ListIndex(), 5);
    drive.Key(VK_UP);
    EXPECT_EQ(g.cmbEdge.ListIndex(), 3);
    EXPECT_EQ(d.Take(), (Log{"边缘增强(4, 2, 20)", "边缘增强(3, 2, 20)"}));
    for (int i = 0; i < 40 && GetFocus() != g.optEdge(2).hWnd(); ++i) drive.Tab();
    ASSERT_EQ(GetFocus(), g.optEdge(2).hWnd());
    drive.Key(VK_UP);
    EXPECT_TRUE(g.optEdge(1).Value());
    EXPECT_EQ(d.Take(), Log{"边缘增强(3, 1, 20)"});
    drive.Enter();
  });
  Open(d);
  EXPECT_FALSE(d.IsLoaded());
  cDIB want;
  ASSERT_TRUE(before.CloneDIB(want));
  cDIBFilter e;
  ASSERT_TRUE(e.边缘增强(want, 3, 1, 20));
  EXPECT_TRUE(SameBytes(Document(), want));
}

TEST_F(DialogTest, PictureOfTheEdgeDialogOverAPhoto) {
  if (!OpenPhoto(640, 480)) GTEST_SKIP() << "ImageMagick is not installed";
  frmEdge d;
  std::string shot;
  drive.When<frmEdge>([&](frmEdge& g) {
    drive.Click(g.optEdge(1));
    shot = formtest::FormDriver::Capture(g, "dialog_edge.png");
    drive.Click(g.cmdCancel);
  });
  Open(d);
  EXPECT_FALSE(shot.empty());
}

}  // namespace
}  // namespace dlgtest
