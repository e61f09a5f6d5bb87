// The parameter dialog frame, through real dialogs opened by their opener
// over the main window's document: the zoom steps, the per-slider debounce
// on the fake clock, the step buttons at the limits, typing into a focused
// text box, Reset, and how OK, Cancel, the close box, Enter and Esc end it.
#include <gtest/gtest.h>

#include "dialogs/adjust/frmColorAdjust.h"
#include "dialogs/adjust/frmContrast.h"
#include "dialogs/adjust/frmGamma.h"
#include "filters/frame/cDIBFilter.h"
#include "platform/user/user.h"
#include "tests/dialogs/adjust/dialog_fixture.h"

using namespace plat;
using namespace plat::rt;
using Log = std::vector<std::string>;

namespace dlgtest {
namespace {

TEST(FrameZoom, StepsAndLabelsForFitScales) {
  // The steps below 1 are held in single precision: 0.8000000119,
  // 0.6000000238, 0.4000000358, 0.2000000328.
  const std::vector<float> top = {8, 7, 6, 5, 4, 3, 2};
  const struct {
    float fit;
    std::vector<float> tail;  // after 8 .. 2
    std::vector<std::string> labels;  // of the tail
  } cases[] = {
      {1.0f, {1.0f}, {"100%"}},
      {0.5f, {1.0f, 0.8000000119f, 0.6000000238f, 0.5f}, {"100%", "80%", "60%", "50%"}},
      {0.6f, {1.0f, 0.8000000119f, 0.6f}, {"100%", "80%", "60%"}},
      {0.35f, {1.0f, 0.8000000119f, 0.6000000238f, 0.4000000358f, 0.35f}, {"100%", "80%", "60%", "40%", "34%"}},
      {0.7f, {1.0f, 0.8000000119f, 0.7f}, {"100%", "80%", "69%"}},
      // Below 0.2 the step after 0.2 (about 0.00000003) gives way to the fit.
      {0.1f, {1.0f, 0.8000000119f, 0.6000000238f, 0.4000000358f, 0.2000000328f, 0.1f},
       {"100%", "80%", "60%", "40%", "20%", "10%"}},
  };
  for (const auto& c : cases) {
    std::vector<float> want = top;
    want.insert(want.end(), c.tail.begin(), c.tail.end());
    const std::vector<float> got = ParamDialog::ZoomStepsFor(c.fit);
    EXPECT_EQ(got, want) << c.fit;
    for (size_t k = 0; k < c.labels.size(); ++k)
      EXPECT_EQ(ParamDialog::ZoomText(got.at(top.size() + k)), c.labels[k]) << c.fit;
  }
  EXPECT_EQ(ParamDialog::ZoomText(8), "800%");
}

TEST_F(DialogTest, ZoomButtonsWalkFromTheFitUpToEightAndBack) {
  if (!OpenPhoto(800, 600)) GTEST_SKIP() << "ImageMagick is not installed";
  frmGamma d;
  drive.When<frmGamma>([&](frmGamma& g) {
    // 800 x 600 in the 280 x 210 preview: the fit 0.35.
    EXPECT_FLOAT_EQ(g.FitScale, 0.35f);
    EXPECT_EQ(g.ZoomIndex, 4);
    EXPECT_EQ(g.lblZoom.Caption(), "34%");
    EXPECT_TRUE(g.cmdZoomIn.Enabled());
    EXPECT_FALSE(g.cmdZoomOut.Enabled());
    drive.Click(g.cmdZoomIn);
    EXPECT_EQ(g.lblZoom.Caption(), "40%");
    EXPECT_FLOAT_EQ(g.qCanvasSimple1.ZoomScale(), 0.4000000358f);
    EXPECT_TRUE(g.cmdZoomOut.Enabled());
    for (int k = 0; k < 10; ++k) drive.Click(g.cmdZoomIn);
    EXPECT_EQ(g.ZoomIndex, -7);
    EXPECT_EQ(g.lblZoom.Caption(), "800%");
    EXPECT_FALSE(g.cmdZoomIn.Enabled());
    drive.Click(g.cmdZoomIn);  // disabled: stays
    EXPECT_EQ(g.ZoomIndex, -7);
    drive.Click(g.cmdZoomOut);
    EXPECT_EQ(g.lblZoom.Caption(), "700%");
    EXPECT_FLOAT_EQ(g.qCanvasSimple1.ZoomScale(), 7.0f);
    drive.Click(g.cmdCancel);
  });
  Open(d);
}

// One script of the debounce on the brightness and contrast dialog, whose
// sliders start at 0 (the value LastValue starts with).
TEST_F(DialogTest, DebouncePreviewsAfterPausesAndOnceForEachCompletedChange) {
  if (!OpenPhoto(560, 420)) GTEST_SKIP() << "ImageMagick is not installed";
  Logged<frmContrast> d;
  auto Renders = [&] { return d.Take(); };
  auto shown = [&](int b, int c) {
    const std::string f = c == 100 ? "2" : c == 0 ? "1" : "";
    return "亮度_对比度(" + std::to_string(b) + ", " + std::to_string(b) + ", " + std::to_string(b) + ", " + f +
           ", " + f + ", " + f + ")";
  };
  drive.When<frmContrast>([&](frmContrast& g) {
    // The initialisation previews once.
    EXPECT_EQ(Renders(), (Log{shown(0, 0)}));
    // First tick of the timers (running since the load): both sliders are at
    // 0, the value LastValue starts with, so each previews once more.
    drive.Advance(200);
    EXPECT_EQ(Renders(), (Log{shown(0, 0), shown(0, 0)}));
    drive.Advance(400);
    EXPECT_EQ(Renders(), Log{});

    // Drag with a pause: nothing while moving, one preview 200 ms after the
    // last move, one more at the release with the same values.
    QMacSlider& s0 = g.qmsStyle(0);
    drive.MouseDown(s0, 140, 5);
    drive.MouseMove(s0, 160, 5);
    drive.Advance(100);
    drive.MouseMove(s0, 180, 5);
    drive.Advance(100);
    EXPECT_EQ(Renders(), Log{});
    drive.Advance(100);
    const int dragged = s0.Value();
    EXPECT_GT(dragged, 0);
    EXPECT_EQ(g.txtStyle(0).Text(), std::to_string(dragged));
    EXPECT_EQ(Renders(), (Log{"亮度_对比度(" + std::to_string(dragged) + ", " + std::to_string(dragged) + ", " +
                              std::to_string(dragged) + ", 1, 1, 1)"}));
    drive.MouseUp(s0, 180, 5);
    EXPECT_EQ(Renders().size(), 1u);
    drive.Advance(400);
    EXPECT_EQ(Renders(), Log{});

    // A quick release renders once, at the release.
    const float thumb = s0.ThumbLeft() / 15;
    drive.MouseDown(s0, static_cast<int>(thumb) + 6, 5);
    drive.MouseMove(s0, static_cast<int>(thumb) + 30, 5);
    drive.Advance(50);
    drive.MouseUp(s0, static_cast<int>(thumb) + 30, 5);
    EXPECT_EQ(Renders().size(), 1u);
    drive.Advance(400);
    EXPECT_EQ(Renders(), Log{});

    // A click on the track: once, at once.
    drive.Click(s0, 30, 5);
    EXPECT_LT(s0.Value(), 0);
    EXPECT_EQ(Renders().size(), 1u);
    drive.Advance(400);
    EXPECT_EQ(Renders(), Log{});

    // A value set by the program renders at once; the plus step at the
    // maximum writes nothing and renders nothing; the minus step renders.
    s0.Value(100);
    EXPECT_EQ(Renders(), Log{shown(100, 0)});
    drive.Click(g.btnNumber(1));
    EXPECT_EQ(s0.Value(), 100);
    EXPECT_EQ(Renders(), Log{});
    drive.Click(g.btnNumber(0));
    EXPECT_EQ(s0.Value(), 99);
    EXPECT_EQ(Renders(), Log{shown(99, 0)});
    drive.Advance(400);
    EXPECT_EQ(Renders(), Log{});

    // Typing into the focused text box moves the slider at each keystroke
    // and renders; the box is not written back.
    drive.Click(g.txtStyle(1));
    EXPECT_TRUE(g.TextFocus[1]);
    g.txtStyle(1).SelStart(0);
    g.txtStyle(1).SelLength(static_cast<int32_t>(g.txtStyle(1).Text().size()));
    drive.Type("-40");
    EXPECT_EQ(g.qmsStyle(1).Value(), -40);
    EXPECT_EQ(g.txtStyle(1).Text(), "-40");
    // "-" is 0, the value it had: nothing; then -4 and -40.
    EXPECT_EQ(Renders(), (Log{"亮度_对比度(99, 99, 99, 0.96, 0.96, 0.96)", "亮度_对比度(99, 99, 99, 0.6, 0.6, 0.6)"}));
    drive.Advance(400);
    EXPECT_EQ(Renders(), Log{});

    // Reset: the defaults under Loading (no preview of their own), one
    // preview; each slider Reset moved previews once more 200 ms later.
    drive.Click(g.cmdReset);
    EXPECT_EQ(Renders(), (Log{shown(0, 0)}));
    drive.Advance(200);
    EXPECT_EQ(Renders(), (Log{shown(0, 0), shown(0, 0)}));
    // Reset at the defaults raises no slider events: only its own preview.
    drive.Click(g.cmdReset);
    EXPECT_EQ(Renders(), (Log{shown(0, 0)}));
    drive.Advance(400);
    EXPECT_EQ(Renders(), Log{});
    drive.Click(g.cmdCancel);
  });
  Open(d);
}

TEST_F(DialogTest, GammaTimersFirstTickPreviewsNothingAndStepsStopAtTheLimits) {
  if (!OpenPhoto(280, 210)) GTEST_SKIP() << "ImageMagick is not installed";
  Logged<frmGamma> d;
  auto Renders = [&] { return d.Take(); };
  drive.When<frmGamma>([&](frmGamma& g) {
    // The fit is 1: 8 .. 1, label 100%, zoom out disabled.
    EXPECT_EQ(g.ZoomSteps, (std::vector<float>{8, 7, 6, 5, 4, 3, 2, 1}));
    EXPECT_EQ(g.lblZoom.Caption(), "100%");
    EXPECT_FALSE(g.cmdZoomOut.Enabled());
    EXPECT_EQ(Renders(), (Log{"GammaRGB(0.9, 1.1, 1.2)"}));
    drive.Advance(400);
    EXPECT_EQ(Renders(), Log{});  // no slider is at 0
    const struct {
      int16_t slider;
      int32_t start;
      int16_t button;
      int32_t after;
      bool renders;
    } cases[] = {{0, 50, 0, 50, false}, {0, 255, 1, 255, false}, {1, 51, 0, 50, true}, {2, 254, 1, 255, true}};
    for (const auto& c : cases) {
      g.qmsStyle(c.slider).Value(c.start);
      drive.Advance(400);
      Renders();
      drive.Click(g.btnNumber(c.button + 2 * c.slider));
      EXPECT_EQ(g.qmsStyle(c.slider).Value(), c.after) << c.slider << " " << c.start;
      EXPECT_EQ(g.txtStyle(c.slider).Text(), std::to_string(c.after));
      EXPECT_EQ(Renders().size(), c.renders ? 1u : 0u) << c.slider << " " << c.start;
    }
    // A text beyond the range put into the focused box (a paste): the
    // slider clamps it.
    drive.Click(g.txtStyle(2));
    ASSERT_TRUE(g.TextFocus[2]);
    g.txtStyle(2).txtMain.Text("300");
    EXPECT_EQ(g.qmsStyle(2).Value(), 255);
    drive.Click(g.cmdCancel);
  });
  Open(d);
}

TEST_F(DialogTest, ClosingWithoutOkLeavesTheImageAndEnablesTheMainWindow) {
  if (!OpenPhoto(320, 240)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  for (int way = 0; way < 3; ++way) {
    frmColorAdjust d;
    drive.When<frmColorAdjust>([&](frmColorAdjust& g) {
      EXPECT_FALSE(f->Enabled());  // the dialog disabled it at its initialisation
      g.qmsStyle(2).Value(255);
      if (way == 0) {
        drive.Click(g.cmdCancel);
      } else if (way == 1) {
        const RECT r = g.QHead1.CloseRect();
        drive.Click(g.QHead1, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
      } else {
        drive.Esc();
      }
    });
    Open(d);
    EXPECT_FALSE(d.IsLoaded()) << way;
    EXPECT_TRUE(f->Enabled()) << way;
    EXPECT_TRUE(SameBytes(Document(), before)) << way;
  }
}

TEST_F(DialogTest, EnterAppliesAndTheBrightnessDialogLeavesTheMainWindowEnabled) {
  if (!OpenPhoto(320, 240)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB want;
  ASSERT_TRUE(Document().CloneDIB(want));
  frmContrast d;
  drive.When<frmContrast>([&](frmContrast& g) {
    EXPECT_TRUE(f->Enabled());
    g.qmsStyle(0).Value(30);
    g.qmsStyle(1).Value(-50);
    drive.Enter();
  });
  Open(d);
  EXPECT_FALSE(d.IsLoaded());
  EXPECT_TRUE(f->Enabled());
  cDIBFilter e;
  ASSERT_TRUE(e.亮度_对比度(want, 30, 30, 30, 0.5f, 0.5f, 0.5f));
  EXPECT_TRUE(SameBytes(Document(), want));
}

}  // namespace
}  // namespace dlgtest

namespace dlgtest {
namespace {

// A dialog that reports acceptance: the frame clears the flag at its load
// and sets it on OK only.
class AcceptingGamma : public frmGamma {
 protected:
  bool ReportsAcceptance() const override { return true; }
};

TEST_F(DialogTest, AcceptanceIsReportedByOkOnly) {
  if (!OpenPhoto(200, 150)) GTEST_SKIP() << "ImageMagick is not installed";
  for (const bool ok : {false, true}) {
    MdlMain::DialogAccepted = true;
    AcceptingGamma d;
    drive.When<frmGamma>([&](frmGamma& g) {
      EXPECT_FALSE(MdlMain::DialogAccepted);
      drive.Click(ok ? g.cmdOK : g.cmdCancel);
    });
    Open(d);
    EXPECT_EQ(MdlMain::DialogAccepted, ok);
  }
  MdlMain::DialogAccepted = false;
}

}  // namespace
}  // namespace dlgtest
