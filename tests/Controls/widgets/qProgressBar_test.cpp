// The progress bar: geometry, block layouts, sweep band, vertical fill,
// inverted text, colour routines, persistence and the orientation swap.
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include "Controls/widgets/mColour.h"
#include "Controls/widgets/qProgressBar.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/syscolor.h"
#include "platform/runtime/core/stdpicture.h"
#include "tests/platform/runtime/runtime_fixture.h"

namespace {

using namespace plat;
using namespace plat::rt;
using lumora::widgets::TranslateColor;

// Colour 0x00BBGGRR of pixel (x, y) counted from the top.
int32_t At(cDIB_Progress& d, int x, int y) {
  const uint8_t* p = d.lpBits() + static_cast<int64_t>(d.Height() - 1 - y) * d.widthBytes() + x * 4;
  return p[2] | p[1] << 8 | p[0] << 16;
}

constexpr int32_t kWhite = 0xFFFFFF, kBlue = 0xFF0000, kBlack = 0;

// A bar with no frame and no inset, so column x of the image is column x of
// the bar area; Max = the bar length makes ProgressLength equal Value.
void Plain(qProgressBar& b, int32_t len) {
  b.FrameStyleMode(1);
  b.ProSpace(0);
  b.TextShowMode(0);
  b.Max(len);
}

// Columns of row y whose colour is c, as a string of '#' and '.'.
std::string Runs(cDIB_Progress& d, int y, int32_t c) {
  std::string s;
  for (int x = 0; x < d.Width(); ++x) s += At(d, x, y) == c ? '#' : '.';
  return s;
}

TEST(ProgressBarColour, TranslateColorTakesSystemColoursAndMasksNonColours) {
  EXPECT_EQ(TranslateColor(0xFFFFFF), 0xFFFFFF);
  EXPECT_EQ(TranslateColor(0), 0);
  EXPECT_EQ(TranslateColor(static_cast<int32_t>(0x80000005u)), static_cast<int32_t>(GetSysColor(5)));
  // not colours: the low 24 bits
  EXPECT_EQ(TranslateColor(0x01234567), 0x234567);
  EXPECT_EQ(TranslateColor(0x7FFFFFFF), 0xFFFFFF);
}

TEST(ProgressBarColour, ShadeGradientAndHls) {
  // red has L = 0.5; +40 gives L' = 0.65278: lo = 0.30556 -> 78
  EXPECT_EQ(qProgressBar::ShadeColor(0x0000FF, 40), 0x4E4EFF);
  EXPECT_EQ(qProgressBar::ShadeColor(0, -40), 0);
  EXPECT_EQ(qProgressBar::MakeGradientTable(0, 0xFFFFFF, 2), (std::vector<int32_t>{0, 0x808080}));
  EXPECT_TRUE(qProgressBar::MakeGradientTable(0, 0xFFFFFF, 0).empty());
  qProgressBar bar;  // gradient white to black
  EXPECT_EQ(bar.GradientColorAt(0, 3), kWhite);
  EXPECT_EQ(bar.GradientColorAt(1, 3), 0x808080);  // 127.5 -> 128
  EXPECT_EQ(bar.GradientColorAt(2, 3), kBlack);
  EXPECT_EQ(bar.GradientColorAt(5, 1), kWhite);
}

TEST(ProgressBarGeometry, Table) {
  struct Case {
    int frame, mode, space, SW, SH, len, th, left, top;
  } cases[] = {
      {0, 0, 1, 200, 20, 196, 16, 2, 2},  // the defaults
      {1, 0, 1, 200, 20, 198, 18, 1, 1},
      {2, 0, 0, 200, 20, 200, 20, 0, 0},
      {0, 1, 1, 20, 200, 196, 16, 2, 2},  // vertical: length along the height
      {7, 0, 1, 200, 20, -2, -2, 1, 1},   // no frame, no size
      {0, 4, 1, 200, 20, 0, 0, 0, 0},     // orientation that draws nothing
  };
  for (const Case& c : cases) {
    qProgressBar b;
    b.FrameStyleMode(c.frame);
    b.ProgressBarMode(c.mode);
    b.ProSpace(c.space);
    EXPECT_EQ(b.BarLength(c.SW, c.SH), c.len) << c.frame << "/" << c.mode;
    EXPECT_EQ(b.BarThickness(c.SW, c.SH), c.th) << c.frame << "/" << c.mode;
    EXPECT_EQ(b.BarLeft(), c.left) << c.frame << "/" << c.mode;
    EXPECT_EQ(b.BarTop(), c.top) << c.frame << "/" << c.mode;
  }
  qProgressBar b;
  b.Value(50);
  EXPECT_EQ(b.ProgressLength(200, 20), 98);
  EXPECT_EQ(b.PercentDone(), 50.0f);
}

TEST(ProgressBarDraw, ContinuousBarInsideTheLineFrame) {
  qProgressBar b;
  b.TextShowMode(0);
  b.Value(50);
  b.FrameColor(0x808080);
  cDIB_Progress d;
  ASSERT_TRUE(b.RenderTo(d, 200, 20));
  // frame at columns 0 and 199, bar from 2 to 2 + 98, ProSpace white
  EXPECT_EQ(Runs(d, 10, kBlue), std::string(2, '.') + std::string(98, '#') + std::string(100, '.'));
  EXPECT_EQ(At(d, 0, 10), 0x808080);
  EXPECT_EQ(At(d, 199, 10), 0x808080);
  EXPECT_EQ(At(d, 50, 0), 0x808080);
  EXPECT_EQ(At(d, 50, 1), kWhite);
  EXPECT_EQ(At(d, 50, 2), kBlue);
  EXPECT_EQ(At(d, 50, 17), kBlue);
  EXPECT_EQ(At(d, 50, 18), kWhite);
}

TEST(ProgressBarDraw, BlockCounts) {
  // BlockWidth 8, BlockSpace 2: pitch 10
  auto row = [](int blocks) {
    std::string s;
    for (int i = 0; i < blocks; ++i) s += "########..";
    s.resize(86, '.');
    return s;
  };
  struct Case {
    int P;
    std::string row;
  } cases[] = {
      {50, row(6)},  // n = 5: five blocks and a sixth at L + 50
      {14, row(1)},  // n = 1: one block
      {15, row(3)},  // n = 2 (1.5 to even): three
      {4, row(0)},
  };
  for (const Case& c : cases) {
    qProgressBar b;
    Plain(b, 86);
    b.ProgressBlock(1);
    b.Value(c.P);
    cDIB_Progress d;
    ASSERT_TRUE(b.RenderTo(d, 86, 10));
    EXPECT_EQ(Runs(d, 5, kBlue), c.row) << c.P;
  }
  // the piece after the last whole block stops at the bar's end
  qProgressBar b;
  Plain(b, 25);
  b.ProgressBlock(1);
  b.Value(25);  // n = 2 (2.5 to even), piece 2 at 20 cut to 5
  cDIB_Progress d;
  ASSERT_TRUE(b.RenderTo(d, 25, 10));
  EXPECT_EQ(Runs(d, 5, kBlue), "########..########..#####");
}

TEST(ProgressBarDraw, RunnerFadesInOverThreeBlocks) {
  qProgressBar b;
  Plain(b, 80);
  b.ProgressBlock(2);
  b.Value(50);  // n = 5: pieces 3, 4 at 85 and 170, piece 5 at 255
  cDIB_Progress d;
  ASSERT_TRUE(b.RenderTo(d, 80, 10));
  // blue over white: red and green fall to 255 - alpha
  EXPECT_EQ(At(d, 25, 5), kWhite);
  EXPECT_EQ(At(d, 31, 5), 0xFFAAAA);  // alpha 85: 170
  EXPECT_EQ(At(d, 41, 5), 0xFF5555);  // alpha 170: 85
  EXPECT_EQ(At(d, 51, 5), kBlue);
  EXPECT_EQ(At(d, 61, 5), kWhite);
  // n = 1: piece -1 lies left of the bar, piece 0 at alpha 170
  b.Value(10);
  ASSERT_TRUE(b.RenderTo(d, 80, 10));
  EXPECT_EQ(At(d, 0, 5), 0xFF5555);
  EXPECT_EQ(At(d, 11, 5), kWhite);
}

TEST(ProgressBarDraw, SweepBandFollowsTheValue) {
  qProgressBar b;
  Plain(b, 200);
  b.ProgressBlock(3);
  b.ProBarColor(0x606060);
  EXPECT_EQ(b.SweepPosition(200), -32);
  b.Value(200);
  EXPECT_EQ(b.SweepPosition(200), 232);
  b.Value(100);
  EXPECT_EQ(b.SweepPosition(200), 100);  // 0.5 x 264 - 32
  cDIB_Progress d;
  ASSERT_TRUE(b.RenderTo(d, 200, 10));
  // 0x60 = 96 gains 96 x 85 / 255 = 32 at the centre, nothing at the band's edge
  EXPECT_EQ(At(d, 100, 5), 0x808080);
  EXPECT_EQ(At(d, 68, 5), 0x606060);
  EXPECT_EQ(At(d, 20, 5), 0x606060);
  EXPECT_GT(At(d, 90, 5) & 0xFF, 0x60);
  EXPECT_LT(At(d, 90, 5) & 0xFF, 0x80);
}

TEST(ProgressBarDraw, VerticalFillsFromTheBottomAndTextStaysUpright) {
  qProgressBar b;
  b.ProgressBarMode(1);
  b.Value(50);
  b.TextShowMode(0);
  cDIB_Progress d;
  ASSERT_TRUE(b.RenderTo(d, 20, 200));
  ASSERT_EQ(d.Width(), 20);
  ASSERT_EQ(d.Height(), 200);
  // length 196 from row 197 upwards: 98 rows, 100 to 197
  for (int y : {197, 150, 100}) EXPECT_EQ(At(d, 10, y), kBlue) << y;
  for (int y : {99, 50, 2}) EXPECT_EQ(At(d, 10, y), kWhite) << y;
  EXPECT_EQ(At(d, 1, 150), kWhite);
  EXPECT_EQ(At(d, 2, 150), kBlue);
  EXPECT_EQ(At(d, 17, 150), kBlue);
}

TEST(ProgressBarDraw, InvertedTextComplementsWhatLiesUnder) {
  qProgressBar b;
  Plain(b, 60);
  b.Value(30);
  b.TextShowMode(2);
  b.Text("  WWWWWWWW  ");
  b.TextColorMode(1);
  cDIB_Progress d;
  ASSERT_TRUE(b.RenderTo(d, 60, 20));
  std::set<int32_t> left, right;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 60; ++x) (x < 30 ? left : right).insert(At(d, x, y));
  // over the bar: blue and its complement yellow; over the background: white and black
  EXPECT_EQ(left, (std::set<int32_t>{kBlue, 0x00FFFF}));
  EXPECT_EQ(right, (std::set<int32_t>{kWhite, kBlack}));
}

TEST(ProgressBarDraw, TextInColourIsCentred) {
  qProgressBar b;
  Plain(b, 100);
  b.TextShowMode(1);
  b.TextColorMode(0);
  b.TextColor(0x0000FF);
  b.Value(0);
  cDIB_Progress d;
  ASSERT_TRUE(b.RenderTo(d, 100, 20));
  int minX = 100, maxX = -1;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 100; ++x)
      if (At(d, x, y) != kWhite) minX = std::min(minX, x), maxX = std::max(maxX, x);
  ASSERT_GE(maxX, minX);
  EXPECT_NEAR(minX + maxX, 99, 3);  // "0%" centred
}

TEST(ProgressBarDraw, DegenerateInputsStillCompleteTheRedraw) {
  // Max = Min: an empty bar and "0%"
  qProgressBar b;
  Plain(b, 50);
  b.Max(0);
  b.Min(0);
  b.Value(7);
  b.TextShowMode(1);
  EXPECT_EQ(b.PercentDone(), 0.0f);
  EXPECT_EQ(b.ProgressLength(50, 20), 0);
  cDIB_Progress d;
  ASSERT_TRUE(b.RenderTo(d, 50, 20));
  EXPECT_EQ(Runs(d, 1, kBlue), std::string(50, '.'));
  bool text = false;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 50; ++x) text |= At(d, x, y) == kBlack;
  EXPECT_TRUE(text);
  // a value beyond Max is drawn as Max
  qProgressBar over;
  over.TextShowMode(0);
  over.Value(150);
  ASSERT_TRUE(over.RenderTo(d, 100, 10));
  EXPECT_EQ(Runs(d, 5, kBlue), ".." + std::string(96, '#') + "..");
  // zero block step; fills on pieces too low for their tables; text wider
  // than the bitmap (negative inset) with inverted text
  qProgressBar z;
  z.ProgressBlock(1);
  z.BlockWidth(0);
  z.BlockSpace(0);
  z.Value(50);
  EXPECT_TRUE(z.RenderTo(d, 100, 10));
  for (int fill : {1, 7, 8}) {
    qProgressBar f;
    f.BlockFill(fill);
    f.Value(50);
    f.TextShowMode(0);
    ASSERT_TRUE(f.RenderTo(d, 100, 5)) << fill;  // pieces 1 pixel high
    EXPECT_NE(At(d, 20, 2), kWhite) << fill;
  }
  qProgressBar wide;
  wide.ProSpace(-3);
  wide.Value(100);
  wide.TextShowMode(2);
  wide.Text("WWWWWWWWWWWWWWWWWWWWWWWWWWWW");
  ASSERT_TRUE(wide.RenderTo(d, 30, 6));  // the text bitmap reaches 2 pixels past each edge
  int inverted = 0;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 30; ++x) inverted += At(d, x, y) == 0x00FFFF;
  EXPECT_GT(inverted, 0);
  // an orientation that draws nothing keeps the previous image
  qProgressBar off;
  off.ProgressBarMode(2);
  EXPECT_FALSE(off.RenderTo(d, 30, 6));
  EXPECT_EQ(d.Width(), 30);
}

TEST(ProgressBarDraw, GradientThemes) {
  // theme 1: the filled part reveals a gradient laid over the whole bar
  qProgressBar b;
  Plain(b, 100);
  b.ProgressTheme(1);
  b.Value(50);
  cDIB_Progress d;
  ASSERT_TRUE(b.RenderTo(d, 100, 4));
  // entry x + 1 = round(255 - x x 2.55)
  EXPECT_EQ(At(d, 0, 1), kWhite);
  EXPECT_EQ(At(d, 10, 1), 0xE6E6E6);  // 229.5 -> 230
  EXPECT_EQ(At(d, 49, 1), 0x828282);  // 130.05 -> 130
  EXPECT_EQ(At(d, 50, 1), kWhite);    // background
  // blocks, theme 2: the pieces drawn run from begin to end
  qProgressBar k;
  Plain(k, 100);
  k.ProgressBlock(1);
  k.ProgressTheme(2);
  k.Value(20);  // n = 2: three pieces, colours 0, 1/2, 1 of the way
  ASSERT_TRUE(k.RenderTo(d, 100, 4));
  EXPECT_EQ(At(d, 1, 1), kWhite);
  EXPECT_EQ(At(d, 11, 1), 0x808080);
  EXPECT_EQ(At(d, 21, 1), kBlack);
}

TEST(ProgressBarDraw, FillAndFrameStyles) {
  // fill 2: a vertical gradient from ShadeColor(+50) to ShadeColor(-50)
  // over h + 1 entries; frame 2: inner outline lighter, outer in the colour
  qProgressBar b;
  Plain(b, 40);
  b.ProBarColor(0x0000FF);
  b.BlockFill(2);
  b.Value(40);
  cDIB_Progress d;
  ASSERT_TRUE(b.RenderTo(d, 40, 10));
  auto G = qProgressBar::MakeGradientTable(qProgressBar::ShadeColor(0xFF, 50), qProgressBar::ShadeColor(0xFF, -50), 11);
  for (int y = 0; y < 10; ++y) EXPECT_EQ(At(d, 20, y), G[static_cast<size_t>(y)]) << y;
  b.BlockFill(0);
  b.BlockFrame(2);
  ASSERT_TRUE(b.RenderTo(d, 40, 10));
  EXPECT_EQ(At(d, 20, 0), 0x0000FF);
  EXPECT_EQ(At(d, 20, 1), qProgressBar::ShadeColor(0xFF, 40));
  EXPECT_EQ(At(d, 20, 8), qProgressBar::ShadeColor(0xFF, 40));
  EXPECT_EQ(At(d, 20, 9), 0x0000FF);
  EXPECT_EQ(At(d, 20, 4), 0x0000FF);
}

// Every colour channel of two renders.
std::vector<uint8_t> Channels(cDIB_Progress& d) {
  std::vector<uint8_t> v;
  for (int y = 0; y < d.Height(); ++y) {
    const uint8_t* p = d.lpBits() + static_cast<int64_t>(y) * d.widthBytes();
    for (int x = 0; x < d.Width(); ++x) v.insert(v.end(), p + x * 4, p + x * 4 + 3);
  }
  return v;
}

TEST(ProgressBarDraw, KeptBlocksFollowEveryChange) {
  // One bar taken through changes of the fill, frame, colour, theme, block
  // width and size draws each step as a bar made afresh with the same
  // settings: nothing kept from an earlier step shows.
  using Step = std::function<void(qProgressBar&)>;
  struct Case {
    const char* what;
    Step step;
    int w, h;
  } steps[] = {
      {"gloss blocks", [](qProgressBar& b) { b.ProgressBlock(1), b.BlockFill(1), b.Value(60); }, 200, 20},
      {"next value", [](qProgressBar& b) { b.Value(75); }, 200, 20},
      {"other fill", [](qProgressBar& b) { b.BlockFill(6); }, 200, 20},
      {"frame", [](qProgressBar& b) { b.BlockFrame(4); }, 200, 20},
      {"gloss again", [](qProgressBar& b) { b.BlockFill(1); }, 200, 20},
      {"no frame", [](qProgressBar& b) { b.BlockFrame(0); }, 200, 20},
      {"colour", [](qProgressBar& b) { b.ProBarColor(0x2080F0); }, 200, 20},
      {"gradient blocks", [](qProgressBar& b) { b.ProgressTheme(2), b.GraColorBegin(0x00FFFF); }, 200, 20},
      {"gradient end", [](qProgressBar& b) { b.GraColorEnd(0x400000); }, 200, 20},
      {"block width", [](qProgressBar& b) { b.BlockWidth(13); }, 200, 20},
      {"lower bar", [](qProgressBar&) {}, 200, 13},
      {"continuous", [](qProgressBar& b) { b.ProgressBlock(0), b.ProgressTheme(0); }, 200, 13},
      {"sweep", [](qProgressBar& b) { b.ProgressBlock(3); }, 200, 13},
      {"runner", [](qProgressBar& b) { b.ProgressBlock(2), b.Value(40); }, 200, 13},
  };
  qProgressBar kept;
  std::vector<Step> done;
  for (const Case& c : steps) {
    c.step(kept);
    done.push_back(c.step);
    qProgressBar fresh;
    for (const Step& s : done) s(fresh);
    cDIB_Progress a, b;
    ASSERT_TRUE(kept.RenderTo(a, c.w, c.h)) << c.what;
    ASSERT_TRUE(fresh.RenderTo(b, c.w, c.h)) << c.what;
    EXPECT_EQ(Channels(a), Channels(b)) << c.what;
  }
}

// ---- the control on a form ----

using ProgressBarControl = rttest::RuntimeTest;

class frmBar : public Form {
 public:
  qProgressBar bar;
  frmBar() : Form("frmBar", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(300, 300), {Row("bar", bar, px(10, 10, 200, 20), "Value = 50  TextShowMode = 0")});
  }
};

TEST_F(ProgressBarControl, DrawsOnItsSurfaceAndSwapsOrientation) {
  frmBar f;
  f.Show();
  plat::test::Pump();
  HDC dc = f.bar.hDC();
  EXPECT_EQ(GetPixel(dc, 50, 10), static_cast<COLORREF>(kBlue));
  EXPECT_EQ(GetPixel(dc, 150, 10), static_cast<COLORREF>(kWhite));
  f.bar.Value(100);
  EXPECT_EQ(GetPixel(dc, 150, 10), static_cast<COLORREF>(kBlue));
  f.bar.ProgressBarMode(0);  // same mode: still swaps
  EXPECT_EQ(f.bar.PixelRect().right - f.bar.PixelRect().left, 20);
  EXPECT_EQ(f.bar.PixelRect().bottom - f.bar.PixelRect().top, 200);
  f.bar.ProgressBarMode(0);
  EXPECT_EQ(f.bar.PixelRect().right - f.bar.PixelRect().left, 200);
  EXPECT_EQ(f.bar.PixelRect().bottom - f.bar.PixelRect().top, 20);
}

TEST_F(ProgressBarControl, PersistenceOmitsDefaults) {
  DesignHost host;
  qProgressBar b;
  host.Place(b, "qProgressBar1", RECT{0, 0, 200, 20});
  EXPECT_EQ(host.Save(b), "");
  b.Value(50);
  b.Text("123");
  b.BlockFill(2);
  EXPECT_EQ(host.Save(b), "Value = 50\nText = \"123\"\nBlockFill = 2");
  qProgressBar c;
  host.PlaceFrom(c, "qProgressBar2", RECT{0, 30, 200, 50}, "Value = 50  RoundBlock = True");
  EXPECT_EQ(c.Value(), 50);
  EXPECT_EQ(c.Max(), 100);
  EXPECT_EQ(c.ProBarColor(), kBlue);
  EXPECT_EQ(host.Save(c), "Value = 50");
  host.Unload();
}

TEST(ProgressBarFont, HeightOfHalfPointSizes) {
  StdFont f;
  f.Size(7.5);  // 8 points
  EXPECT_EQ(qProgressBar::CreateFontHandleHeight(f), -11);
  f.Size(8.5);  // 8 points too
  EXPECT_EQ(qProgressBar::CreateFontHandleHeight(f), -11);
}

}  // namespace

namespace {

// A sheet of bars in several modes, written for looking at.
TEST(ProgressBarDraw, SheetOfModes) {
  cDIB sheet;
  ASSERT_TRUE(sheet.Create(420, 24 * 16 + 4, 32, 0xC0C0C0));
  int row = 0;
  auto put = [&](auto setup) {
    qProgressBar b;
    b.Value(60);
    setup(b);
    cDIB_Progress d;
    if (!b.RenderTo(d, 400, 20)) return;
    BitBlt(sheet.hdc(), 10, 4 + 24 * row++, 400, 20, d.hdc(), 0, 0, SRCCOPY);
  };
  put([](qProgressBar&) {});
  put([](qProgressBar& b) { b.ProBarColor(0xA0A0A0), b.FrameColor(0x808080), b.BlockFill(2), b.BlockFrame(2), b.TextColorMode(0), b.TextShowMode(0); });
  for (int fill = 1; fill <= 8; ++fill)
    put([fill](qProgressBar& b) { b.ProgressBlock(1), b.BlockWidth(10), b.BlockFill(fill), b.BlockFrame(fill % 8), b.ProBarColor(0x30A040); });
  put([](qProgressBar& b) { b.ProgressBlock(1), b.ProgressTheme(1), b.GraColorBegin(0x00FFFF), b.GraColorEnd(0x0000C0); });
  put([](qProgressBar& b) { b.ProgressBlock(1), b.ProgressTheme(2), b.GraColorBegin(0xFFC080), b.GraColorEnd(0x800000); });
  put([](qProgressBar& b) { b.ProgressBlock(2), b.BlockFill(1); });
  put([](qProgressBar& b) { b.ProgressBlock(3), b.ProBarColor(0xC08040), b.TextShowMode(0); });
  put([](qProgressBar& b) { b.ProgressTheme(1), b.GraColorBegin(0xFF8000), b.GraColorEnd(0x0080FF); });
  put([](qProgressBar& b) { b.ProgressTheme(2), b.GraColorBegin(0xFFFFFF), b.GraColorEnd(0x800080), b.TextShowMode(2), b.Text("正在处理 Processing"), b.TextColorMode(0), b.TextColor(0x000080); });
  EXPECT_EQ(row, 16);
  EXPECT_TRUE(sheet.SaveBMP("/tmp/lumora_progress_sheet.bmp"));
}

}  // namespace

namespace {

// A picture whose pixel (x, y) is RGB(x, y, 77), top-down.
plat::rt::Picture Ramp(int w, int h) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = 0xFF000000u | x << 16 | y << 8 | 77;
  return plat::rt::StdPicture::FromPixels(w, h, px.data());
}

// Its colour 0x00BBGGRR.
int32_t RampAt(int x, int y) { return x | y << 8 | 77 << 16; }

TEST(ProgressBarPictures, BarPictureThemesAndPictureFrame) {
  // theme 3 continuous: the picture's region (0, 0, P, th) unscaled at the bar
  qProgressBar b;
  b.TextShowMode(0);
  b.ProBarPicture(Ramp(200, 20));
  b.ProgressTheme(3);
  b.Value(50);
  cDIB_Progress d;
  ASSERT_TRUE(b.RenderTo(d, 200, 20));  // L = T = 2, P = 98
  EXPECT_EQ(At(d, 2, 2), RampAt(0, 0));
  EXPECT_EQ(At(d, 2 + 40, 2 + 5), RampAt(40, 5));
  EXPECT_EQ(At(d, 2 + 97, 2), RampAt(97, 0));
  EXPECT_EQ(At(d, 2 + 98, 2), kWhite);
  // blocks, theme 3: the picture lies under the whole control
  b.ProgressBlock(1);
  ASSERT_TRUE(b.RenderTo(d, 200, 20));
  EXPECT_EQ(At(d, 2 + 1, 2 + 5), RampAt(3, 7));
  // a picture frame: 6 x 6 gives corners of 2, the bar inset by 2 + ProSpace
  qProgressBar f;
  f.TextShowMode(0);
  f.FramePicture(Ramp(6, 6));
  f.FrameStyleMode(3);
  f.Value(100);
  EXPECT_EQ(f.BarLeft(), 3);
  EXPECT_EQ(f.BarLength(100, 20), 94);
  ASSERT_TRUE(f.RenderTo(d, 100, 20));
  EXPECT_EQ(At(d, 0, 0), RampAt(0, 0));                    // top-left corner piece
  EXPECT_EQ(At(d, 99, 19), RampAt(5, 5));  // bottom-right corner piece
  EXPECT_EQ(At(d, 50, 0) >> 16, 77);  // top edge stretched from columns 2..3
  EXPECT_EQ(At(d, 50, 10), kBlue);
  // a back picture stretched over the bar area behind the bar
  qProgressBar k;
  k.TextShowMode(0);
  k.BackPicture(Ramp(1, 1));
  k.Value(0);
  ASSERT_TRUE(k.RenderTo(d, 100, 20));
  EXPECT_EQ(At(d, 50, 10), RampAt(0, 0));
  EXPECT_EQ(At(d, 1, 10), kWhite);
}

}  // namespace
