// The mosaic dialog over the main window's photo: the gap limit (a quarter
// of the cell, halves to even) recomputed only outside the defaults, the
// method options previewing at once, OK by the method.
#include <gtest/gtest.h>

#include "dialogs/effects/params/frmMozaic.h"
#include "filters/frame/cDIBFilter.h"
#include "platform/user/user.h"
#include "tests/dialogs/adjust/dialog_fixture.h"

using namespace plat;
using namespace plat::rt;
using Log = std::vector<std::string>;

namespace dlgtest {
namespace {

TEST(MozaicGap, AQuarterOfTheCellHalvesToEven) {
  struct Case {
    int32_t cell, limit;
  };
  // cell / 4 by hand: 0.25, 0.5, 0.75, 1.5, 2, 2.25, 2.5, 3.5, 4.5, 5, 5.5, 25.
  const Case cases[] = {{1, 0}, {2, 0}, {3, 1}, {6, 2}, {8, 2},  {9, 2},
                        {10, 2}, {14, 4}, {18, 4}, {20, 5}, {22, 6}, {100, 25}};
  for (const Case& c : cases) EXPECT_EQ(frmMozaic::GapLimit(c.cell), c.limit) << c.cell;
}

TEST_F(DialogTest, MozaicGapLimitFollowsTheCellSizeOutsideTheDefaults) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  Logged<frmMozaic> d;
  drive.When<frmMozaic>([&](frmMozaic& g) {
    // 普通 was selected at creation: its click still sets the method and
    // previews, then the frame previews once more.
    EXPECT_EQ(d.Take(), (Log{"MozaicDIB(8, 0)", "MozaicDIB(8, 0)"}));
    EXPECT_EQ(g.QHead1.Caption(), "马赛克");
    EXPECT_EQ(g.MozaicMethod, 1);
    EXPECT_TRUE(g.optMozaic(1).Value());
    EXPECT_FALSE(f->Enabled());
    drive.Advance(400);
    d.Take();
    // Until the cell size changes the gap may reach 10 whatever the cell.
    g.qmsStyle(1).Value(10);
    EXPECT_EQ(g.qmsStyle(1).Value(), 10);
    EXPECT_EQ(d.Take(), Log{"MozaicDIB(8, 10)"});
    // Cell 20: limit 5; the gap clamps and previews through its events.
    g.qmsStyle(0).Value(20);
    EXPECT_EQ(g.qmsStyle(1).Max(), 5);
    EXPECT_EQ(g.txtStyle(1).Max(), 5);
    EXPECT_EQ(g.qmsStyle(1).Value(), 5);
    EXPECT_EQ(g.txtStyle(1).Text(), "5");
    EXPECT_EQ(d.Take(), (Log{"MozaicDIB(20, 10)", "MozaicDIB(20, 5)"}));
    // 20 to 9 with a gap of 4: limit 2, the gap clamped to 2.
    g.qmsStyle(1).Value(4);
    d.Take();
    g.qmsStyle(0).Value(9);
    EXPECT_EQ(g.qmsStyle(1).Max(), 2);
    EXPECT_EQ(g.txtStyle(1).Max(), 2);
    EXPECT_EQ(g.qmsStyle(1).Value(), 2);
    EXPECT_EQ(d.Take(), (Log{"MozaicDIB(9, 4)", "MozaicDIB(9, 2)"}));
    // Setting Max previews even when the gap stays.
    g.qmsStyle(1).Value(0);
    d.Take();
    g.qmsStyle(0).Value(2);
    EXPECT_EQ(g.qmsStyle(1).Max(), 0);
    EXPECT_EQ(d.Take(), (Log{"MozaicDIB(2, 0)", "MozaicDIB(2, 0)"}));
    // Reset from cell 20: the defaults under Loading leave the limit at 5.
    g.qmsStyle(0).Value(20);
    drive.Advance(400);
    d.Take();
    drive.Click(g.cmdReset);
    EXPECT_EQ(g.qmsStyle(0).Value(), 8);
    EXPECT_EQ(g.qmsStyle(1).Value(), 0);
    EXPECT_EQ(g.qmsStyle(1).Max(), 5);
    EXPECT_EQ(g.txtStyle(1).Max(), 5);
    EXPECT_EQ(d.Take(), (Log{"MozaicDIB(8, 0)", "MozaicDIB(8, 0)"}));
    drive.Click(g.cmdCancel);
  });
  Open(d);
  EXPECT_TRUE(f->Enabled());
}

TEST_F(DialogTest, MozaicMethodsPreviewAtOnceAndOkAppliesTheChosenOne) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  using Member = bool (cDIBFilter::*)(cDIB&, int32_t, int32_t);
  struct Case {
    int16_t option;
    int32_t cell, gap;
    const char* preview;
    Member member;
  };
  // Each case works on the image the one before left: other cells.
  const Case cases[] = {{0, 12, 2, "Mozaic(12, 2)", &cDIBFilter::Mozaic},
                        {1, 7, 1, "MozaicDIB(7, 1)", &cDIBFilter::MozaicDIB},
                        {2, 5, 1, "MozaicDIBAdv(5, 1)", &cDIBFilter::MozaicDIBAdv}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preview);
    cDIB before;
    ASSERT_TRUE(Document().CloneDIB(before));
    Logged<frmMozaic> d;
    drive.When<frmMozaic>([&](frmMozaic& g) {
      g.qmsStyle(0).Value(c.cell);
      g.qmsStyle(1).Value(c.gap);
      drive.Advance(400);
      // Another option first, so that the chosen one changes.
      drive.Click(g.optMozaic(c.option == 0 ? 2 : 0));
      d.Take();
      drive.Click(g.optMozaic(c.option));
      EXPECT_EQ(d.Take(), Log{c.preview});
      EXPECT_EQ(g.MozaicMethod, c.option);
      drive.Click(g.cmdOK);
    });
    Open(d);
    EXPECT_FALSE(d.IsLoaded());
    cDIB want;
    ASSERT_TRUE(before.CloneDIB(want));
    cDIBFilter e;
    ASSERT_TRUE((e.*c.member)(want, c.cell, c.gap));
    EXPECT_FALSE(SameBytes(want, before));
    EXPECT_TRUE(SameBytes(Document(), want));
  }
}

// Tab reaches the options, arrows move through them (each previewing), Esc
// cancels and Enter accepts.
TEST_F(DialogTest, MozaicByKeys) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  for (const bool accept : {false, true}) {
    Logged<frmMozaic> d;
    drive.When<frmMozaic>([&](frmMozaic& g) {
      drive.Advance(400);
      d.Take();
      for (int i = 0; i < 40 && GetFocus() != g.optMozaic(1).hWnd(); ++i) drive.Tab();
      ASSERT_EQ(GetFocus(), g.optMozaic(1).hWnd());
      drive.Key(VK_RIGHT);
      EXPECT_TRUE(g.optMozaic(2).Value());
      EXPECT_EQ(d.Take(), Log{"MozaicDIBAdv(8, 0)"});
      drive.Key(VK_LEFT);
      drive.Key(VK_LEFT);
      EXPECT_EQ(g.MozaicMethod, 0);
      EXPECT_EQ(d.Take(), (Log{"MozaicDIB(8, 0)", "Mozaic(8, 0)"}));
      if (accept)
        drive.Enter();
      else
        drive.Esc();
    });
    Open(d);
    EXPECT_FALSE(d.IsLoaded());
    cDIB want;
    ASSERT_TRUE(before.CloneDIB(want));
    cDIBFilter e;
    if (accept) {
      ASSERT_TRUE(e.Mozaic(want, 8, 0));
    }
    EXPECT_TRUE(SameBytes(Document(), want)) << accept;
  }
}

TEST_F(DialogTest, PictureOfTheMosaicDialogOverAPhoto) {
  if (!OpenPhoto(640, 480)) GTEST_SKIP() << "ImageMagick is not installed";
  frmMozaic d;
  std::string shot;
  drive.When<frmMozaic>([&](frmMozaic& g) {
    g.qmsStyle(0).Value(12);
    g.qmsStyle(1).Value(1);
    drive.Click(g.optMozaic(2));
    shot = formtest::FormDriver::Capture(g, "dialog_mosaic.png");
    drive.Click(g.cmdCancel);
  });
  Open(d);
  EXPECT_FALSE(shot.empty());
}

}  // namespace
}  // namespace dlgtest
