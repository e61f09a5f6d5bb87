// The one-parameter effect dialog opened by its opener over the main
// window's photo: what the opener's sets preview before the image arrives,
// OK's member for each filter id (the bytes of the member called directly),
// an id without a member, and Reset with and without a change.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "dialogs/effects/frmStyle.h"
#include "filters/frame/cDIBFilter.h"
#include "tests/dialogs/adjust/dialog_fixture.h"

using namespace plat;
using namespace plat::rt;
using Log = std::vector<std::string>;

namespace dlgtest {
namespace {

// The settings of a command with a 0 .. 255 range starting at value.
StyleSettings Command(int32_t filter, int32_t value) {
  StyleSettings s;
  s.info = "范围:0～255";
  s.best = "最佳:1～50";
  s.textMin = 0;
  s.textMax = 255;
  s.text = std::to_string(value);
  s.min = 0;
  s.max = 255;
  s.value = value;
  s.name = "数量";
  s.unit = "";
  s.title = "效果";
  s.filter = filter;
  return s;
}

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

class StyleTest : public DialogTest {
 protected:
  void OpenStyle(frmStyle& d, const StyleSettings& s) {
    drive.Run([&] { ::OpenStyle(d, *f, f->qCanvas1, s); });
  }
  // OK on a fresh dialog for the command; the document afterwards.
  void RunOk(const StyleSettings& s) {
    frmStyle d;
    drive.When<frmStyle>([&](frmStyle& g) {
      EXPECT_FALSE(f->Enabled());
      drive.Click(g.cmdOK);
    });
    OpenStyle(d, s);
    EXPECT_FALSE(d.IsLoaded());
    EXPECT_TRUE(f->Enabled());
  }
};

// OK's table: each filter id with a value and the member it runs. The
// groups run as separate tests.
using Member = bool (*)(cDIBFilter&, cDIB&);
struct OkRow {
  const char* group;
  int32_t id, value;
  Member member;
  bool sameImage = false;  // the member seeds its noise from the image's device context
};
const OkRow kOkRows[] = {
    {"blurs", 79, 1, [](cDIBFilter& e, cDIB& d) { return e.模糊ONE2(d, 1); }},
    {"blurs", 79, 2, [](cDIBFilter& e, cDIB& d) { return e.模糊(d, 2); }},
    {"blurs", 79, 3, [](cDIBFilter& e, cDIB& d) { return e.模糊(d, 3); }},
    {"blurs", 81, 10, [](cDIBFilter& e, cDIB& d) { return e.运动模糊(d, 10, 1); }},
    {"blurs", 82, 6, [](cDIBFilter& e, cDIB& d) { return e.BlurZoom(d, 6); }},
    {"blurs", 83, 8, [](cDIBFilter& e, cDIB& d) { return e.BlurRadian(d, 8); }},
    {"tones", 27, 3, [](cDIBFilter& e, cDIB& d) { return e.RepairChannel(d, 3); }},
    {"tones", 75, 4, [](cDIBFilter& e, cDIB& d) { return e.色调分离(d, 4); }},
    {"tones", 86, 5, [](cDIBFilter& e, cDIB& d) { return e.锐化(d, 5.0f); }},
    {"tones", 93, 10, [](cDIBFilter& e, cDIB& d) { return e.素描(d, 10); }},
    {"noise", 88, 20, [](cDIBFilter& e, cDIB& d) { return e.斑点(d, 20, false); }},
    {"noise", 89, 20, [](cDIBFilter& e, cDIB& d) { return e.斑点(d, 20, true); }},
    {"noise", 90, 4, [](cDIBFilter& e, cDIB& d) { return e.点化(d, 4); }},
    {"noise", 105, 40, [](cDIBFilter& e, cDIB& d) { return e.FogPic(d, 40); }, true},
    {"noise", 106, 40, [](cDIBFilter& e, cDIB& d) { return e.RainPic(d, 40); }, true},
    {"outlines", 94, 10, [](cDIBFilter& e, cDIB& d) { return e.轮廓线_水彩(d, 10, 1); }},
    {"outlines", 95, 10, [](cDIBFilter& e, cDIB& d) { return e.轮廓线_炭笔画(d, 10, 1); }},
    {"outlines", 96, 10, [](cDIBFilter& e, cDIB& d) { return e.轮廓线_水彩(d, 10, 0); }},
    {"outlines", 97, 10, [](cDIBFilter& e, cDIB& d) { return e.轮廓线_炭笔画(d, 10, 0); }},
    {"morphology", 101, 50, [](cDIBFilter& e, cDIB& d) { return e.ErodePic(d, 50); }},
    {"morphology", 102, 4, [](cDIBFilter& e, cDIB& d) { return e.BlowPic(d, 4); }},
    {"morphology", 103, 2, [](cDIBFilter& e, cDIB& d) { return e.Erode(d, 2); }},
    {"morphology", 104, 2, [](cDIBFilter& e, cDIB& d) { return e.Dilate(d, 2); }},
    {"looks", 121, 30, [](cDIBFilter& e, cDIB& d) { return e.LOMO图效(d, 30); }},
    {"looks", 122, 70, [](cDIBFilter& e, cDIB& d) { return e.旧照片(d, 70); }},
    {"looks", 125, 50, [](cDIBFilter& e, cDIB& d) { return e.柔软的淡色调(d, 50); }},
};

class StyleOkTest : public StyleTest, public ::testing::WithParamInterface<std::string> {};

// The document after OK holds the bytes of the member called directly with
// the same value. Fog and rain seed their noise from the image's device
// context, so their direct call runs on the document itself, put back to the
// bytes it had; the other noisy members take the engines' common seed.
TEST_P(StyleOkTest, OkRunsTheMemberOfTheFilterId) {
  if (!OpenPhoto(120, 90)) GTEST_SKIP() << "ImageMagick is not installed";
  Engine().NoiseSeed = 7;
  cDIBFilter e;
  e.NoiseSeed = 7;
  const size_t bytes = static_cast<size_t>(Document().widthBytes()) * static_cast<size_t>(Document().Height());
  for (const OkRow& r : kOkRows) {
    if (GetParam() != r.group) continue;
    const std::string what = std::to_string(r.id) + " at " + std::to_string(r.value);
    cDIB before;
    ASSERT_TRUE(Document().CloneDIB(before));
    RunOk(Command(r.id, r.value));
    cDIB got, want;
    ASSERT_TRUE(Document().CloneDIB(got));
    if (r.sameImage) {
      std::memcpy(Document().lpBits(), before.lpBits(), bytes);
      EXPECT_TRUE(r.member(e, Document())) << what;
      ASSERT_TRUE(Document().CloneDIB(want));
    } else {
      ASSERT_TRUE(before.CloneDIB(want));
      EXPECT_TRUE(r.member(e, want)) << what;
    }
    EXPECT_FALSE(SameBytes(want, before)) << what << ": the member leaves the photo as it was";
    EXPECT_TRUE(SameBytes(got, want)) << what;
    std::memcpy(Document().lpBits(), before.lpBits(), bytes);
  }
  if (GetParam() == "blurs") {
    // Blur 1 is not the radius-1 blur: the rows 79 at 1 and at 2 tell them apart.
    cDIB one, radius1;
    ASSERT_TRUE(Document().CloneDIB(one));
    ASSERT_TRUE(Document().CloneDIB(radius1));
    ASSERT_TRUE(e.模糊ONE2(one, 1));
    ASSERT_TRUE(e.模糊(radius1, 1));
    EXPECT_FALSE(SameBytes(one, radius1));
  }
}

INSTANTIATE_TEST_SUITE_P(Groups, StyleOkTest,
                         ::testing::Values("blurs", "tones", "noise", "outlines", "morphology", "looks"),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

// An id without a member (80 previews a motion blur, 87 is the unsharp
// mask's) changes nothing on OK, and still closes the dialog and gives the main window back.
TEST_F(StyleTest, AnIdWithoutAMemberLeavesTheImage) {
  if (!OpenPhoto(120, 90)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  for (const int32_t id : {0, 80, 87, 200}) {
    RunOk(Command(id, 5));
    EXPECT_TRUE(SameBytes(Document(), before)) << id;
  }
  // A value the member's parameter cannot hold (a look takes 0 .. 255) runs nothing.
  StyleSettings big = Command(121, 300);
  big.max = 1000;
  RunOk(big);
  EXPECT_TRUE(SameBytes(Document(), before));
}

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
    shot = formtest::FormDriver::Capture(g, "dialog_style_posterize.png");
    drive.Click(g.cmdCancel);
  });
  OpenStyle(d, s);
  EXPECT_FALSE(shot.empty());
}

}  // namespace
}  // namespace dlgtest
