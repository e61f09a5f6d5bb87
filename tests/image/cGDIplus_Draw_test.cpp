// The drawing object: state and colour conversions, pens and brushes, lines,
// shapes, crescents, bounding rectangles and styled text. Anti-aliased
// output is checked by geometry: ink bounds, centres and colours at the
// centre of shapes.
#include <gtest/gtest.h>

#include <cmath>

#include "image/cGDIplus_Draw.h"
#include "tests/support/gdi/dib_dc.h"

namespace {

using namespace plat;
using testsupport::DibDC;

constexpr uint32_t kWhite = 0xFFFFFFFF;  // opaque white as stored (B G R A)
constexpr ARGB kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;

struct Canvas : DibDC {
  Canvas(int w, int h) : DibDC(w, h, 32, false, {}) { Fill32(kWhite); }
};

// The box of pixels that differ from white; (-1, ...) when none.
struct Ink {
  int l = -1, t = -1, r = -1, b = -1, n = 0;
  double cx = 0, cy = 0;
};
template <class Pred>
Ink InkOf(const DibDC& d, Pred is) {
  Ink k;
  for (int y = 0; y < d.h; ++y)
    for (int x = 0; x < d.w; ++x) {
      if (!is(d.P32(x, y))) continue;
      if (k.n == 0) k.l = k.r = x, k.t = k.b = y;
      k.l = std::min(k.l, x), k.r = std::max(k.r, x), k.t = std::min(k.t, y), k.b = std::max(k.b, y);
      k.cx += x, k.cy += y, ++k.n;
    }
  if (k.n) k.cx /= k.n, k.cy /= k.n;
  return k;
}
Ink InkOf(const DibDC& d) {
  return InkOf(d, [](uint32_t p) { return (p & 0xFFFFFF) != 0xFFFFFF; });
}
bool Reddish(uint32_t p) { return ((p >> 16) & 0xFF) > 150 && ((p >> 8) & 0xFF) < 110 && (p & 0xFF) < 110; }
bool Bluish(uint32_t p) { return (p & 0xFF) > 150 && ((p >> 8) & 0xFF) < 110 && ((p >> 16) & 0xFF) < 110; }

TEST(cGDIplusDraw, NewInstanceDefaultsAndDrawsNothing) {
  cGDIplus_Draw d;
  EXPECT_EQ(d.TextUnit(), 3);
  EXPECT_EQ(d.DrawWidth(), 0);
  EXPECT_EQ(d.FillColor1(), 0u);
  EXPECT_EQ(d.TextStyle(), 0);
  EXPECT_FALSE(d.Font().has_value());
  Canvas c(40, 30);
  d.gDrawShape(c.dc, 5, 5, 30, 20, 0, 2);
  d.gDrawShape(c.dc, 5, 5, 30, 20, 1, 2);
  d.gDrawLine(c.dc, 0, 0, 39, 29);
  EXPECT_EQ(InkOf(c).n, 0);
  // TextStyle reads back what was written; TextUnit is only stored.
  d.TextStyle(7);
  d.TextUnit(0);
  EXPECT_EQ(d.TextStyle(), 7);
}

TEST(cGDIplusDraw, ColourPackingAndPointsToPixels) {
  struct Case {
    int32_t colour;
    uint8_t alpha;
    ARGB want;
  } cases[] = {
      {255, 255, 0xFFFF0000u},          // pure red
      {0x00336699, 0x80, 0x80996633u},  // B 0x33, G 0x66, R 0x99
      {0x00FF0000, 0, 0x000000FFu},     // pure blue, transparent
  };
  for (const Case& k : cases) EXPECT_EQ(cGDIplus_Draw::GdiColor(k.colour, k.alpha), k.want) << k.colour;
  EXPECT_EQ(cGDIplus_Draw::GdiRGB(0, 0, 255, 128), 0x800000FFu);
  EXPECT_EQ(cGDIplus_Draw::GdiRGB(1, 2, 3, 4), 0x04010203u);
  cGDIplus_Draw d;
  // 96 dpi: 9 pt -> 12 px, 10 pt -> 13.33 -> 13, 72 pt -> 96, 3 pt -> 4.
  EXPECT_EQ(d.B2P(9), 12);
  EXPECT_EQ(d.B2P(10), 13);
  EXPECT_EQ(d.B2P(72), 96);
  EXPECT_EQ(d.B2P(3), 4);
  EXPECT_EQ(d.B2P(0), 0);
}

TEST(cGDIplusDraw, RectangleFillFollowsNegativeSizesAndOutlineLiesOnTop) {
  cGDIplus_Draw d;
  d.SmoothMode(0);  // no anti-aliasing: exact pixels
  d.BrushType(0);
  d.FillColor1(kRed);
  Canvas a(80, 40), b(80, 40);
  d.gDrawShape(a.dc, 50, 5, -20, 10, 0, 1);
  d.gDrawShape(b.dc, 30, 5, 20, 10, 0, 1);
  const Ink ia = InkOf(a), ib = InkOf(b);
  EXPECT_EQ(ia.l, 30);
  EXPECT_EQ(ia.r, 49);
  EXPECT_EQ(ia.t, 5);
  EXPECT_EQ(ia.b, 14);
  EXPECT_EQ(ia.n, 200);
  EXPECT_EQ(ib.n, ia.n);
  EXPECT_EQ(ib.l, ia.l);

  // Fill then outline: the outline's colour wins on the edge.
  Canvas c(80, 40);
  d.LineType(0);
  d.DrawWidth(1);
  d.DrawColor1(kBlue);
  d.gDrawShape(c.dc, 10, 10, 30, 20, 0, 2);
  EXPECT_TRUE(Bluish(c.P32(10, 20)));
  EXPECT_TRUE(Reddish(c.P32(25, 20)));
  // No pen (LineType 3/4) and no brush (BrushType 4).
  Canvas e(80, 40);
  d.LineType(4);
  d.gDrawShape(e.dc, 10, 10, 30, 20, 0, 2);
  EXPECT_TRUE(Reddish(e.P32(10, 20)));
  d.BrushType(4);
  Canvas f(80, 40);
  d.gDrawShape(f.dc, 10, 10, 30, 20, 1, 2);
  EXPECT_EQ(InkOf(f).n, 0);
  // A fully transparent solid fill leaves the target as it was.
  d.BrushType(0);
  d.FillColor1(0);
  d.gDrawShape(f.dc, 10, 10, 30, 20, 0, 1);
  EXPECT_EQ(InkOf(f).n, 0);
}

TEST(cGDIplusDraw, AntiAliasedEllipseAndLineGeometry) {
  cGDIplus_Draw d;
  d.SmoothMode(4);
  d.BrushType(0);
  d.FillColor1(kGreen);
  d.LineType(4);
  Canvas c(100, 60);
  d.gDrawShapeI(c.dc, 10.f, 10.f, 80.f, 40.f, 1, 1);
  const Ink k = InkOf(c);
  EXPECT_GE(k.l, 9);
  EXPECT_LE(k.r, 90);
  EXPECT_GE(k.t, 9);
  EXPECT_LE(k.b, 50);
  EXPECT_NEAR(k.cx, 49.5, 0.6);
  EXPECT_NEAR(k.cy, 29.5, 0.6);
  EXPECT_EQ(c.P32(50, 30), 0xFF00FF00u);
  EXPECT_EQ(c.P32(12, 12), kWhite);  // the corner of the box is outside
  // Area of the ellipse: pi * 40 * 20 ~ 2513 pixels touched or more.
  EXPECT_NEAR(k.n, 2513, 150);

  // A 3-pixel red line from (10, 40) to (90, 40).
  Canvas l(100, 60);
  d.LineType(0);
  d.DrawWidth(3);
  d.DrawColor1(kRed);
  d.gDrawLine(l.dc, 10, 40, 90, 40);
  const Ink li = InkOf(l);
  EXPECT_GE(li.l, 9);
  EXPECT_LE(li.r, 91);
  EXPECT_GE(li.t, 38);
  EXPECT_LE(li.b, 42);
  EXPECT_EQ(l.P32(50, 40), 0xFFFF0000u);
  // Width 0 is a one-pixel hairline.
  Canvas hair(100, 60);
  d.SmoothMode(0);
  d.DrawWidth(0);
  d.gDrawLine(hair.dc, 10, 20, 90, 20);
  const Ink hi = InkOf(hair);
  EXPECT_EQ(hi.t, 20);
  EXPECT_EQ(hi.b, 20);
  EXPECT_GE(hi.r - hi.l, 79);
}

TEST(cGDIplusDraw, GradientLengthsBeyondThe32BitSumStillGiveAPenAndABrush) {
  // 50000^2 + 50000^2 does not fit in 32 bits; the gradient runs along the
  // 70711-pixel diagonal, so the first pixels show the start colour.
  cGDIplus_Draw d;
  d.LineType(1);
  d.DrawWidth(3);
  d.DrawColor1(kRed);
  d.DrawColor2(kBlue);
  int32_t w = 50000, h = 50000, x = 0, y = 0;
  GpPen pen = d.gCreatePen(w, h, x, y);
  ASSERT_TRUE(pen);
  Canvas c(40, 10);
  GpGraphics g{};
  ASSERT_EQ(GdipCreateFromHDC(c.dc, &g), Ok);
  GdipDrawLineI(g, pen, 0, 5, 39, 5);
  EXPECT_TRUE(Reddish(c.P32(20, 5)));
  GdipDeletePen(pen);
  d.BrushType(1);
  d.FillColor1(kBlue);
  d.FillColor2(kRed);
  GpBrush brush = d.gCreateBrush(w, h, x, y);
  ASSERT_TRUE(brush);
  GdipFillRectangleI(g, brush, 0, 0, 40, 3);
  EXPECT_TRUE(Bluish(c.P32(20, 1)));
  GdipDeleteBrush(brush);
  GdipDeleteGraphics(g);
  // The same sides below the old limit keep their old result: a 30 x 40 box
  // has a 50-pixel diagonal, so the colour repeats every 50 pixels.
  d.BrushType(1);
  d.FillColor1(kRed);
  d.FillColor2(kBlue);
  Canvas e(120, 4);
  int32_t w2 = 30, h2 = 40, x2 = 0, y2 = 0;
  GpBrush tile = d.gCreateBrush(w2, h2, x2, y2);
  GpGraphics g2{};
  GdipCreateFromHDC(e.dc, &g2);
  GdipFillRectangleI(g2, tile, 0, 0, 120, 4);
  EXPECT_TRUE(Reddish(e.P32(1, 2)));
  EXPECT_TRUE(Bluish(e.P32(48, 2)));
  EXPECT_TRUE(Reddish(e.P32(51, 2)));
  GdipDeleteBrush(tile);
  GdipDeleteGraphics(g2);
}

TEST(cGDIplusDraw, AngledGradientFitsTheShapeOrStartsAtTheOrigin) {
  // Angle 0 from red to blue over x = 50..149: gDrawShape fits the gradient
  // to the shape; gDrawShapeI places it at (0, 0), so x = 50 is mid-way.
  cGDIplus_Draw d;
  d.SmoothMode(0);
  d.BrushType(2);
  d.BrushAngle(0);
  d.FillColor1(kRed);
  d.FillColor2(kBlue);
  Canvas a(200, 20), b(200, 20);
  d.gDrawShape(a.dc, 50, 0, 100, 20, 0, 1);
  d.gDrawShapeI(b.dc, 50.f, 0.f, 100.f, 20.f, 0, 1);
  EXPECT_TRUE(Reddish(a.P32(51, 10)));
  EXPECT_TRUE(Bluish(a.P32(148, 10)));
  EXPECT_FALSE(Reddish(b.P32(51, 10)));
  EXPECT_FALSE(Bluish(b.P32(51, 10)));
  EXPECT_TRUE(Reddish(b.P32(101, 10)));  // the tile starts again at x = 100
}

TEST(cGDIplusDraw, CrescentIsTheExclusiveOrOfTwoEllipses) {
  cGDIplus_Draw d;
  d.SmoothMode(4);
  d.FillColor1(kRed);
  d.LineType(4);  // no outlines: only the region
  // dScale 0: the whole ellipse.
  Canvas a(100, 100);
  d.gDrawMoon(a.dc, 0, 0, 100, 100, 0.f, 0.f, 0.1f);
  EXPECT_EQ(a.P32(50, 50), 0xFFFF0000u);
  // dScale 1, dScale2 0: the inner ellipse covers the outer one; no fill.
  Canvas b(100, 100);
  d.gDrawMoon(b.dc, 0, 0, 100, 100, 90.f, 1.f, 0.f);
  EXPECT_EQ(b.P32(50, 50), kWhite);
  EXPECT_LT(InkOf(b).n, 60);  // at most an anti-aliased hairline of edge
  // Angle 0, dScale 0.5, dScale2 0.1: inner (5, 25, 50, 50).
  Canvas c(100, 100);
  d.gDrawMoon(c.dc, 0, 0, 100, 100, 0.f, 0.5f, 0.1f);
  EXPECT_EQ(c.P32(30, 50), kWhite);          // inside the inner ellipse
  EXPECT_EQ(c.P32(80, 50), 0xFFFF0000u);     // between the two
  EXPECT_EQ(c.P32(50, 10), 0xFFFF0000u);
  // BrushAngle, BrushType and DrawColor1 are put back.
  EXPECT_EQ(d.BrushAngle(), 0.f);
  EXPECT_EQ(d.DrawColor1(), 0u);
}

TEST(cGDIplusDraw, BoundingRectanglesAndAngles) {
  const GpRectF one = cGDIplus_Draw::gPointGetRECTF({{5, 7}});
  EXPECT_EQ(one.X, 5.f);
  EXPECT_EQ(one.Y, 7.f);
  EXPECT_EQ(one.Width, 1.f);
  EXPECT_EQ(one.Height, 1.f);
  const GpRect l = cGDIplus_Draw::gPathGetRECTL({{0, 0}, {10, 0}, {20, 5}});
  EXPECT_EQ(l.X, 0);
  EXPECT_EQ(l.Y, 0);
  EXPECT_EQ(l.Width, 11);
  EXPECT_EQ(l.Height, 1);
  cGDIplus_Draw keepAlive;  // a live session for the path calls
  GpPath empty{};
  ASSERT_EQ(GdipCreatePath(0, &empty), Ok);
  const GpRectF e = cGDIplus_Draw::gPathGetRECTF(empty);
  EXPECT_EQ(e.Width, 0.f);
  EXPECT_EQ(e.Height, 0.f);
  GdipDeletePath(empty);

  const float q = static_cast<float>(std::atan(1.0));
  EXPECT_FLOAT_EQ(cGDIplus_Draw::MyAtn(1, 0), 2 * q);
  EXPECT_FLOAT_EQ(cGDIplus_Draw::MyAtn(-1, 0), -2 * q);
  EXPECT_FLOAT_EQ(cGDIplus_Draw::MyAtn(1, 1), q);
  EXPECT_FLOAT_EQ(cGDIplus_Draw::MyAtn(1, -1), q);       // -v, v = -q
  EXPECT_FLOAT_EQ(cGDIplus_Draw::MyAtn(-1, 1), 2 * q);   // q - v, v = -q
  EXPECT_FLOAT_EQ(cGDIplus_Draw::MyAtn(-1, -1), 2 * q);  // q + v, v = q
  EXPECT_FLOAT_EQ(cGDIplus_Draw::MySin(-1, 1), -1.f);
  EXPECT_FLOAT_EQ(cGDIplus_Draw::MySin(1, 1), std::sin(q));
}

// ---- styled text ----------------------------------------------------------------------------

FontObject Song(double pt) {
  FontObject f;
  f.Name = "宋体";
  f.Size = pt;
  return f;
}

TEST(cGDIplusDraw, TextWithoutAFontDrawsNothingAndStillReportsPainted) {
  cGDIplus_Draw d;
  int painted = 0;
  d.events.TextPainted = [&] { ++painted; };
  d.TextColor(kRed);
  d.TextStyle(1);
  Canvas c(100, 40);
  d.gDrawText(c.dc, 5, 5, "中文", 4, 4);
  EXPECT_EQ(painted, 1);
  EXPECT_EQ(d.TextWidth(), 0.f);
  EXPECT_EQ(d.TextHeight(), 0.f);
  EXPECT_EQ(InkOf(c).n, 0);
  d.Font(Song(12));
  d.gDrawText(c.dc, 5, 5, "", 4, 4);
  EXPECT_EQ(painted, 2);
  EXPECT_EQ(InkOf(c).n, 0);
}

TEST(cGDIplusDraw, FontSetsTextSizeAndTextIsDrawnInItsBox) {
  cGDIplus_Draw d;
  d.Font(Song(9));
  EXPECT_EQ(d.TextSize(), 12.f);
  d.Font(Song(24));
  EXPECT_EQ(d.TextSize(), 32.f);
  d.TextRenderingHintMode(true);
  d.TextColor(kRed);
  d.TextStyle(1);
  Canvas c(200, 80);
  d.gDrawText(c.dc, 20, 10, "中文字", 19, 9);
  const Ink k = InkOf(c);
  ASSERT_GT(k.n, 100);
  // Three CJK glyphs of 32 px: about 96 px wide, inside the measured box.
  EXPECT_NEAR(d.TextWidth(), 96, 12);
  EXPECT_NEAR(d.TextHeight(), 32, 8);
  EXPECT_GE(k.l, 20);
  EXPECT_GE(k.t, 10);
  EXPECT_LE(k.r, 20 + 96 + 20);
  EXPECT_LE(k.b, 10 + 48);
}

TEST(cGDIplusDraw, RotationTurnsAboutTheBoxCentre) {
  cGDIplus_Draw d;
  d.Font(Song(18));
  d.TextRenderingHintMode(true);
  d.TextColor(kRed);
  d.TextStyle(1);
  Canvas a(200, 200), b(200, 200);
  d.gDrawText(a.dc, 40, 80, "一二三四", 39, 79);
  d.TextAngle(90);
  d.gDrawText(b.dc, 40, 80, "一二三四", 39, 79);
  const Ink ka = InkOf(a), kb = InkOf(b);
  // A quarter turn (y down) about c maps (x, y) to (c.x - (y - c.y),
  // c.y + (x - c.x)): the ink centres give c, which is the measured box's
  // centre, not (x1, y1).
  const double cy = (kb.cx + ka.cy + kb.cy - ka.cx) / 2, cx = kb.cx + ka.cy - cy;
  float W = 0, H = 0;
  d.gGetTextWH(a.dc, "一二三四", W, H);
  EXPECT_NEAR(cx, 40 + W / 2, 1.5);
  EXPECT_NEAR(cy, 80 + H / 2, 1.5);
  EXPECT_GT(ka.r - ka.l, 3 * (ka.b - ka.t));  // wide before
  EXPECT_GT(kb.b - kb.t, 3 * (kb.r - kb.l));  // tall after
}

TEST(cGDIplusDraw, ShadowsNeedASizeAndLieInDeviceDirection) {
  cGDIplus_Draw d;
  d.Font(Song(20));
  d.TextRenderingHintMode(true);
  d.TextColor(kRed);
  d.TextStyle(1);
  d.TextShadowColor(kBlue);
  d.TextShadowDistance(8);
  d.TextShadowAngle(45);
  // Size 0: no shadow, not even a hard one.
  d.TextShadowStyle(1);
  d.TextShadowSize(0);
  Canvas a(200, 100);
  d.gDrawText(a.dc, 30, 30, "阴影", 29, 29);
  EXPECT_EQ(InkOf(a, Bluish).n, 0);
  d.TextShadowSize(1);
  Canvas b(200, 100);
  d.gDrawText(b.dc, 30, 30, "阴影", 29, 29);
  const Ink text = InkOf(b, Reddish), hard = InkOf(b, Bluish);
  ASSERT_GT(hard.n, 20);
  EXPECT_GT(hard.cx, text.cx + 2);
  EXPECT_GT(hard.cy, text.cy + 2);
  // Soft shadow with the text turned 45 degrees: still down and to the right.
  d.TextShadowStyle(2);
  d.TextShadowSize(3);
  d.TextShadowAdvance(60);
  d.TextAngle(45);
  Canvas c(200, 140);
  d.gDrawText(c.dc, 50, 50, "阴影", 49, 49);
  const Ink t2 = InkOf(c, Reddish);
  const Ink s2 = InkOf(c, [](uint32_t p) { return (p & 0xFF) > 200 && ((p >> 16) & 0xFF) < 235; });
  ASSERT_GT(s2.n, 20);
  EXPECT_GT(s2.cx, t2.cx + 2);
  EXPECT_GT(s2.cy, t2.cy + 2);
}

TEST(cGDIplusDraw, SoftShadowOfAWarpLiesUnderTheText) {
  // Lower arc: the path grows downwards only. With no offset, the blurred
  // silhouette is centred where the text is.
  cGDIplus_Draw d;
  d.Font(Song(24));
  d.TextRenderingHintMode(true);
  d.TextStyle(1);
  d.TextColor(0x00000000);  // invisible text: only the shadow shows
  d.TextShapeStyle(3);
  d.TextShapeParam1(0.6f);
  d.TextShadowStyle(2);
  d.TextShadowSize(2);
  d.TextShadowDistance(0);
  d.TextShadowColor(kBlue);
  Canvas shadow(200, 120);
  d.gDrawText(shadow.dc, 20, 20, "下弧阴影", 19, 19);
  d.TextShadowStyle(0);
  d.TextColor(kRed);
  Canvas text(200, 120);
  d.gDrawText(text.dc, 20, 20, "下弧阴影", 19, 19);
  const Ink ks = InkOf(shadow), kt = InkOf(text);
  ASSERT_GT(ks.n, 100);
  EXPECT_NEAR((ks.t + ks.b) / 2.0, (kt.t + kt.b) / 2.0, 1.5);
  EXPECT_NEAR((ks.l + ks.r) / 2.0, (kt.l + kt.r) / 2.0, 1.5);
}

TEST(cGDIplusDraw, ShadowThatCannotBeMadeIsSkippedAndTheTextIsDrawn) {
  // A soft shadow bitmap of 4 x 100000 + text pixels a side cannot exist.
  cGDIplus_Draw d;
  d.Font(Song(16));
  d.TextRenderingHintMode(true);
  d.TextColor(kRed);
  d.TextStyle(1);
  d.TextShadowColor(kBlue);
  d.TextShadowStyle(2);
  d.TextShadowSize(100000);
  d.TextShadowDistance(4);
  int painted = 0;
  d.events.TextPainted = [&] { ++painted; };
  Canvas c(120, 60);
  d.gDrawText(c.dc, 10, 10, "文字", 9, 9);
  EXPECT_EQ(painted, 1);
  EXPECT_GT(InkOf(c, Reddish).n, 20);
  EXPECT_EQ(InkOf(c, Bluish).n, 0);
}

TEST(cGDIplusDraw, StretchActsOnThePathOnly) {
  cGDIplus_Draw d;
  d.Font(Song(16));
  d.TextRenderingHintMode(true);
  d.TextColor(kRed);
  Canvas plain(240, 60), stretched0(240, 60), stretched1(240, 60);
  d.TextStyle(1);
  d.gDrawText(plain.dc, 10, 10, "伸展", 9, 9);
  d.TextStretchingX(1);
  d.TextStyle(0);
  d.gDrawText(stretched0.dc, 10, 10, "伸展", 9, 9);
  d.TextStyle(1);
  d.gDrawText(stretched1.dc, 10, 10, "伸展", 9, 9);
  const int w = InkOf(plain).r - InkOf(plain).l;
  EXPECT_NEAR(InkOf(stretched0).r - InkOf(stretched0).l, w, 3);
  EXPECT_NEAR(InkOf(stretched1).r - InkOf(stretched1).l, 2 * w, 6);
  EXPECT_NEAR(d.TextWidth(), 2 * w, 8);
}

}  // namespace
