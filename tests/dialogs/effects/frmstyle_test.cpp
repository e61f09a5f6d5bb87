// The one-parameter effect dialog opened by its opener over the main
// window's photo: what the opener's sets preview before the image arrives,
// Reset with and without a change, its picture.
#include <gtest/gtest.h>

#include <set>

#include "dialogs/effects/frmStyle.h"
#include "filters/frame/cDIBFilter.h"
#include "tests/dialogs/effects/style_fixture.h"

using namespace plat;
using namespace plat::rt;
using Log = std::vector<std::string>;

namespace dlgtest {
namespace {

// The dialog noting the value of each preview it asks for (one SetFilter
// each); the opener's sets preview before the filter id is set.
class Noted : public frmStyle {
 public:
  std::vector<Variant> PreviewValues() override {
    std::vector<Variant> v = frmStyle::PreviewValues();
    values.push_back(v.at(0).ToLong());
    return v;
  }
  std::vector<int32_t> Take() { return std::exchange(values, {}); }
  std::vector<int32_t> values;
};

TEST_F(StyleTest, TheOpenersSetsPreviewBeforeTheImageArrives) {
  if (!OpenPhoto(160, 120)) GTEST_SKIP() << "ImageMagick is not installed";
  const struct {
    StyleSettings s;
    std::vector<int32_t> previews;  // the values of the opener's slider sets' previews
  } cases[] = {
      // The starting value equals the slider's design value 0: Min and Max
      // preview all the same, Value changes nothing.
      {Command(75, 0), {0, 0}},
      // Min 1 lifts the value to 1 (one preview), Max keeps it (one more),
      // Value 10 previews the starting value.
      {[] {
         StyleSettings s = Command(75, 10);
         s.min = 1;
         return s;
       }(),
       {1, 1, 10}},
      // Max below the design value clamps it; the value set then equals it.
      {[] {
         StyleSettings s = Command(90, -2);
         s.textMin = -5;
         s.textMax = -2;
         s.min = -5;
         s.max = -2;
         return s;
       }(),
       {0, -2}},
  };
  for (const auto& c : cases) {
    Noted d;
    Record(d);
    drive.When<frmStyle>([&](frmStyle& g) {
      EXPECT_EQ(d.Take(), c.previews) << c.s.filter;
      // SetDIB rendered with the list the sets left (showing the dialog
      // may render again); SetDIBFinish asks for no preview of its own.
      const std::string first = (c.s.filter == 75 ? "色调分离(" : "点化(") + std::to_string(c.s.value) + ")";
      const Log renders = Renders();
      ASSERT_FALSE(renders.empty());
      for (const std::string& r : renders) EXPECT_EQ(r, first);
      EXPECT_EQ(g.OpeningValue, c.s.value);
      EXPECT_EQ(g.txtStyle(0).Text(), std::to_string(c.s.value));
      EXPECT_EQ(g.qCanvasSimple1.Filter(), c.s.filter);
      EXPECT_EQ(g.QHead1.Caption(), "效果");
      EXPECT_EQ(g.lblInfo.Caption(), "范围:0～255");
      EXPECT_EQ(g.lblBest.Caption(), "最佳:1～50");
      EXPECT_EQ(g.lblName.Caption(), "数量");
      EXPECT_EQ(g.lblPercent.Caption(), "");
      EXPECT_EQ(g.txtStyle(0).Min(), c.s.textMin);
      EXPECT_EQ(g.txtStyle(0).Max(), c.s.textMax);
      EXPECT_FALSE(f->Enabled());
      // The sets' previews stopped the timer: no tick later.
      drive.Advance(400);
      EXPECT_EQ(d.Take(), std::vector<int32_t>{});
      drive.Click(g.cmdCancel);
    });
    OpenStyle(d, c.s);
    EXPECT_TRUE(f->Enabled());
  }
}

TEST_F(StyleTest, ResetReturnsToTheOpeningValueAndTheFitStep) {
  if (!OpenPhoto(560, 420)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  Logged<frmStyle> d;
  drive.When<frmStyle>([&](frmStyle& g) {
    // 560 x 420 in the 280 x 210 preview: the fit 0.5, at index 3.
    EXPECT_EQ(g.lblZoom.Caption(), "50%");
    ASSERT_EQ(g.ZoomIndex, 3);
    d.Take();
    // Without a change of value: only the fit step comes back.
    drive.Click(g.cmdZoomIn);
    drive.Click(g.cmdZoomIn);
    EXPECT_EQ(g.lblZoom.Caption(), "80%");
    drive.Click(g.cmdReset);
    EXPECT_EQ(d.Take(), Log{});
    EXPECT_EQ(g.ZoomIndex, 3);
    EXPECT_EQ(g.lblZoom.Caption(), "50%");
    EXPECT_FLOAT_EQ(g.qCanvasSimple1.ZoomScale(), 0.5f);
    EXPECT_FALSE(g.cmdZoomOut.Enabled());
    drive.Advance(400);
    EXPECT_EQ(d.Take(), Log{});
    // After two steps up: one preview at the opening value, at once.
    drive.Click(g.btnNumber(1));
    drive.Click(g.btnNumber(1));
    EXPECT_EQ(d.Take(), (Log{"色调分离(11)", "色调分离(12)"}));
    drive.Click(g.cmdZoomIn);
    drive.Click(g.cmdReset);
    EXPECT_EQ(d.Take(), Log{"色调分离(10)"});
    EXPECT_EQ(g.qmsStyle(0).Value(), 10);
    EXPECT_EQ(g.txtStyle(0).Text(), "10");
    EXPECT_EQ(g.lblZoom.Caption(), "50%");
    drive.Advance(400);
    EXPECT_EQ(d.Take(), Log{});
    // A typed value moves the slider; Reset brings back 10 once more.
    drive.Click(g.txtStyle(0));
    ASSERT_TRUE(g.TextFocus[0]);
    g.txtStyle(0).SelStart(0);
    g.txtStyle(0).SelLength(static_cast<int32_t>(g.txtStyle(0).Text().size()));
    drive.Type("33");
    EXPECT_EQ(g.qmsStyle(0).Value(), 33);
    EXPECT_EQ(d.Take(), (Log{"色调分离(3)", "色调分离(33)"}));
    drive.Click(g.cmdReset);
    EXPECT_EQ(g.qmsStyle(0).Value(), 10);
    EXPECT_EQ(d.Take(), Log{"色调分离(10)"});
    drive.Click(g.cmdOK);
  });
  StyleSettings s = Command(75, 10);
  s.min = 1;
  OpenStyle(d, s);
  cDIB want;
  ASSERT_TRUE(before.CloneDIB(want));
  cDIBFilter e;
  ASSERT_TRUE(e.色调分离(want, 10));
  EXPECT_TRUE(SameBytes(Document(), want));
}

// The dialog as the main window's posterize command shows it, over a photo.
TEST_F(StyleTest, PictureOverAPhoto) {
  if (!OpenPhoto(640, 480)) GTEST_SKIP() << "ImageMagick is not installed";
  StyleSettings s;
  s.info = "范围:1～255";
  s.best = "最佳:10～50";
  s.textMin = 1;
  s.textMax = 255;
  s.text = "10";
  s.min = 1;
  s.max = 255;
  s.value = 10;
  s.name = "色阶";
  s.unit = "";
  s.title = "色调分离";
  s.filter = 75;
  frmStyle d;
  std::string shot;
  drive.When<frmStyle>([&](frmStyle& g) {
    drive.Click(g.btnNumber(0));
    drive.Click(g.btnNumber(0));
    drive.Click(g.btnNumber(0));
    drive.Click(g.btnNumber(0));
    drive.Click(g.btnNumber(0));
    drive.Click(g.btnNumber(0));
    // Six steps down from 10: four levels a channel, 0, 85, 170 and 255.
    EXPECT_EQ(g.qmsStyle(0).Value(), 4);
    EXPECT_EQ(g.txtStyle(0).Text(), "4");
    shot = formtest::FormDriver::Capture(g, "dialog_style_posterize.png");
    // The picture shows the preview as the canvas painted it: the photo in
    // those four levels only.
    qCanvasSimple& c = g.qCanvasSimple1;
    cDIB onScreen, painted;
    ASSERT_TRUE(PreviewInPicture(g, c, shot, onScreen));
    ASSERT_TRUE(PreviewSurface(c, painted));
    EXPECT_TRUE(SameBytes(onScreen, painted));
    std::set<uint8_t> levels;
    const PixelRows rows = onScreen.Rows();
    for (int y = 0; y < onScreen.Height(); ++y)
      for (int x = 0; x < onScreen.Width() * 3; ++x) levels.insert(rows.Row(y)[x]);
    EXPECT_EQ(levels, (std::set<uint8_t>{0, 85, 170, 255}));
    drive.Click(g.cmdCancel);
  });
  OpenStyle(d, s);
  EXPECT_FALSE(shot.empty());
}

}  // namespace
}  // namespace dlgtest