// The channel mixer over the main window's photo: the rows per output
// channel, the monochrome switch and its sequences (every switch-off by the
// user copies the grey mix; the dialog's own unchecking never does), the
// step buttons through the text box, Reset and OK's bytes.
#include <gtest/gtest.h>

#include "dialogs/adjust/tonal/frmChanelMix.h"
#include "filters/frame/cDIBFilter.h"
#include "tests/dialogs/adjust/dialog_fixture.h"

using namespace plat;
using namespace plat::rt;

namespace dlgtest {
namespace {

using Strings = std::vector<std::string>;
using Four = std::array<int32_t, 4>;

Four Sliders(frmChanelMix& g) {
  return {g.qmsStyle(0).Value(), g.qmsStyle(1).Value(), g.qmsStyle(2).Value(), g.qmsStyle(3).Value()};
}
void Set(frmChanelMix& g, Four v) {
  for (int16_t i = 0; i < 4; ++i) g.qmsStyle(i).Value(v[static_cast<size_t>(i)]);
}
const std::string kMixerIdentity = "通道混合器(100, 0, 0, 0, 0, 100, 0, 0, 0, 0, 100, 0)";

TEST_F(DialogTest, MixerRowsPerOutputChannel) {
  if (!OpenPhoto(200, 150)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB want;
  ASSERT_TRUE(Document().CloneDIB(want));
  Logged<frmChanelMix> d;
  drive.When<frmChanelMix>([&](frmChanelMix& g) {
    EXPECT_EQ(g.QHead1.Caption(), "通道混合器");
    EXPECT_EQ(g.lblFrame.Caption(), "源通道");
    EXPECT_EQ(g.lblConst.Caption(), "常数");
    EXPECT_EQ(g.chkGrey.Caption(), "单色");
    EXPECT_EQ(g.chkGrey.Value(), 0);
    EXPECT_EQ(g.cmbChanel.ListCount(), 3);
    EXPECT_EQ(g.cmbChanel.ListIndex(), 0);
    EXPECT_EQ(Sliders(g), (Four{100, 0, 0, 0}));
    // The load's mode switch (before the image) and the start: the identity.
    EXPECT_EQ(d.Take(), (Strings{kMixerIdentity, kMixerIdentity}));
    g.cmbChanel.ListIndex(1);
    EXPECT_EQ(Sliders(g), (Four{0, 100, 0, 0}));
    g.qmsStyle(0).Value(50);
    g.cmbChanel.ListIndex(0);
    EXPECT_EQ(Sliders(g), (Four{100, 0, 0, 0}));
    g.cmbChanel.ListIndex(2);
    g.qmsStyle(3).Value(100);  // a constant of 255 on blue
    EXPECT_EQ(d.Take().back(), "通道混合器(100, 0, 0, 0, 50, 100, 0, 0, 0, 0, 100, 100)");
    drive.Click(g.cmdOK);
  });
  Open(d);
  // Green = 0.5 x red + green and blue full, by hand at a few pixels.
  for (auto [x, y] : {std::pair{0, 0}, {100, 75}, {199, 149}}) {
    const uint32_t a = formtest::PixelOf(want, x, y), b = formtest::PixelOf(Document(), x, y);
    const int r = a >> 16 & 0xFF, gr = a >> 8 & 0xFF;
    EXPECT_EQ(static_cast<int>(b >> 16 & 0xFF), r);
    EXPECT_NEAR(static_cast<int>(b >> 8 & 0xFF), std::min(255.0, 0.5 * r + gr), 0.5001);
    EXPECT_EQ(b & 0xFF, 0xFFu);
  }
  cDIBFilter e;
  ASSERT_TRUE(e.通道混合器(want, 100, 0, 0, 0, 50, 100, 0, 0, 0, 0, 100, 100));
  EXPECT_TRUE(SameBytes(Document(), want));
}

// The monochrome switch: on takes the sliders of the row on show as the
// grey mix; every switch-off by the user copies the mix into the three rows.
TEST_F(DialogTest, MixerMonochromeSequences) {
  if (!OpenPhoto(120, 90)) GTEST_SKIP() << "ImageMagick is not installed";
  Logged<frmChanelMix> d;
  drive.When<frmChanelMix>([&](frmChanelMix& g) {
    d.Take();
    drive.Click(g.chkGrey);
    EXPECT_EQ(g.cmbChanel.ListCount(), 1);
    EXPECT_EQ(g.cmbChanel.List(0), "#C7F7F7F灰色");
    EXPECT_FALSE(g.cmbChanel.Enabled());
    EXPECT_EQ(Sliders(g), (Four{100, 0, 0, 0}));
    EXPECT_EQ(d.Take(), Strings{"通道混合器_单通道(0, 100, 0, 0, 0)"});
    // The first switch-off by the user copies the grey mix (the mend).
    Set(g, {30, 59, 11, 0});
    drive.Click(g.chkGrey);
    EXPECT_TRUE(g.cmbChanel.Enabled());
    EXPECT_EQ(g.cmbChanel.ListIndex(), 0);
    EXPECT_EQ(g.MixMatrix, (std::array<int32_t, 12>{30, 59, 11, 0, 30, 59, 11, 0, 30, 59, 11, 0}));
    EXPECT_EQ(d.Take().back(), "通道混合器(30, 59, 11, 0, 30, 59, 11, 0, 30, 59, 11, 0)");
    // On again from the blue row, a change, off: copied again, blue back on show.
    g.cmbChanel.ListIndex(2);
    drive.Click(g.chkGrey);
    g.qmsStyle(3).Value(-10);
    drive.Click(g.chkGrey);
    EXPECT_EQ(g.cmbChanel.ListIndex(), 2);
    EXPECT_EQ(g.MixMatrix, (std::array<int32_t, 12>{30, 59, 11, -10, 30, 59, 11, -10, 30, 59, 11, -10}));
    // Reset in monochrome: colour mode and the identity (its own unchecking
    // copies nothing), the red row, one preview at least.
    drive.Click(g.chkGrey);
    d.Take();
    drive.Click(g.cmdReset);
    EXPECT_EQ(g.chkGrey.Value(), 0);
    EXPECT_EQ(g.cmbChanel.ListCount(), 3);
    EXPECT_EQ(g.cmbChanel.ListIndex(), 0);
    EXPECT_EQ(Sliders(g), (Four{100, 0, 0, 0}));
    EXPECT_EQ(d.Take().back(), kMixerIdentity);
    // After Reset the user's first switch-off copies too.
    drive.Click(g.chkGrey);
    Set(g, {0, 0, 100, 0});
    drive.Click(g.chkGrey);
    EXPECT_EQ(g.MixMatrix, (std::array<int32_t, 12>{0, 0, 100, 0, 0, 0, 100, 0, 0, 0, 100, 0}));
    drive.Click(g.chkGrey);
    drive.Click(g.cmdOK);
  });
  cDIB want;
  ASSERT_TRUE(Document().CloneDIB(want));
  Open(d);
  cDIBFilter e;
  ASSERT_TRUE(e.通道混合器_单通道(want, 0, 0, 0, 100, 0));
  EXPECT_TRUE(SameBytes(Document(), want));
}

TEST_F(DialogTest, MixerStepButtonsGoThroughTheTextBox) {
  if (!OpenPhoto(80, 60)) GTEST_SKIP() << "ImageMagick is not installed";
  Logged<frmChanelMix> d;
  drive.When<frmChanelMix>([&](frmChanelMix& g) {
    const struct {
      int16_t slider, button;
      int from, want;
      bool previews;
    } cases[] = {
        {1, 3, 150, 151, true},  {1, 3, 200, 200, false}, {1, 2, -200, -200, false},
        {3, 6, 0, -1, true},     {0, 0, 100, 99, true},
    };
    for (const auto& c : cases) {
      g.qmsStyle(c.slider).Value(c.from);
      drive.Advance(250);
      d.Take();
      drive.Click(g.btnNumber(c.button));
      drive.Advance(250);
      EXPECT_EQ(g.qmsStyle(c.slider).Value(), c.want) << c.from;
      EXPECT_EQ(g.txtStyle(c.slider).Text(), std::to_string(c.want));
      EXPECT_EQ(d.Take().size(), c.previews ? 1u : 0u) << c.from;
    }
    drive.Click(g.cmdCancel);
  });
  Open(d);
}

}  // namespace
}  // namespace dlgtest
