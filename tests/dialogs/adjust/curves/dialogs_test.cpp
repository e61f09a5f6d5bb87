// The curves and shear dialogs opened from their menu items over the main
// window's photo: the previews they ask for on the fake clock, the level
// boxes, the modes, the pending offsets of the shear dialog, and what OK
// leaves in the document against the engine members called directly.
#include <gtest/gtest.h>

#include <cstring>

#include "dialogs/adjust/curves/frmAdjustPoly.h"
#include "dialogs/adjust/curves/frmShear.h"
#include "filters/frame/cDIBFilter.h"
#include "platform/runtime/menu.h"
#include "tests/dialogs/adjust/dialog_fixture.h"

using namespace plat;
using namespace plat::rt;
using Log = std::vector<std::string>;

namespace dlgtest {
namespace {

const char* const kCurves = "曲线_多通道(table[256], table[256], table[256], table[256])";

class MenuDialogTest : public DialogTest {
 protected:
  void TearDown() override {
    // The dialogs are the program's default instances: their previews go
    // back to the preview table.
    for (qCanvasSimple* c : recorded) c->Dispatch = saved[c];
    DialogTest::TearDown();
  }
  void Watch(ParamDialog& d) {
    saved[&d.qCanvasSimple1] = d.qCanvasSimple1.Dispatch;
    recorded.push_back(&d.qCanvasSimple1);
    Record(d);
  }
  void ClickMenu(const char* name, int16_t index) {
    Menu& m = static_cast<Menu&>(formtest::FormDriver::Find(*f, name, index));
    drive.Run([&] { m.RaiseClick(); });
  }
  std::vector<qCanvasSimple*> recorded;
  std::map<qCanvasSimple*, std::function<bool(qCanvasSimple&, cDIB&)>> saved;
};

struct Tables {
  cDIBFilter::CurveTable all{}, r{}, g{}, b{};
  explicit Tables(const qPolyPanel& p) {
    std::memcpy(all.data(), p.PtrAll(), 256);
    std::memcpy(r.data(), p.PtrR(), 256);
    std::memcpy(g.data(), p.PtrG(), 256);
    std::memcpy(b.data(), p.PtrB(), 256);
  }
};

TEST_F(MenuDialogTest, CurvesPreviewDragTypeChannelsFreehandAndApply) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  frmAdjustPoly& d = Default<frmAdjustPoly>();
  Watch(d);
  std::unique_ptr<Tables> applied;
  drive.When<frmAdjustPoly>([&](frmAdjustPoly& g) {
    qPolyPanel& p = g.qPolyPanel1;
    // Initialisation: one preview now (after the preview's own first
    // rendering, before there are values), one when the timer Ini restarted fires.
    // (The preview renders its first values again as the window shows.)
    const Log first = Renders();
    ASSERT_GE(first.size(), 2u);
    EXPECT_EQ(first[0], "-");
    for (size_t k = 1; k < first.size(); ++k) EXPECT_EQ(first[k], kCurves);
    EXPECT_EQ(g.QHead1.Caption(), "调整曲线");
    EXPECT_FALSE(f->Enabled());
    EXPECT_EQ(g.txtOutput(0).Text(), "0");
    EXPECT_EQ(g.txtOutput(1).Text(), "0");
    EXPECT_TRUE(g.btnMode(0).Value());
    ASSERT_EQ(g.cmbChanel.ListCount(), 4);
    EXPECT_EQ(g.cmbChanel.List(3), "#C0000FF蓝");
    drive.Advance(250);
    EXPECT_EQ(Renders(), Log{kCurves});
    drive.Advance(400);
    EXPECT_EQ(Renders(), Log{});

    // A drag: the boxes follow the point; steps only restart the timer; the
    // release previews at once and once more 200 ms later.
    drive.MouseDown(p.picPoly, 130, 65);
    EXPECT_EQ(g.txtOutput(0).Text(), "128");
    EXPECT_EQ(g.txtOutput(1).Text(), "192");
    drive.Advance(100);
    drive.MouseMove(p.picPoly, 135, 75);
    EXPECT_EQ(g.txtOutput(0).Text(), "133");
    EXPECT_EQ(g.txtOutput(1).Text(), "182");
    drive.Advance(150);
    EXPECT_EQ(Renders(), Log{});
    drive.MouseUp(p.picPoly, 135, 75);
    EXPECT_EQ(Renders(), Log{kCurves});
    drive.Advance(250);
    EXPECT_EQ(Renders(), Log{kCurves});
    EXPECT_EQ(p.Curve(0).PointOut[2], 182);

    // Typing into the output box: every change previews; a number above 255
    // is held at 255, and the box shows it once left.
    drive.Click(g.txtOutput(1));
    drive.Chord({VK_CONTROL, 'A'});
    drive.Type("300");
    EXPECT_EQ(g.txtOutput(1).Text(), "300");
    EXPECT_EQ(p.Curve(0).PointOut[2], 255);
    drive.Key(VK_TAB);
    EXPECT_EQ(g.txtOutput(1).Text(), "255");
    EXPECT_EQ(p.Curve(0).PointOut[2], 255);
    EXPECT_EQ(p.Curve(0).PointIn[2], 133);
    EXPECT_FALSE(Renders().empty());
    drive.Advance(400);
    Renders();

    // The channel list switches the curve and shows its selected point.
    g.cmbChanel.ListIndex(1);
    EXPECT_EQ(p.Chanel(), 1);
    EXPECT_EQ(g.txtOutput(1).Text(), "0");
    drive.Advance(400);
    EXPECT_EQ(Renders(), Log{});

    // Freehand on red: boxes disabled and showing the pointer's levels.
    drive.Click(g.btnMode(1));
    EXPECT_TRUE(p.EditMode());
    EXPECT_FALSE(g.txtOutput(0).Enabled());
    EXPECT_EQ(Renders(), Log{kCurves});
    drive.MouseMove(p.picPoly, 30, 200);
    EXPECT_EQ(g.txtOutput(0).Text(), "28");
    EXPECT_EQ(g.txtOutput(1).Text(), "57");
    drive.Drag(p.picPoly, 12, 157, 52, 117, 1);
    EXPECT_EQ(p.Curve(1).AdjustArr[30], 120);
    drive.Advance(400);
    Renders();
    applied = std::make_unique<Tables>(p);
    drive.Click(g.cmdOK);
  });
  ClickMenu("mnuImageAdjust", 4);
  EXPECT_FALSE(d.IsLoaded());
  EXPECT_TRUE(f->Enabled());
  ASSERT_TRUE(applied);
  cDIB want;
  ASSERT_TRUE(before.CloneDIB(want));
  cDIBFilter e;
  ASSERT_TRUE(e.曲线_多通道(want, applied->all, applied->r, applied->g, applied->b));
  EXPECT_FALSE(SameBytes(want, before));
  EXPECT_TRUE(SameBytes(Document(), want));
}

TEST_F(MenuDialogTest, CurvesUntouchedOkKeepsThePhotoAndResetLeavesFreehand) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  frmAdjustPoly& d = Default<frmAdjustPoly>();
  Watch(d);
  drive.When<frmAdjustPoly>([&](frmAdjustPoly& g) {
    qPolyPanel& p = g.qPolyPanel1;
    drive.Click(g.cmdZoomIn);
    drive.Click(g.btnMode(1));
    drive.Drag(p.picPoly, 12, 157, 52, 117, 1);
    Renders();
    drive.Click(g.cmdReset);
    EXPECT_EQ(Renders(), (Log{kCurves, kCurves}));  // the zoom step back to the fit, the reset
    EXPECT_TRUE(g.btnMode(0).Value());
    EXPECT_FALSE(g.btnMode(1).Value());
    EXPECT_FALSE(p.EditMode());
    EXPECT_TRUE(g.txtOutput(0).Enabled());
    EXPECT_EQ(g.txtOutput(0).Text(), "0");
    EXPECT_EQ(g.txtOutput(1).Text(), "0");
    EXPECT_EQ(g.ZoomIndex, g.ZoomUBound());
    for (int k = 0; k < 256; ++k) ASSERT_EQ(p.Curve(0).AdjustArr[k], k);
    drive.Click(g.cmdOK);
  });
  ClickMenu("mnuImageAdjust", 4);
  EXPECT_FALSE(d.IsLoaded());
  EXPECT_TRUE(SameBytes(Document(), before));
}

TEST_F(MenuDialogTest, ShearPendingTimerReleaseAndApply) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  frmShear& d = Default<frmShear>();
  Watch(d);
  std::vector<int32_t> applied;
  auto shear = [](const Log& l, const char* mode) {
    return l.size() == 1 && l[0] == std::string("切变(table[480], ") + mode + ")";
  };
  drive.When<frmShear>([&](frmShear& g) {
    Renders();
    EXPECT_EQ(g.QHead1.Caption(), "切变");
    EXPECT_FALSE(f->Enabled());
    // The offsets for the untouched curve are fetched at once: no shift.
    EXPECT_EQ(g.Pending(), 0);
    ASSERT_EQ(g.Offsets().size(), 122u);
    for (int32_t o : g.Offsets()) ASSERT_EQ(o, 0);
    // Before any change a mode click previews nothing.
    drive.Click(g.optMode(1));
    drive.Click(g.optMode(0));
    EXPECT_EQ(Renders(), Log{});

    Control& top = g.qShearPanel1.imgMove(0);
    drive.MouseDown(top, 2, 2);
    drive.MouseMove(top, 62, 2);
    EXPECT_GT(g.Pending(), 0);
    EXPECT_EQ(g.Pending(), static_cast<int64_t>(g.Generation()));
    EXPECT_EQ(Renders(), Log{});
    drive.Advance(250);  // a rest: the timer previews the pending offsets
    EXPECT_TRUE(shear(Renders(), "0"));
    EXPECT_EQ(g.Pending(), -1);
    drive.MouseMove(top, 22, 2);
    drive.Advance(100);
    EXPECT_EQ(Renders(), Log{});
    drive.MouseUp(top, 2, 2);  // the release previews at once, no timer left
    EXPECT_TRUE(shear(Renders(), "0"));
    EXPECT_EQ(g.Pending(), -1);
    EXPECT_FALSE(g.tmrFilter(0).Enabled());
    drive.Advance(400);
    EXPECT_EQ(Renders(), Log{});
    // The top row moves right by (208 - 128) * 160 / 256 = 50 pixels.
    EXPECT_EQ(g.Offsets()[119], 50);
    EXPECT_EQ(g.Offsets()[0], 0);
    // Idle: a mode click previews the current curve in that mode.
    drive.Click(g.optMode(1));
    EXPECT_TRUE(shear(Renders(), "1"));
    // Reset: the fit step, the straight curve, one preview.
    drive.Click(g.cmdZoomIn);
    Renders();
    drive.Click(g.cmdReset);
    EXPECT_EQ(g.ZoomIndex, g.ZoomUBound());
    EXPECT_TRUE(shear(Renders(), "1"));
    for (int32_t o : g.Offsets()) ASSERT_EQ(o, 0);
    // A bend in the middle, then OK with the offsets fetched last.
    drive.Drag(g.qShearPanel1.picPoly, 130, 130, 30, 130);
    drive.Advance(400);
    Renders();
    applied = g.Offsets();
    drive.Click(g.cmdOK);
  });
  ClickMenu("mnuFilterTwist", 0);
  EXPECT_FALSE(d.IsLoaded());
  EXPECT_TRUE(f->Enabled());
  ASSERT_EQ(applied.size(), 122u);
  cDIB want;
  ASSERT_TRUE(before.CloneDIB(want));
  cDIBFilter e;
  ASSERT_TRUE(e.切变(want, applied, 1));
  EXPECT_FALSE(SameBytes(want, before));
  EXPECT_TRUE(SameBytes(Document(), want));
}

TEST_F(MenuDialogTest, ShearUntouchedOkAndCancelledBendKeepThePhoto) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  drive.When<frmShear>([&](frmShear&) { drive.Enter(); });
  ClickMenu("mnuFilterTwist", 0);
  EXPECT_TRUE(SameBytes(Document(), before));
  drive.When<frmShear>([&](frmShear& g) {
    drive.Drag(g.qShearPanel1.picPoly, 130, 130, 30, 130);
    drive.Esc();
  });
  ClickMenu("mnuFilterTwist", 0);
  EXPECT_TRUE(SameBytes(Document(), before));
  EXPECT_TRUE(f->Enabled());
}

// The tab stops in the dialogs' control order; Tab walks them; Esc cancels.
TEST_F(MenuDialogTest, TabOrderOfBothDialogsAndEscCancels) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  auto names = [](Form& d) {
    std::vector<std::string> n;
    for (Control* c : d.TabStops()) {
      // A stop inside a user control stands for that control.
      Control* top = c;
      while (top->Container() && top->Container() != &d && top->Container()->Name() != "QHead1")
        top = top->Container();
      n.push_back(top->Name() + (top->IsArrayElement() ? "(" + std::to_string(top->Index()) + ")" : ""));
    }
    return n;
  };
  auto walk = [&](Form& d) {
    const std::vector<Control*> stops = d.TabStops();
    EXPECT_EQ(GetFocus(), stops.front()->hWnd());
    for (size_t i = 1; i <= stops.size(); ++i) {
      drive.Tab();
      EXPECT_EQ(GetFocus(), stops[i % stops.size()]->hWnd()) << "Tab " << i;
    }
  };
  drive.When<frmAdjustPoly>([&](frmAdjustPoly& g) {
    EXPECT_EQ(names(g), (std::vector<std::string>{"qPolyPanel1", "cmbChanel", "txtOutput(0)", "txtOutput(1)", "btnMode(0)",
                                                  "btnMode(1)", "cmdOK", "cmdCancel", "cmdReset", "cmdZoomIn"}));
    walk(g);
    drive.MouseDown(g.qPolyPanel1.picPoly, 130, 65);
    drive.MouseUp(g.qPolyPanel1.picPoly, 130, 65);
    drive.Esc();
  });
  ClickMenu("mnuImageAdjust", 4);
  drive.When<frmShear>([&](frmShear& g) {
    EXPECT_EQ(names(g), (std::vector<std::string>{"qShearPanel1", "optMode(0)", "cmdZoomIn", "cmdReset", "cmdOK", "cmdCancel"}));
    walk(g);
    drive.Esc();
  });
  ClickMenu("mnuFilterTwist", 0);
  EXPECT_TRUE(SameBytes(Document(), before));
  EXPECT_TRUE(f->Enabled());
}

}  // namespace
}  // namespace dlgtest
