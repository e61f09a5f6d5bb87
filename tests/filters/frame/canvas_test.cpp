// Canvas size (anchors, offsets, fill) and frame expansion.
#include <gtest/gtest.h>

#include <algorithm>

#include "filters/frame/cDIBFilter.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using Px = std::vector<uint32_t>;

struct AnchorCase {
  // mode picks the anchor; w and h are the source size, ow and oh the new size. left and top are
  // the source position that lands at new pixel (0,0).
  int32_t mode, w, h, ow, oh, inL, inT;  // inL, inT: passed offset
  int32_t left, top;                      // expected offset
};

TEST(Canvas, AnchorsTable) {
  // Mode 0 centres: 4 to 8 wide gives (4 - 8) / 2 = -2. Modes 2..8 go around the edges; for mode
  // 5, 6 x 5 to 4 x 3 gives 6 - 4 = 2 and 5 - 3 = 2. Mode 1 discards the passed 9, 9, and mode 99
  // keeps the passed 1, -1.
  const AnchorCase cases[] = {
      {0, 4, 4, 8, 6, 0, 0, -2, -1},    {0, 5, 5, 4, 4, 0, 0, 0, 0},  // nearest(0.5) = 0
      {0, 7, 7, 4, 4, 0, 0, 2, 2},      {0, 5, 5, 8, 8, 0, 0, -2, -2},  // nearest(-1.5) = -2
      {1, 4, 4, 8, 6, 9, 9, 0, 0},      {2, 4, 4, 8, 6, 0, 0, -2, 0},
      {3, 4, 4, 8, 6, 0, 0, -4, 0},     {4, 4, 4, 8, 6, 0, 0, -4, -1},
      {5, 4, 4, 8, 6, 0, 0, -4, -2},    {6, 4, 4, 8, 6, 0, 0, -2, -2},
      {7, 4, 4, 8, 6, 0, 0, 0, -2},     {8, 4, 4, 8, 6, 0, 0, 0, -1},
      {5, 6, 5, 4, 3, 0, 0, 2, 2},      {255, 6, 5, 3, 3, -10, 1, 0, 1},
      {99, 4, 4, 5, 5, 1, -1, 1, -1},
  };
  for (const AnchorCase& c : cases) {
    cDIB d;
    const Px px = ftest::Noise(c.w, c.h, 21);
    ASSERT_TRUE(imgtest::MakeImage(d, c.w, c.h, 24, px));
    cDIBFilter f;
    // ResizeMap takes its arguments by reference and writes the offsets it used back into l and t.
    int32_t mode = c.mode, ow = c.ow, oh = c.oh, l = c.inL, t = c.inT, bk = 0x00FF00;
    EXPECT_TRUE(f.ResizeMap(d, mode, ow, oh, l, t, bk));
    EXPECT_EQ(l, c.left) << "mode " << c.mode;
    EXPECT_EQ(t, c.top) << "mode " << c.mode;
    ASSERT_EQ(d.Width(), c.ow);
    ASSERT_EQ(d.Height(), c.oh);
    const Px out = imgtest::ReadPixels(d);
    for (int32_t y = 0; y < c.oh; ++y)
      for (int32_t x = 0; x < c.ow; ++x) {
        // New pixel (x, y) shows source (x + left, y + top), or the fill colour outside the
        // source. For the first case, (0,0) maps to (-2,-1) and is green.
        const int32_t sx = x + c.left, sy = y + c.top;
        const bool in = sx >= 0 && sy >= 0 && sx < c.w && sy < c.h;
        const uint32_t want = in ? px[static_cast<size_t>(sy) * c.w + sx] : 0x00FF00u;
        ASSERT_EQ(out[static_cast<size_t>(y) * c.ow + x], want) << "mode " << c.mode << " at " << x << "," << y;
      }
  }
}

TEST(Canvas, DepthsAndFailure) {
  cDIB d;
  cDIBFilter f;
  // 32 bits: the new margin is transparent whatever the colour.
  ASSERT_TRUE(imgtest::MakeImage(d, 1, 1, 32, {0xFF112233}));
  int32_t mode = 1, ow = 2, oh = 1, l = 0, t = 0, bk = 0xFFFFFF;
  EXPECT_TRUE(f.ResizeMap(d, mode, ow, oh, l, t, bk));
  EXPECT_EQ(imgtest::ReadPixels(d), (Px{0xFF112233, 0}));
  // 8 bits: the palette stays, the margin takes the entry nearest the colour.
  ASSERT_TRUE(imgtest::MakeImage(d, 1, 1, 8, {0}, {0x000000, 0xF0F0F0, 0x00FF00}));
  mode = 1, ow = 3, oh = 1, bk = 0xFFFFFF;
  EXPECT_TRUE(f.ResizeMap(d, mode, ow, oh, l, t, bk));
  EXPECT_EQ(imgtest::ReadPixels(d), (Px{0, 1, 1}));
  EXPECT_EQ(d.PAL.GetRGB(2), 0x00FF00);
  // An impossible size leaves the image and reports false.
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 1, 24, {5, 6}));
  ftest::Recorder rec(f);
  // Zero width, negative height and a size too large to allocate each fail without logging a
  // progress event or touching the pixels.
  for (auto [w, h] : {std::pair{0, 5}, std::pair{5, -1}, std::pair{60000, 60000}}) {
    mode = 0, ow = w, oh = h;
    EXPECT_FALSE(f.ResizeMap(d, mode, ow, oh, l, t, bk));
    EXPECT_EQ(imgtest::ReadPixels(d), (Px{5, 6}));
  }
  EXPECT_TRUE(rec.log.empty());
}

TEST(Canvas, EmptyImage) {
  // An image without pixels gets the plain canvas at its depth: true and
  // ProgressEnd. One that never had a depth cannot be made: false.
  cDIB d;
  // Create then Destroy leaves an image with no pixels but with a depth.
  ASSERT_TRUE(d.Create(4, 3, 24));
  d.Destroy();
  cDIBFilter f;
  ftest::Recorder rec(f);
  int32_t mode = 0, ow = 3, oh = 2, l = 0, t = 0, bk = 0x00FF00;
  EXPECT_TRUE(f.ResizeMap(d, mode, ow, oh, l, t, bk));
  EXPECT_EQ(l, 0);  // nearest(0.5)
  EXPECT_EQ(t, 0);
  EXPECT_EQ(imgtest::ReadPixels(d), Px(6, 0x00FF00));
  EXPECT_EQ(rec.Text(), "E");
  // An image never created has no depth: ResizeMap fails, allocates nothing and logs nothing.
  cDIB never;
  rec.log.clear();
  EXPECT_FALSE(f.ResizeMap(never, mode, ow, oh, l, t, bk));
  EXPECT_FALSE(never.lpBits());
  EXPECT_TRUE(rec.log.empty());
}

TEST(Canvas, ExpandFrame) {
  for (int bits : {1, 4, 8, 24, 32}) {
    for (bool copyEdge : {true, false}) {
      struct B {
        int32_t l, t, r, b;
      };
      // Negative widths cut that side of the picture off.
      for (const B& b : {B{3, 3, 3, 3}, B{1, 0, 2, 4}, B{0, 0, 0, 0}, B{-2, 1, 3, -4}, B{-3, -3, -3, -3},
                         B{2, -11, -11, 2}}) {
        cDIB d;
        Px px = ftest::Noise(10, 10, 4, true);
        for (uint32_t& v : px) {
          // Keeps indexed pixels inside the palette: 0..1 at 1 bit and 0..15 at 4 and 8 bits.
          if (bits <= 8) v &= bits == 1 ? 1 : 0x0F;
          if (bits == 32) v |= 0xFF000000;  // opaque
          if (bits == 24) v &= 0xFFFFFF;
        }
        Px pal;
        // Greys spaced by 0x0F0F0F make each index a distinct colour.
        for (uint32_t i = 0; i < (bits == 1 ? 2u : 16u); ++i) pal.push_back(i * 0x0F0F0F);
        ASSERT_TRUE(imgtest::MakeImage(d, 10, 10, bits, px, bits <= 8 ? pal : Px{}));
        cDIBFilter f;
        f.ExpandFrame(d, copyEdge, b.l, b.t, b.r, b.b);
        // Negative borders subtract; for {-2, 1, 3, -4} the result is 11 x 7.
        const int32_t W = 10 + b.l + b.r, H = 10 + b.t + b.b;
        ASSERT_EQ(d.Width(), W);
        ASSERT_EQ(d.Height(), H);
        const Px out = imgtest::ReadPixels(d);
        for (int32_t y = 0; y < H; ++y)
          for (int32_t x = 0; x < W; ++x) {
            const int32_t sx = x - b.l, sy = y - b.t;
            const bool in = sx >= 0 && sy >= 0 && sx < 10 && sy < 10;
            uint32_t want = 0;
            // With copyEdge, pixels outside the source take the nearest edge pixel, so (0,0) under
            // a border of 3 reads source (0,0). Without it they are 0.
            if (in || copyEdge) want = px[static_cast<size_t>(std::clamp(sy, 0, 9)) * 10 + std::clamp(sx, 0, 9)];
            ASSERT_EQ(out[static_cast<size_t>(y) * W + x], want) << bits << " bits at " << x << "," << y;
          }
      }
    }
  }
  // Borders that leave no picture: nothing changes.
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 1, 24, {5, 6}));
  cDIBFilter f;
  // Removing one column on each side of a 2-wide image leaves none, so nothing is done.
  f.ExpandFrame(d, true, -1, 2, -1, 2);
  EXPECT_EQ(d.Width(), 2);
  EXPECT_EQ(imgtest::ReadPixels(d), (Px{5, 6}));
}

}  // namespace
