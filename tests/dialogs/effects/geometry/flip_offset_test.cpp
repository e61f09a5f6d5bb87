// The flip and offset dialogs opened from their menus: the flip codes of the
// button presses in preview and OK, the offset ranges set by the opener, the
// fill colour of the uncovered strip (the background colour; transparent on
// 32-bit images) in preview and OK, wrap around by default.
#include <gtest/gtest.h>

#include "canvas/preview_filters.h"
#include "dialogs/effects/geometry/frmFlipXY.h"
#include "dialogs/effects/geometry/frmOffset.h"
#include "tests/dialogs/effects/geometry/geometry_fixture.h"

using namespace plat;
using namespace plat::rt;

namespace geotest {
namespace {

class PreviewTest : public GeometryTest {
 protected:
  // The clock is faked so that the dialogs' debounce timers fire only when a test moves it.
  PreviewTest() : clock(std::make_unique<plat::test::FakeClock>(100000)) {}
  // Every rendering of the dialog's preview: the member and arguments it ran.
  void Record(ParamDialog& d) {
    d.qCanvasSimple1.Dispatch = [this](qCanvasSimple& c, cDIB& work) {
      const PreviewCall call = PreparePreviewFilter(c.Filter(), c.Params());
      renders.push_back(call.kind == PreviewCall::Run ? call.text : "-");
      return ApplyPreviewFilter(c.Filter(), c.Params(), c.Engine(), work);
    };
  }
  std::vector<std::string> Renders() { return std::exchange(renders, {}); }
  std::unique_ptr<plat::test::FakeClock> clock;
  std::vector<std::string> renders;
};

// Each press toggles its direction: the preview follows with the code
// (1 none, 2 horizontal, 3 vertical, 6 both); opening and Reset show code 5.
TEST_F(PreviewTest, FlipCodesFollowTheButtons) {
  OpenDocument(8, 6, Ramp);
  struct Step {
    int16_t button;  // -1: Reset
    int32_t code;
    const char* preview;
  };
  const Step steps[] = {{0, 2, "FlipXY(2)"}, {1, 6, "FlipXY(6)"}, {0, 3, "FlipXY(3)"},
                        {1, 1, "FlipXY(1)"}, {1, 3, "FlipXY(3)"}, {-1, 1, "FlipXY(5)"}};
  frmFlipXY& d = Default<frmFlipXY>();
  Record(d);
  drive.When<frmFlipXY>([&](frmFlipXY& g) {
    EXPECT_EQ(g.QHead1.Caption(), "翻转");
    EXPECT_EQ(Renders().back(), "FlipXY(5)");
    EXPECT_FALSE(f->Enabled());
    for (const Step& s : steps) {
      SCOPED_TRACE(s.preview);
      drive.Click(s.button < 0 ? g.cmdReset : g.btnFlip(s.button));
      EXPECT_EQ(g.FlipCode(), s.code);
      EXPECT_EQ(Renders().back(), s.preview);
    }
    drive.Click(g.btnFlip(0));
    drive.Click(g.btnFlip(1));
    Renders();
    drive.Click(g.cmdOK);
  });
  Select(1, 1, 4, 3);
  Click(Item("mnuImageMirror", 0));
  EXPECT_TRUE(f->Enabled());
  // Both directions inside the selection (columns 1..4, rows 1..3) only.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) {
      const bool in = x >= 1 && x <= 4 && y >= 1 && y <= 3;
      EXPECT_EQ(Pixel(Doc(), x, y), in ? Ramp(5 - x, 4 - y) : Ramp(x, y)) << x << "," << y;
    }
  d.qCanvasSimple1.Dispatch = nullptr;
}

TEST_F(PreviewTest, FlipOkWithNoDirectionLeavesTheImage) {
  OpenDocument(8, 6, Ramp);
  const std::vector<uint32_t> before = AllPixels();
  drive.When<frmFlipXY>([&](frmFlipXY& g) {
    drive.Click(g.btnFlip(1));
    drive.Click(g.btnFlip(1));
    drive.Click(g.cmdOK);
  });
  Click(Item("mnuImageMirror", 0));
  EXPECT_EQ(AllPixels(), before);
}

// The opener sets the ranges to the image's size and the first option's
// caption to its depth; the dialog opens with no shift and wrap around; a
// typed value beyond the range is held at the limit.
TEST_F(PreviewTest, OffsetRangesComeFromTheImage) {
  for (int bits : {24, 32}) {
    SCOPED_TRACE(bits);
    OpenDocument(10, 6, Ramp, bits);
    frmOffset& d = Default<frmOffset>();
    Record(d);
    f->picColor(1).Color(RGB(255, 0, 0));
    drive.When<frmOffset>([&](frmOffset& g) {
      EXPECT_EQ(g.QHead1.Caption(), "位移");
      EXPECT_EQ(g.optOffset(0).Caption(), bits == 32 ? "设置为透明色" : "设置为背景色");
      EXPECT_EQ(g.qmsStyle(0).Min(), -10);
      EXPECT_EQ(g.qmsStyle(0).Max(), 10);
      EXPECT_EQ(g.qmsStyle(1).Min(), -6);
      EXPECT_EQ(g.qmsStyle(1).Max(), 6);
      EXPECT_DOUBLE_EQ(g.txtStyle(1).Min(), -6);
      EXPECT_TRUE(g.optOffset(2).Value());
      EXPECT_EQ(Renders().back(), "OffsetXY(0, 0, 2, 255)");
      TypeInto(g.txtStyle(0), "25");
      EXPECT_EQ(g.qmsStyle(0).Value(), 10);
      TypeInto(g.txtStyle(1), "-9");
      EXPECT_EQ(g.qmsStyle(1).Value(), -6);
      drive.Click(g.btnNumber(1));  // at the limit: nothing
      drive.Click(g.btnNumber(0));
      EXPECT_EQ(g.qmsStyle(0).Value(), 9);
      drive.Click(g.optOffset(1));
      EXPECT_EQ(g.OffsetMode, 1);
      Renders();
      // Reset: no shift, wrap around, one preview.
      drive.Click(g.cmdReset);
      EXPECT_EQ(g.qmsStyle(0).Value(), 0);
      EXPECT_EQ(g.qmsStyle(1).Value(), 0);
      EXPECT_TRUE(g.optOffset(2).Value());
      EXPECT_EQ(Renders().back(), "OffsetXY(0, 0, 2, 255)");
      drive.Esc();
    });
    Click(Item("mnuFilterOther", 0));
    d.qCanvasSimple1.Dispatch = nullptr;
    EXPECT_TRUE(f->Enabled());
  }
}

// The uncovered strip: the background colour pad's colour in preview and OK
// (not white), transparent on a 32-bit image; the edge pixels repeated; the
// pixels that left wrapped around.
TEST_F(PreviewTest, OffsetFillsTheUncoveredStrip) {
  struct Case {
    int bits;
    int16_t option;
    const char* preview;
    std::function<uint32_t(int, int)> want;  // the pixel that lands at (x, y) for a shift (2, 1)
  };
  constexpr uint32_t kRed = 0xFF0000;
  const Case cases[] = {
      {24, 0, "OffsetXY(2, 1, 0, 255)",
       [](int x, int y) { return x < 2 || y < 1 ? kRed : Ramp(x - 2, y - 1); }},
      {24, 1, "OffsetXY(2, 1, 1, 255)",
       [](int x, int y) { return Ramp(std::max(x - 2, 0), std::max(y - 1, 0)); }},
      {24, 2, "OffsetXY(2, 1, 2, 255)", [](int x, int y) { return Ramp((x + 8) % 10, (y + 5) % 6); }},
      {32, 0, "OffsetXY(2, 1, 0, 255)", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.preview + std::string(c.bits == 32 ? " 32-bit" : ""));
    OpenDocument(10, 6, Ramp, c.bits);
    f->picColor(1).Color(RGB(255, 0, 0));
    frmOffset& d = Default<frmOffset>();
    Record(d);
    drive.When<frmOffset>([&](frmOffset& g) {
      drive.Click(g.optOffset(c.option));
      drive.Click(g.btnNumber(1));
      drive.Click(g.btnNumber(1));
      drive.Click(g.btnNumber(3));
      EXPECT_EQ(Renders().back(), c.preview);
      drive.Click(g.cmdOK);
    });
    Click(Item("mnuFilterOther", 0));
    d.qCanvasSimple1.Dispatch = nullptr;
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 10; ++x) {
        if (c.want) {
          EXPECT_EQ(Pixel(Doc(), x, y), c.want(x, y)) << x << "," << y;
        } else {
          EXPECT_EQ(Alpha(Doc(), x, y), x < 2 || y < 1 ? 0 : 255) << x << "," << y;
        }
      }
  }
}

}  // namespace
}  // namespace geotest
