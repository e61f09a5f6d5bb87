// The two frame containers: thin look with scan lines, moons repeatable per
// window, ResizeFinish per change, and Enabled reaching the controls inside.
#include "Controls/widgets/QTabHeadSimple.h"
#include "Controls/widgets/QTabSimple.h"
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
