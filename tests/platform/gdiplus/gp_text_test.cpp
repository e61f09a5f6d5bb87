// Font families, the string layout shared by measure, draw and path, and the
// path point-type encoding.
#include <cmath>

#include "tests/platform/gdiplus/gp_fixture.h"

namespace {

using namespace plat;
using namespace gptest;

// Each test gets a new fixture, so the string format that the tests change with alignment and
// flags starts at its defaults every time. The font is 24 pixels, so the emSize / 6 padding that
// the layout checks rely on is 4 pixels.
class Text : public Session {
 protected:
  void SetUp() override {
    Session::SetUp();
    ASSERT_EQ(GdipCreateFontFamilyFromName("宋体", 0, &family_), Ok);
    ASSERT_EQ(GdipCreateFont(family_, 24, FontStyleRegular, UnitPixel, &font_), Ok);
    ASSERT_EQ(GdipCreateStringFormat(0, 0, &format_), Ok);
  }
  void TearDown() override {
    // Objects are deleted in the reverse order of creation: the format, then the font, then its
    // family, and only then the session below them.
    GdipDeleteStringFormat(format_);
    GdipDeleteFont(font_);
    GdipDeleteFontFamily(family_);
    Session::TearDown();
  }
  GpFontFamily family_;
  GpFont font_;
  GpStringFormat format_;
};

TEST_F(Text, FamiliesResolveOrFailWithFontFamilyNotFound) {
  GpFontFamily f;
  // An unknown face name must fail with FontFamilyNotFound. Other names resolve to an installed
  // family, so asking for "tahoma" reports the name "DejaVu Sans".
  EXPECT_EQ(GdipCreateFontFamilyFromName("No Such Face 123", 0, &f), FontFamilyNotFound);
  ASSERT_EQ(GdipCreateFontFamilyFromName("tahoma", 0, &f), Ok);
  char name[64];
  GdipGetFamilyName(f, name, sizeof name, 0);
  EXPECT_STREQ(name, "DejaVu Sans");
  GpFont pt;
  ASSERT_EQ(GdipCreateFont(f, 9, FontStyleBold, UnitPoint, &pt), Ok);
  REAL size = 0;
  GdipGetFontSize(pt, &size);
  EXPECT_EQ(size, 9.0f);
  // A size of zero is rejected with InvalidParameter, and pt still holds the valid 9-point font
  // that is deleted below.
  EXPECT_EQ(GdipCreateFont(f, 0, 0, UnitPixel, &pt), InvalidParameter);
  GdipDeleteFont(pt);
  GdipDeleteFontFamily(f);
}

TEST_F(Text, MeasuredBoxContainsInkAndPathBoundsMatch) {
  struct Case {
    const char* text;
    GpRectF layout;
    int align, lineAlign, hint;
  } cases[] = {
      {"中文 Text", {10, 10, 0, 0}, 0, 0, TextRenderingHintAntiAlias},
      {"宋体 9 号字", {150, 60, 0, 0}, 1, 1, TextRenderingHintSystemDefault},
      {"一行文字自动换行 wrap words here", {20, 20, 130, 0}, 2, 0, TextRenderingHintAntiAlias},
      {"Line one\nLine two", {5, 5, 200, 110}, 1, 2, TextRenderingHintSingleBitPerPixel},
  };
  // Each case measures the string, draws it and builds its path with the same layout rectangle and
  // format, so all three must agree on one box. A zero width or height in the layout means that
  // side is unbounded.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.text);
    Dib d(300, 130);
    Graphics g(d.dc);
    GdipSetTextRenderingHint(g, k.hint);
    GdipSetStringFormatAlign(format_, k.align);
    GdipSetStringFormatLineAlign(format_, k.lineAlign);
    GpRectF box;
    INT fitted = 0, lines = 0;
    ASSERT_EQ(GdipMeasureString(g, k.text, -1, font_, &k.layout, format_, &box, &fitted, &lines), Ok);
    EXPECT_GT(box.Width, 0);
    EXPECT_GT(lines, 0);
    GpBrush b = Solid(0xFF000000u);
    ASSERT_EQ(GdipDrawString(g, k.text, -1, font_, &k.layout, format_, b), Ok);
    GdipDeleteBrush(b);
    int inked = 0;
    for (int y = 0; y < d.h; ++y)
      for (int x = 0; x < d.w; ++x)
        if (d.P32(x, y)) {
          ++inked;
          // Pixel centres at integers: a pixel is inked only near the box.
          EXPECT_GE(x + 1, box.X) << x << "," << y;
          EXPECT_LE(x, box.X + box.Width) << x << "," << y;
          EXPECT_GE(y + 1, box.Y) << x << "," << y;
          EXPECT_LE(y, box.Y + box.Height) << x << "," << y;
        }
    EXPECT_GT(inked, 50);
    // The path of the same string lies inside the same box, within the padding.
    GpPath path;
    GdipCreatePath(FillModeAlternate, &path);
    ASSERT_EQ(GdipAddPathString(path, k.text, -1, family_, 0, 24, &k.layout, format_), Ok);
    GpRectF pb;
    GdipGetPathWorldBounds(path, &pb, nullptr, GpPen());
    // The path holds only glyph outlines and no padding. With emSize 24 the padding is 4 pixels on
    // each side, with 1.5 pixels of slack for rounding.
    const float pad = 24.0f / 6;
    EXPECT_GE(pb.X, box.X + pad - 1.5f);
    EXPECT_LE(pb.X + pb.Width, box.X + box.Width - pad + 1.5f);
    EXPECT_GE(pb.Y, box.Y - 0.5f);
    EXPECT_LE(pb.Y + pb.Height, box.Y + box.Height + 0.5f);
    // Only near alignment fixes where the first glyph starts. Centred and far text moves with the
    // line width.
    if (k.align == 0) {
      EXPECT_NEAR(pb.X, box.X + pad, 3.0f);  // glyphs start at the padding
    }
    GdipDeletePath(path);
  }
}

TEST_F(Text, LayoutRules) {
  Dib d(4, 4);
  Graphics g(d.dc);
  GpRectF open{0, 0, 0, 0}, box1, box2, boxWrap, boxSp, boxSpTrail;
  INT lines = 0, fitted = 0;
  // An all-zero layout rectangle is unbounded, so the box is the advance plus padding: 24 + 2 * 4
  // = 32 for one CJK character.
  GdipMeasureString(g, "中", -1, font_, &open, format_, &box1, nullptr, nullptr);
  GdipMeasureString(g, "中中", -1, font_, &open, format_, &box2, nullptr, &lines);
  // The box is the advance plus emSize / 6 on each side; CJK advances are one em.
  EXPECT_NEAR(box1.Width, 24 + 2 * 4.0f, 0.01f);
  EXPECT_NEAR(box2.Width - box1.Width, 24, 0.01f);
  EXPECT_EQ(lines, 1);
  // Wrapping between CJK characters.
  GpRectF narrow{0, 0, 60, 0};
  // A width of 60 leaves 60 - 8 = 52 pixels for glyphs, which fits two 24-pixel characters. Four
  // characters therefore take two lines, and all 4 are still counted as fitted.
  GdipMeasureString(g, "中中中中", -1, font_, &narrow, format_, &boxWrap, &fitted, &lines);
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(fitted, 4);
  EXPECT_NEAR(boxWrap.Height, 2 * box1.Height, 0.01f);
  // NoWrap keeps one line; LineLimit drops lines that do not fit whole.
  GdipSetStringFormatFlags(format_, StringFormatFlagsNoWrap);
  GdipMeasureString(g, "中中中中", -1, font_, &narrow, format_, &boxWrap, nullptr, &lines);
  EXPECT_EQ(lines, 1);
  // The height of 1.5 lines holds one whole line and half of a second. LineLimit keeps 1 line with
  // 2 characters. With the flags cleared, the half-visible second line is counted, giving 2.
  GpRectF short1{0, 0, 60, box1.Height * 1.5f};
  GdipSetStringFormatFlags(format_, StringFormatFlagsLineLimit);
  GdipMeasureString(g, "中中中中中中", -1, font_, &short1, format_, &boxWrap, &fitted, &lines);
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(fitted, 2);
  GdipSetStringFormatFlags(format_, 0);
  GdipMeasureString(g, "中中中中中中", -1, font_, &short1, format_, &boxWrap, nullptr, &lines);
  EXPECT_EQ(lines, 2);
  // Trailing spaces count only with MeasureTrailingSpaces.
  GdipMeasureString(g, "中  ", -1, font_, &open, format_, &boxSp, nullptr, nullptr);
  EXPECT_NEAR(boxSp.Width, box1.Width, 0.01f);
  GdipSetStringFormatFlags(format_, StringFormatFlagsMeasureTrailingSpaces);
  GdipMeasureString(g, "中  ", -1, font_, &open, format_, &boxSpTrail, nullptr, nullptr);
  EXPECT_GT(boxSpTrail.Width, box1.Width + 1);
  GdipSetStringFormatFlags(format_, 0);
  // Centre and far alignment place an unbounded block around the origin.
  GdipSetStringFormatAlign(format_, StringAlignmentCenter);
  GdipSetStringFormatLineAlign(format_, StringAlignmentFar);
  GpRectF at{100, 50, 0, 0}, c;
  // An unbounded layout with centre alignment centres the block on x = 100. Far line alignment
  // puts its bottom edge on y = 50.
  GdipMeasureString(g, "中", -1, font_, &at, format_, &c, nullptr, nullptr);
  EXPECT_NEAR(c.X + c.Width / 2, 100, 0.01f);
  EXPECT_NEAR(c.Y + c.Height, 50, 0.01f);
  // Laying the text out again in its own measured box (as styled text does)
  // gives the same lines and the same box.
  GdipSetStringFormatAlign(format_, StringAlignmentCenter);
  GdipSetStringFormatLineAlign(format_, StringAlignmentNear);
  GpRectF wide{0, 0, 137, 0}, m1, m2;
  INT l1 = 0, l2 = 0;
  GdipMeasureString(g, "文字排版 layout again 一二三四五六", -1, font_, &wide, format_, &m1, nullptr, &l1);
  // This rectangle has the measured size and is centred on the origin. Because it fits the text
  // exactly, centred lines keep the same breaks and the box's left edge equals the rectangle's.
  GpRectF again{-m1.Width / 2, -m1.Height / 2, m1.Width, m1.Height};
  GdipMeasureString(g, "文字排版 layout again 一二三四五六", -1, font_, &again, format_, &m2, nullptr, &l2);
  EXPECT_GT(l1, 1);
  EXPECT_EQ(l1, l2);
  EXPECT_NEAR(m1.Width, m2.Width, 0.01f);
  EXPECT_NEAR(m1.Height, m2.Height, 0.01f);
  EXPECT_NEAR(m2.X, again.X, 0.01f);
  // Length counts characters.
  GpRectF part;
  GdipSetStringFormatAlign(format_, 0);
  GdipSetStringFormatLineAlign(format_, 0);
  // A length of 1 measures only the first character of "中中中", so the width equals box1's.
  GdipMeasureString(g, "中中中", 1, font_, &open, format_, &part, nullptr, nullptr);
  EXPECT_NEAR(part.Width, box1.Width, 0.01f);
}

TEST_F(Text, NoClipAndClippingToTheLayoutRectangle) {
  Dib clipped(100, 40), free(100, 40);
  GpRectF r{0, 0, 30, 30};
  for (Dib* d : {&clipped, &free}) {
    Graphics g(d->dc);
    // Both runs use NoWrap, so the 96-pixel line of four 24-pixel characters stays on one line.
    // Only the run with NoClip may draw past the 30-pixel layout width.
    GdipSetStringFormatFlags(format_, d == &free ? (StringFormatFlagsNoClip | StringFormatFlagsNoWrap)
                                                 : StringFormatFlagsNoWrap);
    GpBrush b = Solid(0xFF000000u);
    GdipDrawString(g, "中文中文", -1, font_, &r, format_, b);
    GdipDeleteBrush(b);
  }
  int right = 0, rightFree = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 100; ++x) {
      // right and rightFree hold one past the rightmost inked column of each picture.
      if (clipped.P32(x, y)) right = std::max(right, x + 1);
      if (free.P32(x, y)) rightFree = std::max(rightFree, x + 1);
    }
  EXPECT_LE(right, 30);
  EXPECT_GT(rightFree, 60);
}

TEST_F(Text, PathEncoding) {
  GpPath p;
  GdipCreatePath(FillModeAlternate, &p);
  // An ellipse is one start point plus four cubic Bezier segments of three points each, which
  // makes 13 points. The first point is the rightmost point, (20, 5).
  GdipAddPathEllipseI(p, 0, 0, 20, 10);
  INT n = 0;
  GdipGetPointCount(p, &n);
  ASSERT_EQ(n, 13);
  uint8_t t[13];
  GpPointF pts[13];
  GdipGetPathTypes(p, t, 13);
  GdipGetPathPoints(p, pts, 13);
  EXPECT_EQ(t[0], 0);
  for (int i = 1; i < 12; ++i) EXPECT_EQ(t[i], 3);
  // 0x83 is a Bezier point with the close-figure bit 0x80 set. The low three bits are the point
  // type: 0 start, 1 line, 3 Bezier.
  EXPECT_EQ(t[12], 0x83);
  EXPECT_EQ(pts[0].X, 20);
  EXPECT_EQ(pts[0].Y, 5);
  // A buffer smaller than the point count must fail with InsufficientBuffer rather than be partly
  // filled.
  EXPECT_EQ(GdipGetPathTypes(p, t, 5), InsufficientBuffer);
  // Strings: figures start with 0, hold only lines and cubic Beziers, and are closed.
  GpRectF lr{0, 0, 0, 0};
  ASSERT_EQ(GdipAddPathString(p, "永a", -1, family_, 0, 40, &lr, format_), Ok);
  GdipGetPointCount(p, &n);
  std::vector<uint8_t> types(static_cast<size_t>(n));
  GdipGetPathTypes(p, types.data(), n);
  int figures = 0;
  // The loop starts at 13 because the ellipse points stay in the path first. Its closed last point
  // is what types[i - 1] reads at the first glyph figure.
  for (int i = 13; i < n; ++i) {
    const int base = types[i] & 7;
    EXPECT_TRUE(base == 0 || base == 1 || base == 3) << i;
    if (base == 0) {
      ++figures;
      EXPECT_TRUE(types[i - 1] & 0x80) << "figure before " << i << " not closed";
    }
  }
  EXPECT_GE(figures, 2);
  EXPECT_TRUE(types.back() & 0x80);
  GdipDeletePath(p);
  // CreatePath2 keeps the marker bit.
  GpPointF q[3] = {{0, 0}, {5, 0}, {5, 5}};
  // 0x20 is the path marker bit. It must come back unchanged beside the type and close bits.
  uint8_t qt[3] = {0, 0x21, 0x81};
  GpPath p2;
  ASSERT_EQ(GdipCreatePath2(q, qt, 3, FillModeAlternate, &p2), Ok);
  uint8_t back[3];
  GdipGetPathTypes(p2, back, 3);
  EXPECT_EQ(back[1], 0x21);
  EXPECT_EQ(back[2], 0x81);
  GdipDeletePath(p2);
}

TEST_F(Text, RegionsCombine) {
  Dib d(30, 10);
  Graphics g(d.dc);
  // SmoothingModeNone gives hard edges, so each pixel in row 5 is either filled or paper.
  GdipSetSmoothingMode(g, SmoothingModeNone);
  GpPath a, b;
  GdipCreatePath(FillModeAlternate, &a);
  GdipCreatePath(FillModeAlternate, &b);
  GdipAddPathRectangle(a, 0, 0, 20, 10);
  GdipAddPathRectangle(b, 10, 0, 20, 10);
  GpRegion ra, rb;
  GdipCreateRegionPath(a, &ra);
  GdipCreateRegionPath(b, &rb);
  ASSERT_EQ(GdipCombineRegionRegion(ra, rb, CombineModeXor), Ok);
  GpBrush br = Solid(0xFF000000u);
  GdipFillRegion(g, br, ra);
  // Xor of 0..20 and 10..30 leaves 0..10 and 20..30, and the shared band 10..20 stays empty.
  for (int x = 0; x < 30; ++x) EXPECT_EQ(d.P32(x, 5) != 0, x < 10 || x >= 20) << x;
  // Combine modes run from 0 to 5, so 6 is rejected with InvalidParameter.
  EXPECT_EQ(GdipCombineRegionRegion(ra, rb, 6), InvalidParameter);
  GdipDeleteBrush(br);
  GdipDeleteRegion(ra);
  GdipDeleteRegion(rb);
  GdipDeletePath(a);
  GdipDeletePath(b);
}

}  // namespace

namespace {

TEST_F(Text, HintsZeroToTwoAreMonochromeThreeToFiveGrey) {
  // Hints 0 to 2 are the system default and the two single-bit-per-pixel modes, which must give
  // only pure black or white. Hints 3 to 5 smooth the edges.
  for (int hint = 0; hint <= 5; ++hint) {
    Dib d(120, 40);
    d.Fill32(0xFFFFFFFFu);
    Graphics g(d.dc);
    GdipSetTextRenderingHint(g, hint);
    GpBrush b = Solid(0xFF000000u);
    GpRectF r{2, 2, 0, 0};
    GdipDrawString(g, "文字 Aa", -1, font_, &r, format_, b);
    GdipDeleteBrush(b);
    int grey = 0, black = 0;
    for (int y = 0; y < d.h; ++y)
      for (int x = 0; x < d.w; ++x) {
        // Text is drawn in black on white, so the low byte alone shows whether a pixel is black
        // (0), paper (0xFF) or grey (anything between).
        const uint32_t p = d.P32(x, y) & 0xFF;
        black += p == 0;
        grey += p != 0 && p != 0xFF;
      }
    EXPECT_GT(black, 30) << hint;
    if (hint <= 2)
      EXPECT_EQ(grey, 0) << hint;
    else
      EXPECT_GT(grey, 0) << hint;
  }
}

}  // namespace
