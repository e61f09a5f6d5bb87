// Unsharp mask, contour, despeckle, outline, channel repair, fragment,
// angled emboss, oil paint, video lines and the zoom, spin and fast blurs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "filters/frame/cDIBFilter.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using Px = std::vector<uint32_t>;
using ftest::Grey;
using ftest::Rgb;

void Img(cDIB& d, int W, int H, int bits, const Px& px) { EXPECT_TRUE(imgtest::MakeImage(d, W, H, bits, px)); }

// ---- uniform images and refusals, table over the members --------------------------
struct Member {
  const char* name;
  std::function<bool(cDIBFilter&, cDIB&)> run;
  bool uniformSame;  // a uniform 24-bit image stays as it is
};
const std::vector<Member>& Members() {
  static const std::vector<Member> m = {
      {"UnsharpMask", [](cDIBFilter& f, cDIB& d) { return f.UnsharpMask(d, 3, 80, 0); }, true},
      {"Despeckle", [](cDIBFilter& f, cDIB& d) { return f.Despeckle(d); }, true},
      {"RepairChannel", [](cDIBFilter& f, cDIB& d) { return f.RepairChannel(d, -60); }, true},
      {"Fragment", [](cDIBFilter& f, cDIB& d) { return f.Fragment(d, 5, 3, 30); }, true},
      {"BlurRadian", [](cDIBFilter& f, cDIB& d) { return f.BlurRadian(d, 0); }, true},
      {"BlurZoom", [](cDIBFilter& f, cDIB& d) { return f.BlurZoom(d, 1); }, true},
      {"Contour", [](cDIBFilter& f, cDIB& d) { return f.Contour(d); }, false},
      {"Outline", [](cDIBFilter& f, cDIB& d) { return f.Outline(d, -50, 5); }, false},
      {"Emboss", [](cDIBFilter& f, cDIB& d) { return f.浮雕_角度(d, 30, 45, 100); }, false},
      {"OilPaint", [](cDIBFilter& f, cDIB& d) { return f.OilPaint(d, 2); }, false},
      {"Video", [](cDIBFilter& f, cDIB& d) { return f.Video(d, 2); }, false},
  };
  return m;
}

TEST(Neigh2, UniformImagesRefusalsAndEventPairs) {
  for (const Member& m : Members()) {
    cDIB d;
  Img(d, 9, 7, 24, Px(63, Rgb(90, 140, 33)));
    cDIBFilter f;
    ftest::Recorder rec(f);
    EXPECT_TRUE(m.run(f, d)) << m.name;
    if (m.uniformSame) {
      EXPECT_EQ(imgtest::ReadPixels(d), Px(63, Rgb(90, 140, 33))) << m.name;
    }
    EXPECT_EQ(rec.log.front().substr(0, 1), "B") << m.name;
    EXPECT_EQ(rec.log.back(), "E") << m.name;
    // Refused depths: no event, nothing changed.
    rec.log.clear();
    cDIB p8, none;
    ASSERT_TRUE(imgtest::MakeImage(p8, 2, 1, 8, {0, 1}, {0, 0xFFFFFF}));
    EXPECT_FALSE(m.run(f, p8)) << m.name;
    EXPECT_FALSE(m.run(f, none)) << m.name;
    EXPECT_EQ(rec.Text(), "") << m.name;
  }
  cDIB d;
  Img(d, 3, 3, 24, Px(9, 7));
  cDIBFilter f;
  EXPECT_FALSE(f.FastBlur(d, 1));  // 32 bits only
  EXPECT_EQ(imgtest::ReadPixels(d), Px(9, 7));
}

// ---- unsharp mask ---------------------------------------------------------------
TEST(UnsharpMask, TableCasesAndProgressFlag) {
  const Px px = ftest::Noise(12, 9, 3);
  struct Case {
    int radius, amount, threshold;
    bool same;
  };
  for (const Case& c : {Case{2, 0, 0, true}, Case{3, 80, 256, true}, Case{0, 300, 0, true}, Case{2, 100, 0, false}}) {
    cDIB d;
  Img(d, 12, 9, 24, px);
    cDIBFilter f;
    EXPECT_TRUE(f.UnsharpMask(d, c.radius, c.amount, c.threshold));
    EXPECT_EQ(imgtest::ReadPixels(d) == px, c.same) << c.radius << " " << c.amount << " " << c.threshold;
  }
  // Clamped, not wrapped: o = 250 beside 200s, amount 500.
  cDIB d;
  Img(d, 3, 1, 24, {Grey(200), Grey(250), Grey(200)});
  cDIBFilter f;
  f.SetProcessArea(1, 1, 0, 0);
  EXPECT_TRUE(f.UnsharpMask(d, 1, 500, 0));
  // blurred middle: round(650 / 3) = 217; 250 + 5 x 33 > 255
  EXPECT_EQ(imgtest::ReadPixels(d), (Px{Grey(200), Grey(255), Grey(200)}));
  // One sharpened value by hand: 3 x 1, radius 1, amount 50: the left pixel
  // 10 blurs to round(55 / 2) = 28 (ties to even); 10 + 0.5 x (10 - 28) = 1.
  cDIB e;
  Img(e, 3, 1, 24, {Grey(10), Grey(45), Grey(80)});
  EXPECT_TRUE(f.UnsharpMask(e, 1, 50, 0));  // the rectangle is still column 1
  f.SetProcessArea(0, 0, 0, 0);
  cDIB e2;
  Img(e2, 3, 1, 24, {Grey(10), Grey(45), Grey(80)});
  EXPECT_TRUE(f.UnsharpMask(e2, 1, 50, 0));
  EXPECT_EQ(imgtest::ReadPixels(e2)[0], Grey(1));
  EXPECT_EQ(imgtest::ReadPixels(e2)[2], Grey(89));  // blurred round(62.5) = 62: 80 + 0.5 x 18
  // The flag found on entry is kept: a silenced call raises no end.
  cDIB g;
  Img(g, 12, 9, 24, px);
  ftest::Recorder rec(f);
  f.DisableProgress = true;
  EXPECT_TRUE(f.UnsharpMask(g, 2, 50, 0));
  EXPECT_TRUE(f.DisableProgress);
  EXPECT_EQ(std::count(rec.log.begin(), rec.log.end(), "E"), 0);
  f.DisableProgress = false;
  rec.log.clear();
  EXPECT_TRUE(f.UnsharpMask(g, 2, 50, 0));
  EXPECT_EQ(rec.log.front(), "B(0,16)");
  EXPECT_EQ(rec.log.back(), "E");
}

// ---- contour, despeckle, outline ------------------------------------------------------
TEST(Contour, ProbesAndBorders) {
  Px px(25, Grey(100));
  px[12] = Grey(99);  // one below its brightest neighbour
  cDIB d;
  Img(d, 5, 5, 24, px);
  cDIBFilter f;
  EXPECT_TRUE(f.Contour(d));
  const Px out = imgtest::ReadPixels(d);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      const uint32_t v = out[static_cast<size_t>(y * 5 + x)];
      if (x == 0 || y == 0 || x == 4 || y == 4) EXPECT_EQ(v, px[static_cast<size_t>(y * 5 + x)]);
      else if (x == 2 && y == 2) EXPECT_EQ(v, Grey(254));
      else EXPECT_EQ(v, Grey(255));
    }
  // Despeckle: a spike moves at most 2 per pass; 0 never goes down.
  Px sp(25, Grey(0));
  sp[12] = Grey(200);
  cDIB s;
  Img(s, 5, 5, 24, sp);
  EXPECT_TRUE(f.Despeckle(s));
  EXPECT_EQ(imgtest::ReadPixels(s)[12], Grey(196));
  // Outline with level 0 and shift 0 is the cross average; big shifts clamp.
  Px o(25, Grey(10));
  o[12] = Grey(60);
  cDIB ol;
  Img(ol, 5, 5, 24, o);
  EXPECT_TRUE(f.Outline(ol, 0, 0));
  EXPECT_EQ(imgtest::ReadPixels(ol)[12], Grey(20));
  EXPECT_EQ(imgtest::ReadPixels(ol)[7], Grey(20));   // (60 + 40) / 5
  EXPECT_EQ(imgtest::ReadPixels(ol)[6], Grey(10));
  cDIB o2, o3;
  Img(o2, 5, 5, 24, o);
  Img(o3, 5, 5, 24, o);
  EXPECT_TRUE(f.Outline(o2, -50, 1000));
  EXPECT_TRUE(f.Outline(o3, -50, -1000));
  EXPECT_EQ(imgtest::ReadPixels(o2)[12], Grey(255));
  EXPECT_EQ(imgtest::ReadPixels(o3)[12], Grey(0));
  // Menu values on the spike: s = 20, M - c = 0 there: 20 + 5.
  cDIB o4;
  Img(o4, 5, 5, 24, o);
  EXPECT_TRUE(f.Outline(o4));
  EXPECT_EQ(imgtest::ReadPixels(o4)[12], Grey(25));
  // Its left neighbour: s = 20, M = 60 (E is in the window), c = 10: 20 - 50 + 5 < 0.
  EXPECT_EQ(imgtest::ReadPixels(o4)[11], Grey(0));
}

// ---- channel repair ---------------------------------------------------------------
TEST(RepairChannel, Probes) {
  struct Case {
    int k;
    uint32_t want;
  };
  for (const Case& c : {Case{25, 0}, Case{-25, 200}, Case{0, 100}}) {
    Px px(25, 0);
    px[12] = Rgb(100, 0, 0);
    cDIB d;
  Img(d, 5, 5, 24, px);
    cDIBFilter f;
    f.SetProcessArea(0, 0, 0, 0);
    EXPECT_TRUE(f.RepairChannel(d, c.k));
    EXPECT_EQ(imgtest::ReadPixels(d)[12], Rgb(c.want, 0, 0)) << c.k;
  }
  // A linear ramp is unchanged; so are the outer rows and columns.
  Px ramp;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 7; ++x) ramp.push_back(Rgb(10 * x + 5 * y, 3 * y, 200 - 20 * x));
  cDIB d;
  Img(d, 7, 6, 24, ramp);
  cDIBFilter f;
  EXPECT_TRUE(f.RepairChannel(d, 90));
  EXPECT_EQ(imgtest::ReadPixels(d), ramp);
}

// ---- fragment ---------------------------------------------------------------------
TEST(Fragment, OffsetsAndBorders) {
  const Px row = {Grey(10), Grey(21), Grey(40), Grey(90)};
  cDIBFilter f;
  cDIB d;
  Img(d, 4, 1, 24, row);
  EXPECT_TRUE(f.Fragment(d, 2, 0, 0));
  EXPECT_EQ(imgtest::ReadPixels(d), row);
  // Two copies, rotation 0: one samples a pixel to the left, one to the right.
  cDIB e;
  Img(e, 4, 1, 24, row);
  EXPECT_TRUE(f.Fragment(e, 1, 1, -10));  // works as 2 and 0
  EXPECT_EQ(imgtest::ReadPixels(e), (Px{Grey(21), Grey(25), Grey(55), Grey(40)}));
  // Rotation 90: the first copy samples the pixel above; the second below.
  cDIB c;
  Img(c, 1, 3, 24, {Grey(9), Grey(50), Grey(100)});
  EXPECT_TRUE(f.Fragment(c, 2, 1, 90));
  EXPECT_EQ(imgtest::ReadPixels(c), (Px{Grey(50), Grey(54), Grey(50)}));
  // 32 bits: transparent sources are left out; alpha is never written.
  cDIB t;
  Img(t, 3, 1, 32, {0x00FFFFFF, 0x00102030, 0xFF204060});
  EXPECT_TRUE(f.Fragment(t, 2, 1, 0));
  EXPECT_EQ(imgtest::ReadPixels(t), (Px{0x00FFFFFF, 0x00204060, 0xFF204060}));
}

// ---- emboss at an angle ------------------------------------------------------------
TEST(EmbossAngle, Probes) {
  Px px(25, Grey(100));
  px[12] = Rgb(250, 50, 0);
  px[17] = Rgb(0, 250, 60);  // the pixel below the centre
  cDIBFilter f;
  cDIB d;
  Img(d, 5, 5, 24, px);
  EXPECT_TRUE(f.浮雕_角度(d, 30, 0, 100));
  // Against the pixel below: R 250 - 0 + 128 -> 255; G 50 - 250 + 128 = -72 -> 72; B 0 - 60 + 128 = 68.
  EXPECT_EQ(imgtest::ReadPixels(d)[12], Grey(static_cast<uint32_t>(std::nearbyint(0.299 * 255 + 0.587 * 72 + 0.114 * 68))));
  EXPECT_EQ(imgtest::ReadPixels(d)[0], Grey(100));  // border kept
  cDIB z;
  Img(z, 5, 5, 24, px);
  EXPECT_TRUE(f.浮雕_角度(z, 30, 77, 0));
  EXPECT_EQ(imgtest::ReadPixels(z)[12], Grey(128));
  cDIB g;
  Img(g, 5, 5, 24, px);
  EXPECT_TRUE(f.浮雕_角度(g, 1, 200, 100));  // no channel: grey conversion
  EXPECT_EQ(imgtest::ReadPixels(g)[12], Grey(static_cast<uint32_t>(std::nearbyint(0.299 * 250 + 0.587 * 50))));
  cDIB o;
  Img(o, 5, 5, 24, px);
  EXPECT_TRUE(f.浮雕_角度(o, 30, 400, 100));  // outside 0..359: 128
  EXPECT_EQ(imgtest::ReadPixels(o)[6], Grey(128));
  // 32 bits: alpha below 170 keeps the pixel.
  cDIB a;
  Img(a, 3, 3, 32, Px(9, 0xA9102030));
  EXPECT_TRUE(f.浮雕_角度(a, 30, 0, 100));
  EXPECT_EQ(imgtest::ReadPixels(a)[4], 0xA9102030u);
}

// ---- oil paint and video --------------------------------------------------------------
// The mode search as stated, by brute force over a bordered copy.
Px OilRef(const Px& px, int W, int H, int r) {
  const int cw = W + 4 * r, ch = H + 4 * r;
  std::vector<uint32_t> col(static_cast<size_t>(cw * ch), 0);
  std::vector<int> grey(static_cast<size_t>(cw * ch), 0);
  for (int y = 0; y < H; ++y)  // copy rows upwards: picture row H-1-y
    for (int x = 0; x < W; ++x) {
      const uint32_t c = px[static_cast<size_t>((H - 1 - y) * W + x)];
      const size_t i = static_cast<size_t>((y + 2 * r) * cw + x + 2 * r);
      col[i] = c;
      grey[i] = static_cast<int>(std::nearbyint((59 * (c >> 8 & 255) + 30 * (c >> 16 & 255) + 11 * (c & 255)) / 100.0));
    }
  Px out = px;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      int cnt[256] = {}, best = 0;
      uint32_t keep = 0;
      for (int k = 0; k <= 2 * r; ++k)
        for (int l = 0; l <= 2 * r; ++l) {
          const size_t i = static_cast<size_t>((y + k) * cw + x + l);
          if (++cnt[grey[i]] >= best) {
            best = cnt[grey[i]];
            keep = col[i];
          }
        }
      out[static_cast<size_t>((H - 1 - y) * W + x)] = keep;
    }
  return out;
}

TEST(OilPaint, ModeTiesAndBorder) {
  // Few grey levels so that counts tie often.
  Px px = ftest::Noise(13, 11, 21);
  for (uint32_t& p : px) p = (p & 0x030303) * 60;
  for (int r : {1, 2, 3}) {
    cDIB d;
  Img(d, 13, 11, 24, px);
    cDIBFilter f;
    EXPECT_TRUE(f.OilPaint(d, r));
    EXPECT_EQ(imgtest::ReadPixels(d), OilRef(px, 13, 11, r)) << r;
  }
  // Radius 0 and -5 work as 1; a uniform image darkens at the bottom-left.
  for (int r : {0, -5}) {
    cDIB d;
  Img(d, 5, 4, 24, Px(20, Grey(90)));
    cDIBFilter f;
    EXPECT_TRUE(f.OilPaint(d, r));
    const Px out = imgtest::ReadPixels(d);
    EXPECT_EQ(out[15], Grey(0));   // bottom-left corner
    EXPECT_EQ(out[2], Grey(90));   // two columns in, top row
  }
  // 32 bits: alpha kept, a transparent pixel's colour changes.
  cDIB t;
  Img(t, 3, 3, 32, {0x00000000, 0x00000000, 0x00000000, 0x00000000, 0x00FFFFFF, 0x00000000, 0x00000000,
                          0x00000000, 0x00000000});
  cDIBFilter f;
  EXPECT_TRUE(f.OilPaint(t, 1));
  EXPECT_EQ(imgtest::ReadPixels(t)[4], 0x00000000u);
}

TEST(Video, PatternsAndDoubling) {
  cDIBFilter f;
  cDIB d;
  Img(d, 2, 4, 24, Px(8, Rgb(100, 127, 200)));
  f.SetProcessArea(1, 1, 0, 0);  // the pattern is anchored to the image
  EXPECT_TRUE(f.Video(d, 1));
  // Stored rows upwards: blue, green, red, blue; picture rows top first.
  EXPECT_EQ(imgtest::ReadPixels(d), (Px{Rgb(100, 127, 200), Rgb(100, 127, 255), Rgb(100, 127, 200), Rgb(200, 127, 200),
                                        Rgb(100, 127, 200), Rgb(100, 254, 200), Rgb(100, 127, 200), Rgb(100, 127, 255)}));
  cDIB a;
  Img(a, 2, 1, 32, {0x00102030, 0x80102030});
  f.SetProcessArea(0, 0, 0, 0);
  EXPECT_TRUE(f.Video(a, 1));
  EXPECT_EQ(imgtest::ReadPixels(a), (Px{0x00102030, 0x80102060}));
  cDIB u;
  Img(u, 2, 2, 24, Px(4, 5));
  EXPECT_TRUE(f.Video(u, 9));
  EXPECT_EQ(imgtest::ReadPixels(u), Px(4, 5));
}

// ---- zoom, spin and fast blurs -------------------------------------------------------
TEST(SamplingBlurs, Identities) {
  const Px px = ftest::Noise(5, 5, 8);
  cDIBFilter f;
  cDIB z;
  Img(z, 5, 5, 24, px);
  EXPECT_TRUE(f.BlurZoom(z, 30));
  EXPECT_EQ(imgtest::ReadPixels(z)[12], px[12]);  // the centre samples only itself
  cDIB z1;
  Img(z1, 5, 5, 24, px);
  EXPECT_TRUE(f.BlurZoom(z1, 1));
  EXPECT_EQ(imgtest::ReadPixels(z1), px);
  cDIB z0;
  Img(z0, 5, 5, 24, px);
  EXPECT_TRUE(f.BlurZoom(z0, 0));  // kept: nothing sampled, black
  EXPECT_EQ(imgtest::ReadPixels(z0), Px(25, 0));
  for (int ang : {0, 360, -720}) {
    cDIB r;
  Img(r, 5, 5, 24, px);
    EXPECT_TRUE(f.BlurRadian(r, ang));
    EXPECT_EQ(imgtest::ReadPixels(r), px) << ang;
  }
  cDIB r1, r2;
  Img(r1, 5, 5, 24, px);
  Img(r2, 5, 5, 24, px);
  EXPECT_TRUE(f.BlurRadian(r1, 30));
  EXPECT_TRUE(f.BlurRadian(r2, -30));
  EXPECT_EQ(imgtest::ReadPixels(r1), imgtest::ReadPixels(r2));
  EXPECT_EQ(imgtest::ReadPixels(r1)[12], px[12]);
  cDIB t;
  Img(t, 5, 5, 32, Px(25, 0x00FFFFFF));
  EXPECT_TRUE(f.BlurRadian(t, 90));
  EXPECT_EQ(imgtest::ReadPixels(t), Px(25, 0));
  // Alpha weighting: a half-transparent and an opaque sample.
  cDIB w;
  Img(w, 3, 1, 32, {0xFF000000, 0x80FF0000, 0xFF000000});
  // Middle pixel: cx = 2, A = -1; samples 0..24 fall on itself, 25..50 on
  // the left pixel. Alpha round((25 x 128 + 26 x 255) / 51) = 193; red
  // round(25 x 128 x 255 / 9830) = 83.
  EXPECT_TRUE(f.BlurZoom(w, 51));
  EXPECT_EQ(imgtest::ReadPixels(w)[1], 0xC1530000u);
}

TEST(FastBlur, TruncatedMeans) {
  cDIBFilter f;
  cDIB d;
  Img(d, 3, 3, 32, {0x01010101, 0x02020202, 0x03030303, 0x04040404, 0x05050505, 0x06060606, 0x07070707,
                          0x08080808, 0xFFFFFFFE});
  EXPECT_TRUE(f.FastBlur(d, 0));  // works as 1
  const Px out = imgtest::ReadPixels(d);
  EXPECT_EQ(out[0], 0x03030303u);  // (1 + 2 + 4 + 5) / 4
  // bottom-right: (5 + 6 + 8 + 255) / 4 = 68, blue (5 + 6 + 8 + 254) / 4 = 68
  EXPECT_EQ(out[8], 0x44444444u);
  EXPECT_EQ(out[4], static_cast<uint32_t>(((1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 255) / 9) * 0x01000000u) |
                        static_cast<uint32_t>(((1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 255) / 9) * 0x010000u) |
                        static_cast<uint32_t>(((1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 255) / 9) * 0x0100u) |
                        static_cast<uint32_t>((1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 254) / 9));
  cDIB b;
  Img(b, 3, 3, 32, {0, 0, 0, 0, 0, 0, 0, 0, 0x09090909});
  EXPECT_TRUE(f.FastBlur(b, 1000));  // the whole image in every window
  EXPECT_EQ(imgtest::ReadPixels(b), Px(9, 0x01010101));
}

// Sums that are exact multiples of the count and one below: all bytes 255
// but the centre 254 on 7 x 3, radius 1. A window holding the centre sums to
// 8 x 255 + 254 = 2294 (/ 9 = 254.9) or 5 x 255 + 254 = 1529 (/ 6 = 254.8):
// 254; every other window is 255 x its count: 255.
TEST(FastBlur, WholeAndJustBelowMultiples) {
  cDIBFilter f;
  cDIB d;
  Px px(21, 0xFFFFFFFFu);
  px[10] = 0xFEFEFEFEu;
  Img(d, 7, 3, 32, px);
  EXPECT_TRUE(f.FastBlur(d, 1));
  Px want(21, 0xFFFFFFFFu);
  for (int y = 0; y < 3; ++y)
    for (int x = 2; x <= 4; ++x) want[static_cast<size_t>(y * 7 + x)] = 0xFEFEFEFEu;
  EXPECT_EQ(imgtest::ReadPixels(d), want);
}

}  // namespace

namespace {

// A sheet of every member on a small photo-like picture (sky, sun, hills,
// noise), written as neigh2_sheet.png beside the test when convert exists.
TEST(Neigh2, Sheet) {
  const int W = 96, H = 72;
  Px px;
  const Px noise = ftest::Noise(W, H, 77);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      int r = 90 + y, g = 140 + y / 2, b = 230 - y;
      if ((x - 70) * (x - 70) + (y - 18) * (y - 18) < 100) r = 255, g = 220, b = 60;
      if (y > 45 + 8 * std::sin(x / 9.0)) r = 40 + x / 3, g = 120 - y / 3, b = 40;
      const int n = static_cast<int>(noise[static_cast<size_t>(y * W + x)] & 15) - 8;
      px.push_back(Rgb(std::clamp(r + n, 0, 255), std::clamp(g + n, 0, 255), std::clamp(b + n, 0, 255)));
    }
  const std::vector<std::function<bool(cDIBFilter&, cDIB&)>> runs = {
      [](cDIBFilter&, cDIB&) { return true; },
      [](cDIBFilter& f, cDIB& d) { return f.UnsharpMask(d, 3, 150, 0); },
      [](cDIBFilter& f, cDIB& d) { return f.Contour(d); },
      [](cDIBFilter& f, cDIB& d) { return f.Despeckle(d); },
      [](cDIBFilter& f, cDIB& d) { return f.Outline(d); },
      [](cDIBFilter& f, cDIB& d) { return f.RepairChannel(d, -50); },
      [](cDIBFilter& f, cDIB& d) { return f.Fragment(d, 4, 6, 0); },
      [](cDIBFilter& f, cDIB& d) { return f.浮雕_角度(d, 30, 135, 100); },
      [](cDIBFilter& f, cDIB& d) { return f.OilPaint(d, 3); },
      [](cDIBFilter& f, cDIB& d) { return f.Video(d, 0); },
      [](cDIBFilter& f, cDIB& d) { return f.BlurZoom(d, 20); },
      [](cDIBFilter& f, cDIB& d) { return f.BlurRadian(d, 20); },
  };
  const int cols = 4, rows = 3;
  std::vector<uint32_t> sheet(static_cast<size_t>(W * cols * H * rows));
  for (size_t i = 0; i < runs.size(); ++i) {
    cDIB d;
    Img(d, W, H, 24, px);
    cDIBFilter f;
    EXPECT_TRUE(runs[i](f, d)) << i;
    const Px out = imgtest::ReadPixels(d);
    const int ox = static_cast<int>(i % cols) * W, oy = static_cast<int>(i / cols) * H;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x)
        sheet[static_cast<size_t>((oy + y) * W * cols + ox + x)] = out[static_cast<size_t>(y * W + x)];
  }
  {
    std::ofstream o("neigh2_sheet.ppm", std::ios::binary);
    o << "P6\n" << W * cols << " " << H * rows << "\n255\n";
    for (uint32_t v : sheet) o << static_cast<char>(v >> 16) << static_cast<char>(v >> 8) << static_cast<char>(v);
  }
  if (ftest::HaveConvert()) {
    EXPECT_EQ(std::system("convert neigh2_sheet.ppm neigh2_sheet.png"), 0);
  }
  std::remove("neigh2_sheet.ppm");
}

}  // namespace
