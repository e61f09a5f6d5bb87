// DrawEdge and DrawFrameControl in the system colours 20, 22, 16, 21, 15.
#include <climits>

#include "tests/platform/gdi/draw_fixture.h"

namespace drawtest {
namespace {

std::map<uint32_t, char> EdgeKeys() {
  return {{Px(kWhite), '.'},                  // untouched (and 20, highlight 255,255,255)
          {Px(RGB(241, 239, 226)), 'L'},      // 22 light
          {Px(RGB(113, 111, 100)), 'D'},      // 21 dark shadow
          {Px(RGB(172, 168, 153)), 'S'},      // 16 shadow
          {Px(RGB(236, 233, 216)), 'F'}};     // 15 face
}

TEST(DrawEdge, RaisedAndSunken) {
  Canvas c(7, 6);
  c.Fill(Px(kRed));
  RECT r{0, 0, 6, 5};
  EXPECT_TRUE(DrawEdge(c.dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST));
  EXPECT_EQ(r, (RECT{2, 2, 4, 3}));
  auto keys = EdgeKeys();
  keys[Px(kRed)] = 'r';
  // Outer ring: light top-left, dark shadow bottom-right (taking the
  // corners); inner ring: highlight and shadow.
  EXPECT_EQ(c.Map(keys), Pic({"LLLLLDr", "L...SDr", "L.rrSDr", "LSSSSDr", "DDDDDDr", "rrrrrrr"}));

  Canvas s(4, 4);
  RECT q{0, 0, 4, 4};
  EXPECT_TRUE(DrawEdge(s.dc, &q, BDR_SUNKENOUTER, BF_TOP | BF_RIGHT));
  EXPECT_EQ(q, (RECT{0, 0, 4, 4}));
  EXPECT_EQ(s.Map(EdgeKeys()), Pic({"SSS.", "....", "....", "...."}));
  EXPECT_FALSE(DrawEdge(HDC(), &q, EDGE_RAISED, BF_RECT));
  EXPECT_FALSE(DrawEdge(s.dc, nullptr, EDGE_RAISED, BF_RECT));
}

// BF_ADJUST at the ends of the coordinate range: a side moves in as far as
// the range lets it, and nothing overflows (the sanitizer build stops on
// signed overflow). The inner ring of an emptied rectangle still adjusts.
TEST(DrawEdge, AdjustAtTheEndsOfTheRange) {
  Canvas c(4, 4);
  c.Fill(Px(kRed));
  RECT hi{INT_MAX - 1, 0, INT_MAX, 10};
  EXPECT_TRUE(DrawEdge(c.dc, &hi, EDGE_RAISED, BF_RECT | BF_ADJUST));
  EXPECT_EQ(hi, (RECT{INT_MAX, 2, INT_MAX - 2, 8}));
  RECT lo{INT_MIN, INT_MIN, INT_MIN + 1, INT_MIN + 1};
  EXPECT_TRUE(DrawEdge(c.dc, &lo, EDGE_SUNKEN, BF_RECT | BF_ADJUST));
  EXPECT_EQ(lo, (RECT{INT_MIN + 2, INT_MIN + 2, INT_MIN, INT_MIN}));
  SetViewportOrgEx(c.dc, INT_MAX, INT_MAX, nullptr);
  RECT r{0, 0, 4, 4};
  EXPECT_TRUE(DrawEdge(c.dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST));
  EXPECT_EQ(r, (RECT{2, 2, 2, 2}));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(c.P(x, y), Px(kRed)) << x << "," << y;
}

TEST(DrawEdge, FrameControlPushButton) {
  Canvas c(5, 5);
  RECT r{0, 0, 5, 5};
  EXPECT_TRUE(DrawFrameControl(c.dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH));
  EXPECT_EQ(r, (RECT{0, 0, 5, 5}));
  EXPECT_EQ(c.Map(EdgeKeys()), Pic({"LLLLD", "L..SD", "L.FSD", "LSSSD", "DDDDD"}));
  EXPECT_FALSE(DrawFrameControl(c.dc, &r, 3, DFCS_BUTTONPUSH));
}

}  // namespace
}  // namespace drawtest
