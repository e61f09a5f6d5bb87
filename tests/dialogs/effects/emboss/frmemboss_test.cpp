// The emboss dialog over the main window's photo: the opening preview, the
// wrapping angle steps, typing into the angle box, the dial's debounce, the
// amount's steps at its ends, Reset, OK against the member called directly,
// Cancel, and a picture.
#include <gtest/gtest.h>

#include "dialogs/effects/emboss/frmEmboss.h"
#include "filters/frame/cDIBFilter.h"
#include "platform/user/user.h"
#include "tests/dialogs/adjust/dialog_fixture.h"

using namespace plat;
using namespace plat::rt;
using Log = std::vector<std::string>;

namespace dlgtest {
namespace {

std::string Emboss(int angle, int amount) {
  return "浮雕_角度(30, " + std::to_string(angle) + ", " + std::to_string(amount) + ")";
}

TEST_F(DialogTest, EmbossOpensAt45And100) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  Logged<frmEmboss> d;
  drive.When<frmEmboss>([&](frmEmboss& g) {
    EXPECT_EQ(d.Take(), Log{Emboss(45, 100)});
    EXPECT_EQ(g.QHead1.Caption(), "浮雕");
    EXPECT_EQ(g.qCanvasSimple1.Filter(), 116);
    EXPECT_EQ(g.QMacRadius1.Angle(), 45.0f);
    EXPECT_EQ(g.txtStyle(0).Text(), "45");
    EXPECT_EQ(g.txtStyle(1).Text(), "100");
    EXPECT_FALSE(f->Enabled());
    // The whole-image preview holds the member's result on the document.
    cDIB want;
    ASSERT_TRUE(Document().CloneDIB(want));
    cDIBFilter e;
    ASSERT_TRUE(e.浮雕_角度(want, 30, 45, 100));
    ASSERT_NE(g.qCanvasSimple1.WorkImage(), nullptr);
    EXPECT_TRUE(SameBytes(*g.qCanvasSimple1.WorkImage(), want));
    // The pending ticks find nothing to do.
    drive.Advance(400);
    EXPECT_EQ(d.Take(), Log{});
    drive.Click(g.cmdCancel);
  });
  Open(d);
  EXPECT_TRUE(f->Enabled());
}

TEST_F(DialogTest, EmbossAngleStepsWrapAndPreviewAtOnce) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  Logged<frmEmboss> d;
  drive.When<frmEmboss>([&](frmEmboss& g) {
    struct Case {
      float from;
      int16_t digits;
      int button, to;
    };
    // 0 - 1 = 359, 359 + 1 = 0, 360 + 1 = 1; a fractional angle (all digits
    // reported) is stepped, then rounded half to even: 44.5 gives 46, 43.5 44.
    const Case cases[] = {{0, 0, 0, 359}, {359, 0, 1, 0}, {360, 0, 1, 1}, {10, 0, 0, 9},
                          {10, 0, 1, 11}, {180, 0, 1, 181}, {44.5f, -1, 1, 46}, {43.5f, -1, 1, 44}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.from);
      g.QMacRadius1.NumDigits(c.digits);
      g.QMacRadius1.Angle(c.from);
      d.Take();
      drive.Click(g.btnNumber(c.button));
      EXPECT_EQ(g.QMacRadius1.Angle(), static_cast<float>(c.to));
      EXPECT_EQ(g.txtStyle(0).Text(), std::to_string(c.to));  // the box follows the step
      EXPECT_EQ(d.Take(), Log{Emboss(c.to, 100)});
    }
    drive.Click(g.cmdCancel);
  });
  Open(d);
}

TEST_F(DialogTest, EmbossTypedAngleMovesTheDialAndPreviewsEachChange) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  Logged<frmEmboss> d;
  drive.When<frmEmboss>([&](frmEmboss& g) {
    d.Take();
    drive.Click(g.txtStyle(0));
    drive.Key(VK_END);
    drive.KeyDown(VK_SHIFT);
    drive.Key(VK_HOME);
    drive.KeyUp(VK_SHIFT);
    drive.Type("360");  // over the selected "45"
    EXPECT_EQ(g.txtStyle(0).Text(), "360");
    EXPECT_EQ(g.QMacRadius1.Angle(), 360.0f);
    EXPECT_EQ(d.Take(), (Log{Emboss(3, 100), Emboss(36, 100), Emboss(360, 100)}));
    // A step from the typed 360 gives 1 and shows it.
    drive.Click(g.btnNumber(1));
    EXPECT_EQ(g.QMacRadius1.Angle(), 1.0f);
    EXPECT_EQ(g.txtStyle(0).Text(), "1");
    EXPECT_EQ(d.Take(), Log{Emboss(1, 100)});
    drive.Click(g.cmdCancel);
  });
  Open(d);
}

TEST_F(DialogTest, EmbossDialPreviewsAfterItRestsAndAtRelease) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  Logged<frmEmboss> d;
  drive.When<frmEmboss>([&](frmEmboss& g) {
    drive.Advance(400);
    d.Take();
    QMacRadius& dial = g.QMacRadius1;  // 56 x 56: centre (28, 28)
    // Pressed at the left ray, then up: the box follows, nothing renders yet.
    drive.MouseDown(dial, 8, 28);
    drive.MouseMove(dial, 28, 8);
    EXPECT_EQ(g.txtStyle(0).Text(), "90");
    EXPECT_EQ(d.Take(), Log{});
    drive.Advance(100);
    EXPECT_EQ(d.Take(), Log{});
    drive.Advance(150);  // 200 ms at rest
    EXPECT_EQ(d.Take(), Log{Emboss(90, 100)});
    drive.MouseUp(dial, 28, 8);  // and once more at the release
    EXPECT_EQ(d.Take(), Log{Emboss(90, 100)});
    // Released before the debounce: one preview, at the release, none after.
    drive.MouseDown(dial, 48, 28);
    drive.MouseUp(dial, 48, 28);
    EXPECT_EQ(g.txtStyle(0).Text(), "180");
    EXPECT_EQ(d.Take(), Log{Emboss(180, 100)});
    drive.Advance(400);
    EXPECT_EQ(d.Take(), Log{});
    // Shift snaps: a press near 100 degrees gives 90.
    drive.KeyDown(VK_SHIFT);
    drive.MouseDown(dial, 31, 8);
    drive.MouseUp(dial, 31, 8);
    drive.KeyUp(VK_SHIFT);
    EXPECT_EQ(g.QMacRadius1.Angle(), 90.0f);
    EXPECT_EQ(d.Take(), Log{Emboss(90, 100)});
    drive.Click(g.cmdCancel);
  });
  Open(d);
}

TEST_F(DialogTest, EmbossAmountStepsStopAtTheEnds) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  Logged<frmEmboss> d;
  drive.When<frmEmboss>([&](frmEmboss& g) {
    d.Take();
    drive.Click(g.btnNumber(3));
    EXPECT_EQ(d.Take(), Log{Emboss(45, 101)});
    for (int32_t end : {0, 255}) {
      g.qmsStyle(1).Value(end);
      d.Take();
      drive.Click(g.btnNumber(end == 0 ? 2 : 3));
      EXPECT_EQ(g.qmsStyle(1).Value(), end);
      EXPECT_EQ(d.Take(), Log{});
    }
    drive.Click(g.btnNumber(2));
    EXPECT_EQ(d.Take(), Log{Emboss(45, 254)});
    // Reset: 45, "45" and 100, one preview.
    g.QMacRadius1.Angle(200);
    g.txtStyle(0).Text("200");
    d.Take();
    drive.Click(g.cmdReset);
    EXPECT_EQ(g.QMacRadius1.Angle(), 45.0f);
    EXPECT_EQ(g.txtStyle(0).Text(), "45");
    EXPECT_EQ(g.qmsStyle(1).Value(), 100);
    EXPECT_EQ(d.Take(), Log{Emboss(45, 100)});
    drive.Click(g.cmdCancel);
  });
  Open(d);
}

TEST_F(DialogTest, EmbossOkGivesTheMembersBytesAndCancelNothing) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  {
    frmEmboss d;
    drive.When<frmEmboss>([&](frmEmboss& g) {
      g.QMacRadius1.Angle(300);
      drive.Click(g.cmdCancel);
    });
    Open(d);
    EXPECT_TRUE(SameBytes(Document(), before));
  }
  frmEmboss d;
  drive.When<frmEmboss>([&](frmEmboss& g) {
    g.QMacRadius1.NumDigits(-1);
    g.QMacRadius1.Angle(137.9f);  // cut to 137
    g.qmsStyle(1).Value(180);
    drive.Click(g.cmdOK);
  });
  Open(d);
  EXPECT_FALSE(d.IsLoaded());
  cDIB want;
  ASSERT_TRUE(before.CloneDIB(want));
  cDIBFilter e;
  ASSERT_TRUE(e.浮雕_角度(want, 30, 137, 180));
  EXPECT_FALSE(SameBytes(want, before));
  EXPECT_TRUE(SameBytes(Document(), want));
}

TEST_F(DialogTest, EmbossByKeysTabEnterAndEsc) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  {
    frmEmboss d;
    drive.When<frmEmboss>([&](frmEmboss& g) {
      g.txtStyle(0).SetFocus();
      drive.Esc();
      (void)g;
    });
    Open(d);
    EXPECT_FALSE(d.IsLoaded());
    EXPECT_TRUE(SameBytes(Document(), before));
  }
  frmEmboss d;
  drive.When<frmEmboss>([&](frmEmboss& g) {
    // The angle box takes typed digits, Enter is OK.
    g.txtStyle(0).SetFocus();
    drive.Key(VK_END);
    drive.Key(VK_BACK);
    drive.Key(VK_BACK);
    drive.Type("90");
    EXPECT_EQ(g.QMacRadius1.Angle(), 90.0f);
    drive.Enter();
  });
  Open(d);
  cDIB want;
  ASSERT_TRUE(before.CloneDIB(want));
  cDIBFilter e;
  ASSERT_TRUE(e.浮雕_角度(want, 30, 90, 100));
  EXPECT_TRUE(SameBytes(Document(), want));
}

TEST_F(DialogTest, PictureOfTheEmbossDialogOverAPhoto) {
  if (!OpenPhoto(640, 480)) GTEST_SKIP() << "ImageMagick is not installed";
  frmEmboss d;
  std::string shot;
  drive.When<frmEmboss>([&](frmEmboss& g) {
    drive.Click(g.btnNumber(1));
    shot = formtest::FormDriver::Capture(g, "dialog_emboss.png");
    drive.Click(g.cmdCancel);
  });
  Open(d);
  EXPECT_FALSE(shot.empty());
}

}  // namespace
}  // namespace dlgtest
