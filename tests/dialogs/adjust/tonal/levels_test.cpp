// The levels dialog over the main window's photo: the boxes and sliders per
// channel, the middle point's ratio (1.00, 85, 158), the thumbs' order, the
// histogram that follows red, green and blue only, Reset, and OK's bytes.
#include <gtest/gtest.h>

#include "dialogs/adjust/tonal/frmAdjustLevel.h"
#include "filters/frame/cDIBFilter.h"
#include "tests/dialogs/adjust/dialog_fixture.h"

using namespace plat;
using namespace plat::rt;

namespace dlgtest {
namespace {

using Strings = std::vector<std::string>;

std::string Call(std::initializer_list<int> v) {
  std::string s = "调整色阶_多通道(";
  bool first = true;
  for (int x : v) s += (first ? "" : ", ") + std::to_string(x), first = false;
  return s + ")";
}
const std::string kIdentity = Call({0, 128, 255, 0, 255, 0, 128, 255, 0, 255, 0, 128, 255, 0, 255, 0, 128, 255, 0, 255});

Strings Boxes(frmAdjustLevel& g) {
  return {g.txtInput(0).Text(), g.txtInput(1).Text(), g.txtInput(2).Text(), g.txtOutput(0).Text(),
          g.txtOutput(2).Text()};
}

// Types into a box as the user does: focus, select all, the text.
void TypeInto(formtest::FormDriver& drive, QMacTextBox& box, const std::string& text) {
  drive.Click(box.txtMain);
  box.SelStart(0);
  box.SelLength(static_cast<int32_t>(box.Text().size()));
  drive.Type(text);
}

TEST_F(DialogTest, LevelsOpeningAndPerChannelValues) {
  if (!OpenPhoto(200, 150)) GTEST_SKIP() << "ImageMagick is not installed";
  Logged<frmAdjustLevel> d;
  drive.When<frmAdjustLevel>([&](frmAdjustLevel& g) {
    EXPECT_EQ(g.QHead1.Caption(), "调整色阶");
    EXPECT_EQ(g.cmbChanel.ListIndex(), 0);
    EXPECT_EQ(g.cmbChanel.List(0), "RGB");
    EXPECT_EQ(Boxes(g), (Strings{"0", "1.00", "255", "0", "255"}));
    EXPECT_EQ(g.lblInput.Caption(), "输入色阶:");
    EXPECT_EQ(g.lblOutput.Caption(), "输出色阶:");
    // The load's middle thumb event previewed, and the slider's own refresh at
    // its first sizing raises it again: every preview has the identity values.
    const Strings opening = d.Take();
    ASSERT_FALSE(opening.empty());
    for (const std::string& p : opening) EXPECT_EQ(p, kIdentity);
    // White 200 on RGB; the red row shows its own values; RGB again shows 200.
    TypeInto(drive, g.txtInput(2), "200");
    EXPECT_EQ(g.InWhite[0], 200);
    EXPECT_EQ(g.qmsInput.Value(2), 200);
    EXPECT_EQ(g.qmsInput.Value(1), 100);  // the middle keeps the ratio 1: (200 - 0) / 2
    g.cmbChanel.ListIndex(1);
    EXPECT_EQ(Boxes(g), (Strings{"0", "1.00", "255", "0", "255"}));
    g.cmbChanel.ListIndex(0);
    EXPECT_EQ(Boxes(g), (Strings{"0", "1.00", "200", "0", "255"}));
    d.Take();
    // Switching stores nothing and previews nothing.
    g.cmbChanel.ListIndex(3);
    g.cmbChanel.ListIndex(0);
    EXPECT_TRUE(d.Take().empty());
    EXPECT_EQ(g.InWhite[3], 255);
    // The list by arrow keys; Tab goes on to the input black box; Esc cancels.
    g.cmbChanel.SetFocus();
    drive.Key(VK_DOWN);
    EXPECT_EQ(g.cmbChanel.ListIndex(), 1);
    EXPECT_EQ(Boxes(g), (Strings{"0", "1.00", "255", "0", "255"}));
    drive.Tab();
    EXPECT_EQ(GetFocus(), g.txtInput(0).txtMain.hWnd());
    drive.Esc();
  });
  Open(d);
}

TEST_F(DialogTest, LevelsMiddlePointRatio) {
  if (!OpenPhoto(120, 90)) GTEST_SKIP() << "ImageMagick is not installed";
  Logged<frmAdjustLevel> d;
  drive.When<frmAdjustLevel>([&](frmAdjustLevel& g) {
    // Ratio 2 with black 0 and white 255: 255 / 3 = 85.
    TypeInto(drive, g.txtInput(1), "2");
    EXPECT_EQ(g.qmsInput.Value(1), 85);
    EXPECT_EQ(g.InMid[0], 85);
    EXPECT_EQ(g.MidPercent[0], 2.0f);
    // Back to ratio 1, then the black thumb dragged to 60: the middle goes
    // along to (255 - 60) / 2 + 60 = 157.5, halves to even 158; the slider
    // reports the middle first, so the step previews twice.
    TypeInto(drive, g.txtInput(1), "1");
    EXPECT_EQ(g.qmsInput.Value(1), 128);
    d.Take();
    const int x60 = static_cast<int>(60.0 * (g.qmsInput.ScaleWidth() / 15 - 9) / 255);
    drive.Drag(g.qmsInput.imgLeft, 4, 4, 4 + x60, 4, 1);
    EXPECT_EQ(g.qmsInput.Value(0), 60);
    EXPECT_EQ(g.qmsInput.Value(1), 158);
    EXPECT_EQ(g.InBlack[0], 60);
    EXPECT_EQ(g.InMid[0], 158);
    EXPECT_EQ(g.txtInput(0).Text(), "60");
    EXPECT_EQ(g.txtInput(1).Text(), "1.00");
    const Strings r = d.Take();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1], Call({60, 158, 255, 0, 255, 0, 128, 255, 0, 255, 0, 128, 255, 0, 255, 0, 128, 255, 0, 255}));
    drive.Click(g.cmdCancel);
  });
  Open(d);
}

// The thumbs keep their order; the boxes hold to their own limits.
TEST_F(DialogTest, LevelsThumbOrderAndLimits) {
  if (!OpenPhoto(80, 60)) GTEST_SKIP() << "ImageMagick is not installed";
  frmAdjustLevel d;
  drive.When<frmAdjustLevel>([&](frmAdjustLevel& g) {
    const struct {
      const char* what;
      bool input;
      int16_t thumb;
      int set, want;
    } cases[] = {
        {"input black above white - 2", true, 0, 254, 253},
        {"input white below black + 2", true, 2, 100, 255},  // black 253 then: white stays above it
        {"output black onto white", false, 0, 255, 254},
        {"output white onto black", false, 2, 100, 255},
    };
    for (const auto& c : cases) {
      QMacSliderNormal3& s = c.input ? g.qmsInput : g.qmsOutput;
      s.Value(c.thumb, c.set);
      EXPECT_EQ(s.Value(c.thumb), c.want) << c.what;
    }
    EXPECT_EQ(g.InBlack[0], 253);
    EXPECT_EQ(g.InMid[0], 254);  // the middle squeezed between 253 and 255
    EXPECT_EQ(g.OutBlack[0], 254);
    // The middle thumb cannot stand on black or white.
    g.qmsInput.Value(0, 0);
    g.qmsInput.Value(1, 0);
    EXPECT_EQ(g.qmsInput.Value(1), 1);
    g.qmsInput.Value(1, 255);
    EXPECT_EQ(g.qmsInput.Value(1), 254);
    // The ratio box takes any text; one that is no number gives the ratio 0,
    // held to the box's least ratio 0.01: the middle thumb at 255 / 1.01,
    // 252.5 rounded to 252.
    TypeInto(drive, g.txtInput(1), "x");
    EXPECT_EQ(g.qmsInput.Value(1), 252);
    EXPECT_EQ(g.InMid[0], 252);
    drive.Click(g.cmdCancel);
  });
  Open(d);
}

// Numbers typed over the boxes stay as typed while the box has the focus;
// the thumbs follow the values held to the boxes' limits, and leaving the
// box shows what the thumb took.
TEST_F(DialogTest, LevelsTypedNumbersAreNotRewrittenWhileTyped) {
  if (!OpenPhoto(200, 150)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB want;
  ASSERT_TRUE(Document().CloneDIB(want));
  frmAdjustLevel d;
  drive.When<frmAdjustLevel>([&](frmAdjustLevel& g) {
    // The middle ratio 1.00 selected, 0.50 typed: the middle thumb at
    // 0 + 255 / 1.5 = 170.
    drive.Click(g.txtInput(1).txtMain);
    g.txtInput(1).SelStart(0);
    g.txtInput(1).SelLength(4);
    Strings shown;
    for (const char* k : {"0", ".", "5", "0"}) {
      drive.Type(k);
      shown.push_back(g.txtInput(1).Text());
    }
    EXPECT_EQ(shown, (Strings{"0", "0.", "0.5", "0.50"}));
    EXPECT_EQ(g.qmsInput.Percent(), 0.5f);
    EXPECT_EQ(g.InMid[0], 170);
    drive.Tab();
    EXPECT_EQ(g.txtInput(1).Text(), "0.50");
    // A ratio above the box's 253 is held to it: the middle thumb one above black.
    TypeInto(drive, g.txtInput(1), "500");
    EXPECT_EQ(g.txtInput(1).Text(), "500");
    EXPECT_EQ(g.qmsInput.Percent(), 253.0f);
    drive.Tab();
    EXPECT_EQ(g.txtInput(1).Text(), "253.00");
    TypeInto(drive, g.txtInput(1), "0.5");
    // Black 70, then white 255 replaced by 199: the 1 and the 19 on the way
    // hold the white thumb at 72, two above black; the box keeps what is typed.
    TypeInto(drive, g.txtInput(0), "70");
    EXPECT_EQ(g.InBlack[0], 70);
    drive.Click(g.txtInput(2).txtMain);
    g.txtInput(2).SelStart(0);
    g.txtInput(2).SelLength(3);
    shown.clear();
    for (const char* k : {"1", "9", "9"}) {
      drive.Type(k);
      shown.push_back(g.txtInput(2).Text() + " " + std::to_string(g.qmsInput.Value(2)));
    }
    EXPECT_EQ(shown, (Strings{"1 72", "19 72", "199 199"}));
    drive.Enter();
  });
  Open(d);
  EXPECT_FALSE(d.IsLoaded());
  // Black 70, white 199, ratio 0.5: the middle at 70 + 129 / 1.5 = 156.
  cDIBFilter e;
  ASSERT_TRUE(e.调整色阶_多通道(want, 70, 156, 199, 0, 255, 0, 128, 255, 0, 255, 0, 128, 255, 0, 255, 0, 128, 255, 0, 255));
  EXPECT_TRUE(SameBytes(Document(), want));
}

// Row 0's histogram shows the sums the red, green and blue settings would
// give; the composite's own settings change only the preview.
TEST_F(DialogTest, LevelsHistogramFollowsTheChannelsNotTheComposite) {
  if (!OpenPhoto(120, 90)) GTEST_SKIP() << "ImageMagick is not installed";
  Logged<frmAdjustLevel> d;
  drive.When<frmAdjustLevel>([&](frmAdjustLevel& g) {
    const cDibSectionHistgram::Counts before = g.LevelHist->PtrAll();
    d.Take();
    g.qmsOutput.Value(2, 100);  // composite output white
    EXPECT_EQ(d.Take().size(), 1u);
    EXPECT_EQ(g.LevelHist->PtrAll(), before);
    g.cmbChanel.ListIndex(1);
    g.qmsOutput.Value(2, 100);  // red output white: no red sum above 100 now
    EXPECT_EQ(d.Take().size(), 1u);
    const cDibSectionHistgram::Counts& after = g.LevelHist->PtrAll();
    EXPECT_NE(after, before);
    int64_t high = 0, highBefore = 0;
    for (int v = 101; v < 256; ++v) high += after[v], highBefore += before[v];
    EXPECT_LT(high, highBefore);
    drive.Click(g.cmdCancel);
  });
  Open(d);
}

TEST_F(DialogTest, LevelsResetRendersTwiceAndKeepsTheZoom) {
  if (!OpenPhoto(640, 480)) GTEST_SKIP() << "ImageMagick is not installed";
  Logged<frmAdjustLevel> d;
  drive.When<frmAdjustLevel>([&](frmAdjustLevel& g) {
    g.qmsInput.Value(2, 180);
    g.cmbChanel.ListIndex(2);
    g.qmsOutput.Value(0, 30);
    drive.Click(g.cmdZoomIn);
    const std::string zoom = g.lblZoom.Caption();
    const float scale = g.qCanvasSimple1.ZoomScale();
    d.Take();
    drive.Click(g.cmdReset);
    EXPECT_EQ(d.Take(), (Strings{kIdentity, kIdentity}));
    EXPECT_EQ(g.cmbChanel.ListIndex(), 0);
    EXPECT_EQ(Boxes(g), (Strings{"0", "1.00", "255", "0", "255"}));
    EXPECT_EQ(g.OutBlack[2], 0);
    EXPECT_EQ(g.lblZoom.Caption(), zoom);
    EXPECT_EQ(g.qCanvasSimple1.ZoomScale(), scale);
    drive.Click(g.cmdCancel);
  });
  Open(d);
}

// OK after a change of green alone passes the composite, red and blue at
// their defaults: the bytes of the member called with the same values.
TEST_F(DialogTest, LevelsOkGivesTheMemberBytes) {
  if (!OpenPhoto(300, 200)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB want;
  ASSERT_TRUE(Document().CloneDIB(want));
  frmAdjustLevel d;
  drive.When<frmAdjustLevel>([&](frmAdjustLevel& g) {
    g.cmbChanel.ListIndex(2);
    // White first: typed digit by digit, "2" of "20" must not push it.
    TypeInto(drive, g.txtInput(2), "230");
    TypeInto(drive, g.txtInput(0), "20");
    TypeInto(drive, g.txtOutput(0), "10");
    drive.Enter();
  });
  Open(d);
  cDIBFilter e;
  // Green: black 20, white 230, the middle at ratio 1: 20 + 210 / 2 = 125.
  ASSERT_TRUE(e.调整色阶_多通道(want, 0, 128, 255, 0, 255, 0, 128, 255, 0, 255, 20, 125, 230, 10, 255, 0, 128, 255, 0, 255));
  EXPECT_TRUE(SameBytes(Document(), want));
}

}  // namespace
}  // namespace dlgtest
