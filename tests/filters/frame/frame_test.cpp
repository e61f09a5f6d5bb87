// The process rectangle, the member frame's events and timing.
#include <gtest/gtest.h>

#include "filters/frame/FilterFrame.h"
#include "platform/kernel/clock.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

struct ClampCase {
  int32_t l, r, t, b;          // as set
  int32_t el, er, et, eb;      // after the clamp, on 100 x 80
};

TEST(Frame, ClampTable) {
  const ClampCase cases[] = {
      {0, 0, 0, 0, 0, 99, 0, 79},          // fresh engine: whole image
      {0, -1, 0, -1, 0, 99, 0, 79},        // hosts' whole image
      {-1, -1, -1, -1, 0, 99, 0, 79},      // after undo
      {10, 50, 5, 40, 10, 50, 5, 40},      // inside: unchanged
      {50, 10, 40, 5, 10, 50, 5, 40},      // given backwards: swapped
      {500, 600, 10, 20, 99, 99, 10, 20},  // right of the image: last column
      {10, 20, 300, 400, 10, 20, 79, 79},  // below the image: last row
      {-5, 30, -7, 30, 0, 30, 0, 30},      // negative left and top
      {10, 0, 10, 0, 10, 99, 10, 79},      // right/bottom 0: to the edge
      {0, 150, 0, 150, 0, 99, 0, 79},      // beyond the edges
  };
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 100, 80, 8, std::vector<uint32_t>(8000, 0), {0, 0xFFFFFF}));
  for (const ClampCase& c : cases) {
    cDIBFilter f;
    f.SetProcessArea(c.l, c.r, c.t, c.b);
    EXPECT_EQ(f.rLeft, c.l);
    EXPECT_EQ(f.rRight, c.r);
    f.FlipX(d);  // clamps and leaves the clamped rectangle in the fields
    EXPECT_EQ(f.rLeft, c.el) << c.l << "," << c.r << "," << c.t << "," << c.b;
    EXPECT_EQ(f.rRight, c.er) << c.l << "," << c.r << "," << c.t << "," << c.b;
    EXPECT_EQ(f.rTop, c.et) << c.l << "," << c.r << "," << c.t << "," << c.b;
    EXPECT_EQ(f.rBottom, c.eb) << c.l << "," << c.r << "," << c.t << "," << c.b;
  }
}

TEST(Frame, FreshEngine) {
  cDIBFilter f;
  EXPECT_EQ(f.ProMod, 40);
  EXPECT_FALSE(f.DisableProgress);
  EXPECT_EQ(f.rLeft | f.rTop | f.rRight | f.rBottom | f.pLeft | f.pTop | f.dProgress, 0);
}

// A colour member on the shared frame: inverts the colours.
bool Invert(cDIBFilter& f, cDIB& d) {
  return filt::PixelFrame(f, d, true, [](uint8_t& r, uint8_t& g, uint8_t& b) {
    r = 255 - r;
    g = 255 - g;
    b = 255 - b;
  });
}

struct EventCase {
  const char* name;
  int32_t h, bits;
  int32_t top, bottom;  // process rectangle rows (left 0, right -1)
  int32_t proMod;
  bool disable;
  const char* events;
};

TEST(Frame, EventSequences) {
  const EventCase cases[] = {
      // storage rows 5..100: reports 40 and 80, then the closing 100
      {"rows 5..100", 101, 24, 0, 95, 40, false, "B(5,100) P(40) P(80) P(100) E"},
      {"rows 0..39", 40, 24, 0, -1, 40, false, "B(0,39) P(0) P(39) E"},
      {"ProMod 1", 3, 32, 0, -1, 1, false, "B(0,2) P(0) P(1) P(2) P(2) E"},
      {"ProMod 7", 20, 24, 0, -1, 7, false, "B(0,19) P(0) P(7) P(14) P(19) E"},
      {"ProMod 0 reports no rows", 5, 24, 0, -1, 0, false, "B(0,4) P(4) E"},
      {"silenced", 40, 24, 0, -1, 40, true, "P(0) P(39)"},
      {"palette path", 40, 8, 10, 20, 40, false, "B(19,29) P(29) E"},
      {"4 bits: unchanged", 10, 4, 0, -1, 40, false, "B(0,9) P(9) E"},
  };
  for (const EventCase& c : cases) {
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 3, c.h, c.bits, std::vector<uint32_t>(3 * c.h, 0),
                                   c.bits <= 8 ? std::vector<uint32_t>(16, 0x102030) : std::vector<uint32_t>{}));
    cDIBFilter f;
    ftest::Recorder rec(f);
    f.SetProcessArea(0, -1, c.top, c.bottom);
    f.ProMod = c.proMod;
    f.DisableProgress = c.disable;
    EXPECT_TRUE(Invert(f, d));
    EXPECT_EQ(rec.Text(), c.events) << c.name;
  }
}

TEST(Frame, PalettePathChangesWholeImage) {
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 2, 8, {0, 1, 1, 0}, {0x000000, 0x102030}));
  cDIBFilter f;
  f.SetProcessArea(0, -1, 0, -1);  // no selection
  EXPECT_TRUE(Invert(f, d));
  EXPECT_EQ(d.PAL.GetRGB(0), 0xFFFFFF);
  EXPECT_EQ(d.PAL.rgbR(1), 0xEF);
  EXPECT_EQ(d.PAL.rgbG(1), 0xDF);
  EXPECT_EQ(d.PAL.rgbB(1), 0xCF);
  EXPECT_EQ(imgtest::ReadPixels(d), (std::vector<uint32_t>{0, 1, 1, 0}));
}

TEST(Frame, RectangleAndTransparentPixels) {
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 3, 2, 32,
                                 {0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0x00101010, 0x80000000}));
  cDIBFilter f;
  f.SetProcessArea(1, 2, 1, 1);  // bottom row, columns 1..2
  EXPECT_TRUE(Invert(f, d));
  EXPECT_EQ(imgtest::ReadPixels(d),
            (std::vector<uint32_t>{0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0x00101010, 0x80FFFFFF}));
}

TEST(Frame, MissingImageRaisesNothing) {
  cDIB d;
  cDIBFilter f;
  ftest::Recorder rec(f);
  EXPECT_FALSE(Invert(f, d));
  EXPECT_FALSE(f.DIBRotate(d, true, 30, 0));
  EXPECT_FALSE(f.DIBScale(d, 10, 10, 0));
  EXPECT_FALSE(f.切变(d, {}, 0));
  EXPECT_TRUE(rec.log.empty());
}

TEST(Frame, ElapsedMillisecondsAcrossTheWrap) {
  plat::test::FakeClock clock((int64_t{1} << 32) - 5);
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 80, 24, std::vector<uint32_t>(160, 0)));
  cDIBFilter f;
  ftest::Recorder rec(f);
  f.events.Progress = [&](int32_t) { clock.Advance(4); };
  EXPECT_TRUE(Invert(f, d));  // P(0), P(40), P(79)
  ASSERT_EQ(rec.ends.size(), 1u);
  EXPECT_EQ(rec.ends[0], 12);
}

TEST(Frame, NestedSilencing) {
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 2, 24, {1, 2, 3, 4}));
  cDIBFilter f;
  ftest::Recorder rec(f);
  f.FlipXY(d, 6);  // both flips inside, silenced: one begin and one end
  EXPECT_EQ(rec.Text(), "B(0,2) E");
  EXPECT_EQ(imgtest::ReadPixels(d), (std::vector<uint32_t>{4, 3, 2, 1}));
  EXPECT_FALSE(f.DisableProgress);
  rec.log.clear();
  f.FlipXY(d, 1);  // nothing flipped, still both events
  EXPECT_EQ(rec.Text(), "B(0,2) E");
  rec.log.clear();
  f.DisableProgress = true;  // called silenced: stays silent, value kept
  f.FlipXY(d, 2);
  EXPECT_EQ(rec.Text(), "");
  EXPECT_TRUE(f.DisableProgress);
  EXPECT_EQ(imgtest::ReadPixels(d), (std::vector<uint32_t>{3, 4, 1, 2}));
}

struct MemberEvents {
  const char* name;
  std::function<void(cDIBFilter&, cDIB&)> run;
  const char* events;
};

TEST(Frame, MemberEventTable) {
  const MemberEvents cases[] = {
      {"quarter turn", [](cDIBFilter& f, cDIB& d) { f.DIBRotate90(d, false); },
       "B(1,81) P(40) P(80) P(81) E"},
      {"half turn", [](cDIBFilter& f, cDIB& d) { f.DIBRotate180Self(d); }, "B(1,40) P(40) P(40) E"},
      {"angle 90", [](cDIBFilter& f, cDIB& d) { f.DIBRotate(d, false, 90, 0); },
       "B(1,81) P(40) P(80) P(81) E"},
      {"angle 360", [](cDIBFilter& f, cDIB& d) { f.DIBRotate(d, false, 360, 0); }, ""},
      {"angle 30", [](cDIBFilter& f, cDIB& d) { f.DIBRotate(d, true, 30, 0); }, "B(0,71) P(0) P(40) P(71) E"},
      {"old rotation", [](cDIBFilter& f, cDIB& d) { f.旋转_双线性插值(d, 0, 0); }, "P(0) P(40) E"},
      {"picRotate", [](cDIBFilter& f, cDIB& d) { f.picRotate(d, 90); }, ""},
      {"bilinear scale", [](cDIBFilter& f, cDIB& d) { f.DIBScale(d, 6, 41, 2); }, "B(0,40) P(0) P(40) P(40) E"},
      {"stretch scale", [](cDIBFilter& f, cDIB& d) { f.DIBScale(d, 6, 9, 1); }, "B(0,0) P(0) E"},
      {"nearest scale", [](cDIBFilter& f, cDIB& d) { f.DIBScale(d, 6, 41, 0); },
       "B(0,40) P(0) P(40) P(40) E"},
      {"same size", [](cDIBFilter& f, cDIB& d) { f.DIBScale(d, 3, 81, 2); }, ""},
      {"clear", [](cDIBFilter& f, cDIB& d) { f.ClearRECT(d, 0); }, "E"},
      {"flip", [](cDIBFilter& f, cDIB& d) { f.MirrorY(d); }, "E"},
      {"canvas", [](cDIBFilter& f, cDIB& d) {
         int32_t m = 1, w = 5, h = 5, l = 0, t = 0, c = 0;
         f.ResizeMap(d, m, w, h, l, t, c);
       }, "E"},
      {"frame", [](cDIBFilter& f, cDIB& d) { f.ExpandFrame(d, true, 1, 1, 1, 1); }, ""},
      {"offset", [](cDIBFilter& f, cDIB& d) { f.OffsetXY(d, 1, 1, 2, 0xFFFFFF); }, "B(0,80) E"},
      {"shear", [](cDIBFilter& f, cDIB& d) { f.切变(d, {1}, 0); }, "B(0,80) P(0) P(40) P(80) P(80) E"},
      {"refused scale", [](cDIBFilter& f, cDIB& d) { f.DIBScale(d, 1, 10, 0); }, ""},
  };
  for (const MemberEvents& c : cases) {
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 3, 81, 24, ftest::Noise(3, 81, 1)));
    cDIBFilter f;
    ftest::Recorder rec(f);
    c.run(f, d);
    EXPECT_EQ(rec.Text(), c.events) << c.name;
  }
}

}  // namespace

namespace {

// A neighbourhood member on the shared frame: each pixel of the rectangle
// takes the blue byte of its left neighbour as it was before the call.
TEST(Frame, CopyFrameReadsTheOldPicture) {
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 4, 2, 24, {1, 2, 3, 4, 5, 6, 7, 8}));
  cDIBFilter f;
  ftest::Recorder rec(f);
  f.SetProcessArea(1, -1, 0, -1);
  const bool ok = filt::CopyFrame(f, d, [&](int32_t i, uint8_t* dst, const PixelRows& src) {
    const uint8_t* s = src.Row(i) + 3 * (f.rLeft - 1);
    for (int32_t k = f.rLeft; k <= f.rRight; ++k, dst += 3, s += 3) dst[0] = s[0];
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(imgtest::ReadPixels(d), (std::vector<uint32_t>{1, 1, 2, 3, 5, 5, 6, 7}));
  EXPECT_EQ(rec.Text(), "B(0,1) P(0) P(1) E");
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 1, 8, {0, 1}, {0, 0xFFFFFF}));
  rec.log.clear();
  EXPECT_FALSE(filt::CopyFrame(f, d, [](int32_t, uint8_t*, const PixelRows&) {}));
  EXPECT_TRUE(rec.log.empty());
}

}  // namespace

namespace {

// The frame of members that make a new image, on a member of our own that
// writes every new pixel as its storage row index.
TEST(Frame, NewImageFrameEventsAndSwap) {
  struct Case {
    uint8_t events;
    int64_t w, h;
    bool ok;
    const char* log;
  };
  const Case cases[] = {
      {filt::kRowEvents, 2, 41, true, "B(0,40) P(0) P(40) P(40) E"},
      {filt::kRows | filt::kEnd, 2, 41, true, "P(0) P(40) E"},
      {filt::kEnd, 2, 41, true, "E"},
      {0, 2, 41, true, ""},
      {filt::kBeginBefore | filt::kClose | filt::kEnd, 2, 41, true, "B(0,40) P(40) E"},
      // A size that cannot be made: only what began is ended.
      {filt::kRowEvents, 60000, 60000, false, ""},
      {filt::kBeginBefore | filt::kEnd, 60000, 60000, false, "B(0,59999) E"},
      {filt::kRowEvents, 0, 5, false, ""},
  };
  for (const Case& c : cases) {
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 3, 2, 24, {1, 2, 3, 4, 5, 6}));
    const auto bmp = d.hDib();
    cDIBFilter f;
    ftest::Recorder rec(f);
    filt::NewImage n;
    n.W = c.w;
    n.H = c.h;
    n.events = c.events;
    int32_t rows = 0;
    const bool ok = filt::NewImageRows(f, d, n, [&](int32_t y, uint8_t* p, const PixelRows& src) {
      EXPECT_EQ(y, rows++);  // in order from 0
      EXPECT_EQ(src.width, 3);
      p[0] = static_cast<uint8_t>(y);
    });
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(rec.Text(), c.log);
    if (c.ok) {
      EXPECT_NE(d.hDib(), bmp);
      EXPECT_EQ(d.Height(), c.h);
      EXPECT_EQ(imgtest::ReadPixels(d)[0], 40u);  // the top row is storage row 40
    } else {
      EXPECT_EQ(d.hDib(), bmp);
      EXPECT_EQ(imgtest::ReadPixels(d), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
    }
  }
}

TEST(Frame, NewImageFrameBackgroundInPlaceAndEmpty) {
  cDIBFilter f;
  filt::NewImage n;
  n.W = 2;
  n.H = 1;
  n.BackColor = 0x0000FF;  // red
  // The background: the colour, or the nearest palette entry.
  for (int bits : {8, 24}) {
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 1, 1, bits, {0}, bits == 8 ? std::vector<uint32_t>{0, 0xEE0000, 0xFF} : std::vector<uint32_t>{}));
    ASSERT_TRUE(filt::NewImageRows(f, d, n, [](int32_t, uint8_t*, const PixelRows&) {}));
    EXPECT_EQ(imgtest::ReadPixels(d), (std::vector<uint32_t>(2, bits == 8 ? 1u : 0xFF0000u))) << bits;
  }
  // In place: the bitmap stays, unwritten pixels keep theirs, no fill.
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 1, 24, {7, 8}));
  const auto bmp = d.hDib();
  n.inPlace = true;
  ASSERT_TRUE(filt::NewImageRows(f, d, n, [](int32_t, uint8_t* p, const PixelRows& src) {
    p[0] = src.Row(0)[3];  // column 1's blue into column 0
  }));
  EXPECT_EQ(d.hDib(), bmp);
  EXPECT_EQ(imgtest::ReadPixels(d), (std::vector<uint32_t>{8, 8}));
  // Without pixels: refused, unless the member takes empty images.
  cDIB empty;
  ASSERT_TRUE(empty.Create(5, 5, 24));
  empty.Destroy();
  n.inPlace = false;
  EXPECT_FALSE(filt::NewImageRows(f, empty, n, [](int32_t, uint8_t*, const PixelRows&) {}));
  n.acceptEmpty = true;
  EXPECT_TRUE(filt::NewImageRows(f, empty, n, [](int32_t, uint8_t*, const PixelRows& src) { EXPECT_FALSE(src); }));
  EXPECT_EQ(imgtest::ReadPixels(empty), (std::vector<uint32_t>(2, 0xFF0000u)));
}

TEST(Frame, PassesNumbering) {
  // Three passes over storage rows 100..199 with ProMod 40: the range
  // 100..397, rows 120 and 160 of each pass, then the closing value.
  cDIBFilter f;
  ftest::Recorder rec(f);
  const filt::Passes p{100, 199, 3};
  {
    cDIBFilter::Run run(f);
    run.Begin(p.first, p.Max());
    for (int32_t k = 0; k < p.n; ++k)
      for (int32_t m = p.first; m <= p.last; ++m) run.Row(m, p.Offset(k));
    run.Close(p.Max());
  }
  EXPECT_EQ(rec.Text(), "B(100,397) P(120) P(160) P(219) P(259) P(318) P(358) P(397) E");
}

TEST(Frame, TableFrameLooksUp) {
  filt::ChannelTables t;
  for (int v = 0; v < 256; ++v) {
    t.r[v] = static_cast<uint8_t>(255 - v);
    t.g[v] = static_cast<uint8_t>(v / 2);
    t.b[v] = static_cast<uint8_t>(v | 1);
  }
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 3, 1, 32, {0x80102030, 0x00102030, 0xFFFF0080}));
  cDIBFilter f;
  ftest::Recorder rec(f);
  EXPECT_TRUE(filt::TableFrame(f, d, true, t));
  EXPECT_EQ(imgtest::ReadPixels(d), (std::vector<uint32_t>{0x80EF1031, 0x00102030, 0xFF000081}));
  EXPECT_EQ(rec.Text(), "B(0,0) P(0) P(0) E");
  // The palette path over the whole image: every entry.
  ASSERT_TRUE(imgtest::MakeImage(d, 2, 1, 8, {0, 1}, {0x000000, 0x204060}));
  f.SetProcessArea(0, -1, 0, -1);
  EXPECT_TRUE(filt::TableFrame(f, d, false, t));
  EXPECT_EQ(d.PAL.GetRGB(0), 0x0100FF);  // 0x00BBGGRR
  EXPECT_EQ(d.PAL.GetRGB(1), 0x6120DF);
}

// Inside a selection an indexed image keeps its palette: the selection's
// pixels take the entry nearest their new colour, the others stay.
TEST(Frame, PalettePathStaysInsideTheSelection) {
  filt::ChannelTables t;
  for (int v = 0; v < 256; ++v) t.r[v] = t.g[v] = t.b[v] = static_cast<uint8_t>(255 - v);
  cDIBFilter f;
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 4, 1, 8, {0, 1, 1, 2}, {0x000000, 0xFFFFFF, 0x808080}));
  f.SetProcessArea(1, 2, 0, -1);
  EXPECT_TRUE(filt::TableFrame(f, d, false, t));
  EXPECT_EQ(imgtest::ReadPixels(d), (std::vector<uint32_t>{0, 0, 0, 2}));
  EXPECT_EQ(d.PAL.GetRGB(1), 0xFFFFFFu);
  // Two-tone: the bits of the selection flip, the palette stays.
  ASSERT_TRUE(imgtest::MakeImage(d, 10, 1, 1, {0, 0, 0, 0, 0, 0, 0, 0, 1, 1}, {0x000000, 0xFFFFFF}));
  f.SetProcessArea(3, 8, 0, -1);
  EXPECT_TRUE(filt::TableFrame(f, d, false, t));
  EXPECT_EQ(imgtest::ReadPixels(d), (std::vector<uint32_t>{0, 0, 0, 1, 1, 1, 1, 1, 0, 1}));
  EXPECT_EQ(d.PAL.GetRGB(0), 0u);
}

}  // namespace
