// The histogram window over the main window: what it copies or counts, the
// readouts by real mouse input on a fixture of known counts, the channel
// maps and the window's height, and its one button.
#include <gtest/gtest.h>

#include "dialogs/adjust/tonal/frmHist.h"
#include "filters/frame/cDIBFilter.h"
#include "tests/dialogs/adjust/dialog_fixture.h"

using namespace plat;
using namespace plat::rt;

namespace dlgtest {
namespace {

// The four readout labels: level or range, count, share, channel.
struct Readout {
  std::string level, count, share, channel;
  bool operator==(const Readout&) const = default;
};

class HistTest : public DialogTest {
 protected:
  // 10 x 10 pixels: the top 50 are (10, 20, 40), the bottom 50 (128, 64, 0).
  bool OpenKnown() {
    if (std::system("command -v convert >/dev/null 2>&1") != 0) return false;
    const std::string path = TempFile("known.png");
    const std::string cmd = "convert -size 10x10 xc:'rgb(128,64,0)' -fill 'rgb(10,20,40)' -draw 'rectangle 0,0 9,4' "
                            "-type TrueColor PNG24:" + path;
    return std::system(cmd.c_str()) == 0 && f->OpenFile(path);
  }
  void Open(frmHist& d) {
    drive.Run([&] { d.Open(*f, f->cDibHist.get(), f->cmbHist.ListIndex(), f->qCanvas1); });
  }
  static Readout Read(frmHist& d) {
    return {d.lblLevel.Caption(), d.lblLevelCount.Caption(), d.lblLevelPercent.Caption(), d.lblCurrentChanel.Caption()};
  }
};

std::ostream& operator<<(std::ostream& o, const Readout& r) {
  return o << r.level << " | " << r.count << " | " << r.share << " | " << r.channel;
}

TEST(HistFormats, SharesAndNumbers) {
  const struct {
    int64_t n, d;
    const char* want;
  } shares[] = {
      {50, 300, "16.67%"}, {150, 300, "50.00%"}, {1, 3, "33.33%"}, {2, 3, "66.67%"},
      {0, 300, "0.00%"},   {300, 300, "100.00%"},
      {5, 0, "0.00%"},  // nothing counted: no share, not a division by 0
      {0, 0, "0.00%"},
  };
  for (const auto& s : shares) EXPECT_EQ(frmHist::Share(s.n, s.d), s.want) << s.n << "/" << s.d;
  EXPECT_EQ(frmHist::TwoDecimals(69), "69.00");
  EXPECT_EQ(frmHist::TwoDecimals(0.005), "0.01");
  EXPECT_EQ(frmHist::TwoDecimals(0), "0.00");
  const char* names[] = {"RGB", "红", "绿", "蓝", "灰度", "颜色"};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(frmHist::ChannelName(c), names[c]);
}

TEST_F(HistTest, ReadoutsOfHoverAndRangeOnKnownCounts) {
  if (!OpenKnown()) GTEST_SKIP() << "ImageMagick is not installed";
  frmHist d;
  drive.When<frmHist>([&](frmHist& g) {
    EXPECT_EQ(g.QHead1.Caption(), "直方图");
    EXPECT_EQ(g.cmbHist.ListIndex(), 0);
    EXPECT_EQ(g.cmbHist.ListCount(), 6);
    // Red: 50 at 10 and 50 at 128: average 69, deviation 59.
    g.cmbHist.ListIndex(1);
    EXPECT_EQ(g.lblAverage.Caption(), "69.00");
    EXPECT_EQ(g.lblStandardDeviation.Caption(), "59.00");
    EXPECT_EQ(g.lblCount.Caption(), "100");
    g.cmbHist.ListIndex(0);
    // RGB counts each pixel three times: the share of level 128 is 50 / 300.
    Control& main = g.qhMain.picMap;
    drive.MouseMove(main, 128, 50);
    EXPECT_EQ(Read(g), (Readout{"128", "50", "16.67%", "RGB"}));
    drive.MouseMove(main, 129, 50);
    EXPECT_EQ(Read(g), (Readout{"129", "0", "0.00%", "RGB"}));
    // A drag from 40 back to 10: levels 10 (red), 20 (green) and 40 (blue).
    drive.MouseDown(main, 40, 50);
    for (int x = 39; x >= 10; --x) drive.MouseMove(main, x, 50);
    EXPECT_EQ(Read(g), (Readout{"10...40", "150", "50.00%", "RGB"}));
    drive.MouseUp(main, 10, 50);
    // Leaving empties the four readouts; entering the red map names it.
    drive.MouseMove(g.cmbHist, 3, 3);
    EXPECT_EQ(Read(g), (Readout{"", "", "", ""}));
    drive.Click(g.chkShowAllChanel);
    drive.MouseMove(g.qhRGB(0).picMap, 128, 50);
    EXPECT_EQ(Read(g), (Readout{"128", "50", "50.00%", "红"}));
    drive.MouseMove(g.qhRGB(2).picMap, 0, 50);
    EXPECT_EQ(Read(g), (Readout{"0", "50", "50.00%", "蓝"}));
    drive.Click(g.cmdOK);
  });
  Open(d);
  EXPECT_FALSE(d.IsLoaded());
}

TEST_F(HistTest, PanelChannelAndCountsTakenOver) {
  if (!OpenKnown()) GTEST_SKIP() << "ImageMagick is not installed";
  f->RefreshHistogram(Document(), Engine());  // the panel counts when its page shows
  ASSERT_EQ(f->cDibHist->PointCount(), 100);
  const struct {
    int32_t panel;
    int32_t shown;
  } cases[] = {{1, 1}, {4, 4}, {-1, 0}};
  for (const auto& c : cases) {
    f->cmbHist.ListIndex(c.panel);
    frmHist d;
    drive.When<frmHist>([&](frmHist& g) {
      EXPECT_EQ(g.cmbHist.ListIndex(), c.shown) << c.panel;
      EXPECT_EQ(g.Engine()->PointCount(), 100);
      EXPECT_EQ(g.Engine()->PtrG()[20], 50);
      drive.Enter();  // the one button takes Enter
    });
    Open(d);
    EXPECT_FALSE(d.IsLoaded());
  }
}

// Without the panel's counts the window counts the selection itself.
TEST_F(HistTest, CountsTheSelectionWhenThePanelHasNot) {
  if (!OpenKnown()) GTEST_SKIP() << "ImageMagick is not installed";
  Engine().SetProcessArea(0, 9, 0, 1);  // rows 0 and 1: 20 pixels of (10, 20, 40)
  frmHist d;
  drive.When<frmHist>([&](frmHist& g) {
    EXPECT_EQ(g.Engine()->PointCount(), 20);
    EXPECT_EQ(g.lblCount.Caption(), "20");
    EXPECT_EQ(g.Engine()->PtrB()[40], 20);
    drive.Esc();  // and Esc
  });
  drive.Run([&] { d.Open(*f, nullptr, -1, f->qCanvas1); });
  EXPECT_FALSE(d.IsLoaded());
}

// A 1-bit picture has no histogram: nothing is counted and every share reads
// 0.00% instead of dividing by nothing.
TEST_F(HistTest, NothingCountedShowsNoShare) {
  if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick is not installed";
  const std::string path = TempFile("bilevel.bmp");
  ASSERT_EQ(std::system(("convert -size 16x8 xc:white -type bilevel BMP3:" + path).c_str()), 0);
  ASSERT_TRUE(f->OpenFile(path));
  ASSERT_EQ(Document().ColorBit(), 1);
  frmHist d;
  drive.When<frmHist>([&](frmHist& g) {
    EXPECT_EQ(g.lblCount.Caption(), "0");
    EXPECT_EQ(g.lblAverage.Caption(), "0.00");
    for (int16_t c : {0, 1, 4}) {
      g.cmbHist.ListIndex(c);
      drive.MouseMove(g.qhMain.picMap, 255, 50);
      EXPECT_EQ(Read(g).share, "0.00%") << c;
      EXPECT_EQ(Read(g).count, "0") << c;
    }
    drive.Click(g.cmdOK);
  });
  drive.Run([&] { d.Open(*f, nullptr, -1, f->qCanvas1); });
}

TEST_F(HistTest, ChannelMapsAndWindowHeight) {
  if (!OpenKnown()) GTEST_SKIP() << "ImageMagick is not installed";
  frmHist d;
  drive.When<frmHist>([&](frmHist& g) {
    const float tpp = Screen().TwipsPerPixelY();
    EXPECT_EQ(g.Height(), 275 * tpp);
    // The button's top, 215 pixels, and the caption bar's 25 above the controls.
    EXPECT_EQ(g.cmdOK.PixelRect().top, 215 + 25);
    EXPECT_FALSE(g.qhRGB(0).Visible());
    // The red map is already drawn while hidden: the bar at column 128 is red.
    const COLORREF red = GetPixel(g.qhRGB(0).hdc(), 128, 99);
    EXPECT_EQ(red & 0xFF, 0xFFu);
    EXPECT_EQ(red >> 8 & 0xFFFF, 0u);
    drive.Click(g.chkShowAllChanel);
    EXPECT_EQ(g.Height(), 650 * tpp);
    EXPECT_EQ(g.cmdOK.PixelRect().top, 590 + 25);
    for (int16_t i = 0; i < 3; ++i) EXPECT_TRUE(g.qhRGB(i).Visible() && g.lblChanel(i).Visible());
    EXPECT_EQ(g.Left(), (Screen().Width() - g.Width()) / 2);
    EXPECT_EQ(g.Top(), (Screen().Height() - g.Height()) / 2);
    // Without colours channels 1 to 4 are drawn black.
    drive.Click(g.chkShowColor);
    EXPECT_EQ(GetPixel(g.qhRGB(0).hdc(), 128, 99), 0u);
    g.cmbHist.ListIndex(2);
    EXPECT_EQ(GetPixel(g.qhMain.hdc(), 64, 99), 0u);
    drive.Click(g.cmdOK);
  });
  Open(d);
}

}  // namespace
}  // namespace dlgtest
