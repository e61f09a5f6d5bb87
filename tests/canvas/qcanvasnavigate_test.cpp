// The navigator: thumbnail fit and centring, the view rectangle from the
// canvas's position, and dragging it with its pinning at the edges.
#include <gtest/gtest.h>

#include <vector>

#include "canvas/qCanvasNavigate.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/kernel/clock.h"
#include "platform/runtime/form.h"
#include "tests/support/runtime/form_driver.h"

namespace {

using namespace plat;
using namespace plat::rt;

class NavForm : public Form {
 public:
  qCanvasNavigate picNavigate;
  std::vector<std::pair<int, int>> moves;
  NavForm(int w, int h) : Form("frmNav", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(w, h), {Row("picNavigate", picNavigate, px(0, 0, w, h), "")});
    picNavigate.Events.NavigateChange = [this](int32_t x, int32_t y) { moves.emplace_back(x, y); };
  }
};

using NavTest = formtest::FormTest;

TEST_F(NavTest, ThumbnailFitsCentredAndNeverEnlarged) {
  const struct { int cw, ch, W, H, l, t, w, h; } cases[] = {
      {200, 150, 100, 50, 50, 50, 100, 50},
      {200, 150, 1000, 500, 0, 25, 200, 100},
      {205, 150, 200, 150, 2, 0, 200, 150},   // 2.5 -> 2
      {207, 150, 200, 150, 4, 0, 200, 150},   // 3.5 -> 4
  };
  for (const auto& c : cases) {
    NavForm f(c.cw, c.ch);
    f.Show();
    cDIB img;
    ASSERT_TRUE(img.Create(c.W, c.H, 24, 0x224466));
    f.picNavigate.SetDIB(img);
    EXPECT_EQ(f.picNavigate.ThumbLeft(), c.l) << c.W;
    EXPECT_EQ(f.picNavigate.ThumbTop(), c.t) << c.W;
    EXPECT_EQ(f.picNavigate.ThumbWidth(), c.w) << c.W;
    EXPECT_EQ(f.picNavigate.ThumbHeight(), c.h) << c.W;
    f.Unload(5);
  }
}

TEST_F(NavTest, ViewRectangleFollowsTheCanvasAndDragsWithinTheThumbnail) {
  NavForm f(200, 150);
  f.Show();
  cDIB img;
  ASSERT_TRUE(img.Create(1000, 500, 24, 0x224466));
  qCanvasNavigate& n = f.picNavigate;
  n.SetDIB(img);
  EXPECT_FLOAT_EQ(n.ThumbScale(), 0.2f);
  // Canvas scrolled to -300 at zoom 2 with a 400 x 300 view: r = 0.1.
  n.SetNavigateRECT(-300, 10, 400, 300, 2);
  EXPECT_EQ(n.ViewLeft(), 30);
  EXPECT_EQ(n.ViewTop(), 0);
  EXPECT_EQ(n.ViewWidth(), 40);
  EXPECT_EQ(n.ViewHeight(), 30);
  // The red outline is drawn on the thumbnail.
  const COLORREF edge = GetPixel(n.picPaint.hDC(), 30, 10);
  EXPECT_GT(GetRValue(edge), 150);
  EXPECT_LT(GetGValue(edge), 100);
  HWND h = n.picPaint.hWnd();
  // A press one pixel outside does not start a drag.
  test::MouseDown(h, 71, 10);
  test::MouseMove(h, 90, 10);
  test::MouseUp(h, 90, 10);
  EXPECT_EQ(n.ViewLeft(), 30);
  EXPECT_TRUE(f.moves.empty());
  // A press on the right edge drags; past the end it pins at 200 - 40.
  test::AdvanceClock(1000);
  test::MouseDown(h, 70, 10);
  test::MouseMove(h, 80, 20);
  EXPECT_EQ(n.ViewLeft(), 40);
  EXPECT_EQ(n.ViewTop(), 10);
  test::MouseMove(h, 400, 20);
  test::MouseUp(h, 400, 20);
  EXPECT_EQ(n.ViewLeft(), 160);
  ASSERT_EQ(f.moves.size(), 2u);
  EXPECT_EQ(f.moves[0], (std::pair<int, int>{200, 50}));   // 40 / 0.2, 10 / 0.2
  EXPECT_EQ(f.moves[1], (std::pair<int, int>{800, 50}));
}

}  // namespace
