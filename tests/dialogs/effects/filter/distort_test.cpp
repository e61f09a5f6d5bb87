// The distortion dialogs, the rock look and the video lines over the main
// window's photo: defaults at each opening, which value feeds which
// parameter in preview and OK, the check boxes and options that render at
// once, the tile size box held to the slider's range, images the members
// refuse.
#include <gtest/gtest.h>

#include <functional>

#include "dialogs/effects/filter/frmDistort.h"
#include "dialogs/effects/filter/frmRockBR.h"
#include "dialogs/effects/filter/frmVideo.h"
#include "filters/frame/cDIBFilter.h"
#include "platform/gdi/gdi.h"
#include "tests/dialogs/adjust/dialog_fixture.h"

using namespace plat;
using namespace plat::rt;
using Log = std::vector<std::string>;

namespace dlgtest {
namespace {

// Each member opened, moved off its defaults, cancelled, opened again: the
// defaults and the first preview; the second time OK with the values set.
class Distortions : public DialogTest {
 protected:
  template <class D>
  void DefaultsThenOk(const char* title, const std::vector<std::string>& texts, const std::string& first,
                      const std::vector<int32_t>& set) {
    SCOPED_TRACE(title);
    for (int round = 0; round < 2; ++round) {
      Logged<D> d;
      drive.When<D>([&](D& g) {
        EXPECT_EQ(d.Take(), Log{first});
        EXPECT_EQ(g.QHead1.Caption(), title);
        ASSERT_EQ(g.txtStyle.Count(), static_cast<int16_t>(texts.size()));
        for (int16_t i = 0; i < g.txtStyle.Count(); ++i)
          EXPECT_EQ(g.txtStyle(i).Text(), texts[static_cast<size_t>(i)]);
        EXPECT_EQ(g.ZoomIndex, g.ZoomUBound());  // the fitting zoom
        EXPECT_TRUE(f->Enabled());  // left enabled: the modal show keeps it from input
        for (int16_t i = 0; i < g.qmsStyle.Count(); ++i) g.qmsStyle(i).Value(set[static_cast<size_t>(i)]);
        drive.Click(g.cmdZoomIn);
        d.Take();
        drive.Click(round == 0 ? g.cmdCancel : g.cmdOK);
      });
      Open(d);
      EXPECT_FALSE(d.IsLoaded());
    }
  }
};

TEST_F(Distortions, OpenOnTheirDefaultsAndApplyTheirMember) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  struct Row {
    std::function<void()> run;
    std::function<bool(cDIBFilter&, cDIB&)> want;
  };
  const Row rows[] = {
      {[&] { DefaultsThenOk<frmWave>("水波", {"30", "10"}, "Wave(30, 10, 0)", {55, 7}); },
       [](cDIBFilter& e, cDIB& d) { return e.Wave(d, 55, 7, 0); }},
      {[&] { DefaultsThenOk<frmRipple>("波浪", {"30", "10"}, "Ripple(30, 10, True)", {12, 40}); },
       [](cDIBFilter& e, cDIB& d) { return e.Ripple(d, 12, 40, true); }},
      {[&] {
         DefaultsThenOk<frmWhirlPinch>("旋转扭曲", {"45", "45"}, "WhirlPinch(45, 45)", {-200, -30});
       },
       [](cDIBFilter& e, cDIB& d) { return e.WhirlPinch(d, -200, -30); }},
      {[&] {
         DefaultsThenOk<frmTileReflection>("瓦片偏转", {"45", "40", "8"}, "TileReflection(45, 40, 8)",
                                           {-20, 12, -5});
       },
       [](cDIBFilter& e, cDIB& d) { return e.TileReflection(d, -20, 12, -5); }},
  };
  for (const Row& r : rows) {
    cDIB before;
    ASSERT_TRUE(Document().CloneDIB(before));
    r.run();
    cDIB want;
    ASSERT_TRUE(before.CloneDIB(want));
    cDIBFilter e;
    ASSERT_TRUE(r.want(e, want));
    EXPECT_FALSE(SameBytes(want, before));
    EXPECT_TRUE(SameBytes(Document(), want));
    f->Undo();
    ASSERT_TRUE(SameBytes(Document(), before));
  }
}

TEST_F(DialogTest, RippleSmoothBoxRendersAtOnceAndChoosesTheProfile) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  Logged<frmRipple> d;
  drive.When<frmRipple>([&](frmRipple& g) {
    EXPECT_EQ(g.chkSmooth.Caption(), "平滑");
    EXPECT_EQ(g.chkSmooth.Value(), 1);
    d.Take();
    drive.Click(g.chkSmooth);
    EXPECT_EQ(d.Take(), Log{"Ripple(30, 10, False)"});  // no timer
    // Reset checks it again inside the defaults: one render only.
    drive.Click(g.cmdReset);
    EXPECT_EQ(g.chkSmooth.Value(), 1);
    EXPECT_EQ(d.Take(), Log{"Ripple(30, 10, True)"});
    drive.Click(g.chkSmooth);
    d.Take();
    drive.Click(g.cmdOK);
  });
  Open(d);
  cDIB want;
  ASSERT_TRUE(before.CloneDIB(want));
  cDIBFilter e;
  ASSERT_TRUE(e.Ripple(want, 30, 10, false));
  EXPECT_TRUE(SameBytes(Document(), want));
}

// The size box takes 2..50 as the slider holds 1..50: a typed 120 applies
// 50 and shows as typed until the box is left, then shows the 50 applied.
// A curvature of 0 applies as 1.
TEST_F(DialogTest, TileSizeBoxShowsTheSizeAppliedAndCurvatureZeroActsAsOne) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  Logged<frmTileReflection> d;
  drive.When<frmTileReflection>([&](frmTileReflection& g) {
    EXPECT_EQ(g.lblUnit(0).Caption(), "度");
    EXPECT_EQ(g.lblUnit(1).Caption(), "像素");
    EXPECT_EQ(g.lblUnit(2).Caption(), "色阶");
    d.Take();
    drive.Click(g.txtStyle(1));
    g.txtStyle(1).SelStart(0);
    g.txtStyle(1).SelLength(static_cast<int32_t>(g.txtStyle(1).Text().size()));
    drive.Type("120");
    EXPECT_EQ(g.qmsStyle(1).Value(), 50);
    EXPECT_EQ(g.txtStyle(1).Text(), "120");
    drive.Key(VK_TAB);
    EXPECT_EQ(g.txtStyle(1).Text(), "50");
    const Log typed = d.Take();
    ASSERT_FALSE(typed.empty());
    EXPECT_EQ(typed.back(), "TileReflection(45, 50, 8)");
    // The plus step at the slider's maximum writes nothing.
    drive.Click(g.btnNumber(3));
    EXPECT_EQ(g.qmsStyle(1).Value(), 50);
    drive.Advance(400);
    d.Take();
    g.qmsStyle(2).Value(0);
    EXPECT_EQ(d.Take(), Log{"TileReflection(45, 50, 0)"});
    drive.Click(g.cmdOK);
  });
  Open(d);
  cDIB want;
  ASSERT_TRUE(before.CloneDIB(want));
  cDIBFilter e;
  ASSERT_TRUE(e.TileReflection(want, 45, 50, 1));
  EXPECT_TRUE(SameBytes(Document(), want));
}

TEST_F(DialogTest, DistortionsLeaveAnIndexedImageAsItWas) {
  const std::string path = TempFile("grey8_distort.bmp");
  {
    cDIB g;
    ASSERT_TRUE(g.Create(64, 48, 8));
    RGBQUAD grey[256];
    for (int i = 0; i < 256; ++i)
      grey[i] = RGBQUAD{static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0};
    ASSERT_EQ(SetDIBColorTable(g.hdc(), 0, 256, grey), 256u);
    const PixelRows r = g.Rows();
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) r.Row(y)[x] = static_cast<uint8_t>((x / 8 + y / 8) % 2 ? 200 : 40);
    ASSERT_TRUE(g.SaveBMP(path));
  }
  ASSERT_TRUE(f->OpenFile(path));
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  const int32_t undo = f->m_UndoPos;
  frmWave w;
  frmTileReflection t;
  drive.When<frmWave>([&](frmWave& g) { drive.Click(g.cmdOK); });
  Open(w);
  drive.When<frmTileReflection>([&](frmTileReflection& g) { drive.Click(g.cmdOK); });
  Open(t);
  EXPECT_TRUE(SameBytes(Document(), before));
  EXPECT_EQ(f->m_UndoPos, undo);
  EXPECT_TRUE(f->Enabled());
}

// ---- rock look

TEST_F(DialogTest, RockLookDefaultsBoxesAndFreshNoise) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  Logged<frmRockBR> d;
  drive.When<frmRockBR>([&](frmRockBR& g) {
    // Ticked at design, cleared by the defaults without a render of their own.
    EXPECT_EQ(d.Take(), Log{"摇滚黑红效果(0, 4, 20, False, False)"});
    EXPECT_EQ(g.chkUSM.Value(), 0);
    EXPECT_EQ(g.chkInvert.Value(), 0);
    EXPECT_EQ(g.lblPercent.Caption(), "%");
    EXPECT_EQ(g.Label1.Caption(), "像素");
    EXPECT_EQ(g.Label4.Caption(), "色阶");
    EXPECT_TRUE(f->Enabled());
    // Two renders with the same values draw different noise.
    cDIB first;
    ASSERT_TRUE(g.qCanvasSimple1.WorkImage()->CloneDIB(first));
    g.Preview();
    EXPECT_FALSE(SameBytes(first, *g.qCanvasSimple1.WorkImage()));
    d.Take();
    // A box renders at once, also while a slider's timer waits; the tick
    // then uses the new box state too.
    g.qmsStyle(1).Value(6);
    drive.Click(g.chkUSM);
    drive.Click(g.chkInvert);
    EXPECT_EQ(d.Take(), (Log{"摇滚黑红效果(0, 6, 20, False, False)", "摇滚黑红效果(0, 6, 20, True, False)",
                             "摇滚黑红效果(0, 6, 20, True, True)"}));
    // Reset clears both boxes under the flag: one render at its end.
    drive.Advance(400);
    d.Take();
    drive.Click(g.cmdReset);
    EXPECT_EQ(g.chkUSM.Value(), 0);
    EXPECT_EQ(d.Take(), Log{"摇滚黑红效果(0, 4, 20, False, False)"});
    drive.Advance(400);
    d.Take();
    // OK at once applies the defaults; the engine's noise seeded for the check.
    Engine().NoiseSeed = 7;
    drive.Click(g.cmdOK);
  });
  Open(d);
  cDIB want;
  ASSERT_TRUE(before.CloneDIB(want));
  cDIBFilter e;
  e.NoiseSeed = 7;
  ASSERT_TRUE(e.摇滚黑红效果(want, 0, 4, 20, false, false));
  EXPECT_TRUE(SameBytes(Document(), want));
  Engine().NoiseSeed.reset();
}

// ---- video lines

TEST_F(DialogTest, VideoOptionsStandZeroOneThreeTwoAndRenderTheirPattern) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  Logged<frmVideo> d;
  drive.When<frmVideo>([&](frmVideo& g) {
    EXPECT_EQ(d.Take(), Log{"Video(0)"});
    EXPECT_EQ(g.QHead1.Caption(), "视频");
    EXPECT_TRUE(g.optMode(0).Value());
    EXPECT_TRUE(f->Enabled());
    // Left to right on the screen: 0, 1, 3, 2.
    std::vector<std::pair<int32_t, int16_t>> byX;
    for (int16_t i = 0; i < 4; ++i) byX.emplace_back(g.optMode(i).PixelRect().left, i);
    std::sort(byX.begin(), byX.end());
    EXPECT_EQ((std::vector<int16_t>{byX[0].second, byX[1].second, byX[2].second, byX[3].second}),
              (std::vector<int16_t>{0, 1, 3, 2}));
    EXPECT_EQ(g.optMode(byX[2].second).Caption(), "3×3");
    drive.Click(g.optMode(2));
    EXPECT_EQ(d.Take(), Log{"Video(2)"});
    drive.Click(g.cmdReset);
    EXPECT_TRUE(g.optMode(0).Value());
    EXPECT_EQ(d.Take(), Log{"Video(0)"});
    drive.Click(g.optMode(byX[2].second));
    EXPECT_EQ(d.Take(), Log{"Video(3)"});
    drive.Click(g.cmdOK);
  });
  Open(d);
  cDIB want;
  ASSERT_TRUE(before.CloneDIB(want));
  cDIBFilter e;
  ASSERT_TRUE(e.Video(want, 3));
  EXPECT_TRUE(SameBytes(Document(), want));
}

}  // namespace
}  // namespace dlgtest
