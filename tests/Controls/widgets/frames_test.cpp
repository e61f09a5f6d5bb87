// The two frame containers: thin look with scan lines, moons repeatable per
// window, ResizeFinish per change, and Enabled reaching the controls inside.
#include <set>

#include "Controls/widgets/QTabHeadSimple.h"
#include "Controls/widgets/QTabSimple.h"
#include "Controls/widgets/mSkinRes.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/builtin.h"
#include "tests/platform/runtime/runtime_fixture.h"

namespace {

using namespace plat;
using namespace plat::rt;

class frmFrames : public Form {
 public:
  QTabSimple fra;
  PictureBox picA;
  CommandButton cmdB;
  QTabHeadSimple head;
  rt::Label lblC;
  CommandButton cmdD;
  int finished = 0;
  frmFrames() : Form("frmFrames", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(300, 200), {
        Row("fra", fra, px(0, 0, 100, 40), "ThinFrame = True  ScanLine = True"),
        Row("picA", picA, px(10, 10, 20, 20), "").In(fra),
        Row("cmdB", cmdB, px(40, 10, 40, 20), R"(Caption = "B")").In(fra),
        Row("head", head, px(120, 0, 100, 50), ""),
        Row("lblC", lblC, px(5, 20, 40, 14), R"(Caption = "C")").In(head),
        Row("cmdD", cmdD, px(50, 20, 40, 20), R"(Caption = "D")").In(head),
    });
    fra.Events.ResizeFinish = [this] { ++finished; };
  }
};

using Frames = rttest::RuntimeTest;

TEST_F(Frames, ThinLookScanLinesUnderTheOutlines) {
  frmFrames f;
  f.Show();
  plat::test::Pump();
  HDC dc = f.fra.hDC();
  auto grey = [](int g) { return static_cast<COLORREF>(g | g << 8 | g << 16); };
  EXPECT_EQ(GetPixel(dc, 50, 0), grey(113));
  EXPECT_EQ(GetPixel(dc, 50, 1), grey(171));
  EXPECT_EQ(GetPixel(dc, 50, 2), grey(147));
  EXPECT_EQ(GetPixel(dc, 99, 20), grey(113));
  EXPECT_EQ(GetPixel(dc, 0, 20), grey(113));
  // lines of width 2 centred on y = 4, 8, ...: rows 3..4 of 230 at alpha 200
  // over 241; rows between keep 241
  EXPECT_EQ(GetPixel(dc, 50, 6) & 0xFF, 241u);
  uint32_t line = GetPixel(dc, 50, 8) & 0xFF;
  EXPECT_LT(line, 241u);
  EXPECT_GE(line, 230u);
}

TEST_F(Frames, ResizeFinishOncePerChangeAndMoonsRepeat) {
  frmFrames f;
  f.Show();
  plat::test::Pump();
  int before = f.finished;
  f.fra.Moon(true);
  EXPECT_EQ(f.finished, before + 1);
  auto snap = [&] {
    std::vector<COLORREF> v;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 100; ++x) v.push_back(GetPixel(f.fra.hDC(), x, y));
    return v;
  };
  std::vector<COLORREF> a = snap();
  f.fra.Moon(true);
  EXPECT_EQ(f.finished, before + 2);
  EXPECT_EQ(snap(), a);
  f.fra.Moon(false);
  EXPECT_NE(snap(), a);  // the moons showed something
  f.fra.ScanLine(false);
  f.fra.ThinFrame(true);
  EXPECT_EQ(f.finished, before + 5);
  EXPECT_EQ(f.fra.ChangedProperties(), (rttest::Log{"Moon", "Moon", "Moon", "ScanLine", "ThinFrame"}));
}

TEST_F(Frames, HeaderStripFrameSlices) {
  // 100 x 50: header middle stretched over 82 columns from x = 14 (its last
  // two under the right end at x = 94), sides 29 rows high from y = 18,
  // bottom at y = 47; the rest keeps the background
  frmFrames f;
  f.Show();
  plat::test::Pump();
  cDIB skin;
  ASSERT_TRUE(lumora::widgets::LoadSkin(skin, 101, "QTABHEAD"));
  auto S = [&](int x, int y) { return GetPixel(skin.hdc(), x, y); };
  // the stretched pieces come from strips that are uniform along the stretch
  for (int y = 18; y < 21; ++y)
    for (int x = 3; x < 27; ++x) ASSERT_EQ(S(x, y), S(3, y));
  const int W = 100, H = 50;
  auto expected = [&](int x, int y) -> COLORREF {
    if (y < 18) return x < 14 ? S(x, y) : x < W - 6 ? S(14, y) : S(24 + x - (W - 6), y);
    if (y < H - 3) return x < 3 ? S(x, 18) : x >= W - 3 ? S(27 + x - (W - 3), 18) : 0xF8F8F8;
    return x < 3 ? S(x, 18 + y - (H - 3)) : x >= W - 3 ? S(27 + x - (W - 3), 18 + y - (H - 3)) : S(3, 18 + y - (H - 3));
  };
  HDC dc = f.head.hDC();
  int wrong = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x)
      if (GetPixel(dc, x, y) != expected(x, y) && ++wrong < 10) ADD_FAILURE() << x << ", " << y;
  EXPECT_EQ(wrong, 0);
  // the side panel's toggle mark lies in columns the strip never uses
  std::set<COLORREF> middle, marked;
  for (int y = 0; y < 18; ++y) middle.insert(S(14, y));
  for (int y = 0; y < 18; ++y)
    for (int x = 15; x < 24; ++x) marked.insert(S(x, y));
  EXPECT_GT(marked.size(), middle.size());
}

TEST_F(Frames, SkinnedLookSlicesAndScanLines) {
  frmFrames f;
  f.Show();
  plat::test::Pump();
  f.fra.Move(0, 0, 60, 50);
  f.fra.ThinFrame(false);  // skinned, scan lines on
  cDIB skin;
  ASSERT_TRUE(lumora::widgets::LoadSkin(skin, 101, "QTAB"));
  auto S = [&](int x, int y) { return GetPixel(skin.hdc(), x, y); };
  HDC dc = f.fra.hDC();
  const int W = 60, H = 50;
  // corners and upper sides copied 1:1
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(GetPixel(dc, x, y), S(x, y)) << x << ", " << y;
      EXPECT_EQ(GetPixel(dc, W - 6 + x, y), S(10 + x, y)) << x << ", " << y;
    }
  for (int y = 6; y < 27; ++y)
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(GetPixel(dc, x, y), S(x, y)) << x << ", " << y;  // scan lines at 8, 12, ... overwritten
      EXPECT_EQ(GetPixel(dc, W - 5 + x, y), S(11 + x, y)) << x << ", " << y;
    }
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(GetPixel(dc, x, H - 4 + y), S(x, 33 + y));
      EXPECT_EQ(GetPixel(dc, W - 4 + x, H - 4 + y), S(12 + x, 33 + y));
    }
  // the lower sides start from different source rows: 27 on the left (the
  // light line), 21 on the right
  ASSERT_NE(S(12, 27), S(12, 21));
  EXPECT_EQ(GetPixel(dc, 1, 27), S(1, 27));
  EXPECT_EQ(GetPixel(dc, W - 4, 27), S(12, 21));
  // inside, the scan lines lie over the inner surface: a 2-pixel pen at
  // y = 8 darkens rows 7 and 8, rows 5 apart keep the surface colour
  uint32_t surface = S(7, 4) & 0xFF;
  EXPECT_EQ(GetPixel(dc, 30, 10) & 0xFF, surface);
  EXPECT_LT(GetPixel(dc, 30, 8) & 0xFF, surface);
  EXPECT_GE(GetPixel(dc, 30, 8) & 0xFF, 230u);
}

TEST_F(Frames, EnabledReachesEveryControlInside) {
  frmFrames f;
  f.Show();
  plat::test::Pump();
  f.cmdB.Enabled(false);  // one disabled on its own first
  f.fra.Enabled(false);
  EXPECT_FALSE(f.picA.Enabled());
  EXPECT_FALSE(f.cmdB.Enabled());
  f.fra.Enabled(true);
  EXPECT_TRUE(f.picA.Enabled());
  EXPECT_TRUE(f.cmdB.Enabled());
  EXPECT_TRUE(f.fra.Enabled());
  f.head.Enabled(false);
  EXPECT_FALSE(f.lblC.Enabled());
  EXPECT_FALSE(f.cmdD.Enabled());
  EXPECT_FALSE(f.head.Enabled());
  EXPECT_TRUE(f.cmdB.Enabled());  // other containers untouched
  f.head.Enabled(true);
  EXPECT_TRUE(f.lblC.Enabled());
  EXPECT_TRUE(f.cmdD.Enabled());
}

}  // namespace
