// Two of the program's forms declared the run time's way: each reads like
// its control table (design positions in twips, design properties as bag
// text, handlers bound by name in the constructor). frmHist's rows for the
// caption bar, the owner-drawn list, the check boxes, the histogram maps and
// the button come with those controls; its labels are all here.
#include "tests/platform/runtime/runtime_fixture.h"

namespace rttest {
namespace {

// The histogram dialog's window and labels.
class frmHist : public Form {
 public:
  rt::Label lblHist;
  rt::Label Label1, Label2, Label3, Label4;
  rt::Label lblAverage, lblStandardDeviation, lblMiddle, lblCount;
  rt::Label Label5, Label6, Label7, Label8;
  rt::Label lblLevel, lblLevelCount, lblLevelPercent, lblCurrentChanel;
  ControlArray<rt::Label> lblChanel;

  frmHist()
      : Form("frmHist", R"(BorderStyle = 0  ScaleMode = 3  BackColor = &H80000005
                           StartUpPosition = 2  ShowInTaskbar = False)") {
    const char* caption = R"(AutoSize = True  BackStyle = 0  ForeColor = &HF01010)";
    const std::string value = R"(BackStyle = 0  ForeColor = &H333333  Font = Font(Name = "Tahoma", Size = Currency(9)))";
    auto cap = [&](const char* text) { return std::string("Caption = \"") + text + "\"  " + caption; };
    auto right = [&](const char* text) { return cap(text) + "  Alignment = 1"; };
    Layout(tw(4110, 3840), {
        Row("lblHist",              lblHist,              tw(135, 240),            cap("通道")),
        Row("Label1",               Label1,               tw(135, 2220),           cap("平均值:")),
        Row("Label2",               Label2,               tw(135, 2460),           cap("标准差:")),
        Row("Label3",               Label3,               tw(135, 2700),           cap("中间值:")),
        Row("Label4",               Label4,               tw(135, 2940),           cap("像素数:")),
        Row("lblAverage",           lblAverage,           tw(855, 2190, 900, 210), value),
        Row("lblStandardDeviation", lblStandardDeviation, tw(855, 2430, 900, 210), value),
        Row("lblMiddle",            lblMiddle,            tw(855, 2670, 900, 210), value),
        Row("lblCount",             lblCount,             tw(855, 2910, 900, 210), value),
        Row("Label5",               Label5,               tw(2265, 2220),          right("色阶:")),
        Row("Label6",               Label6,               tw(2265, 2460),          right("数量:")),
        Row("Label7",               Label7,               tw(2085, 2700),          right("百分比:")),
        Row("Label8",               Label8,               tw(1905, 2940),          right("当前通道:")),
        Row("lblLevel",             lblLevel,             tw(2775, 2190, 900, 210), value),
        Row("lblLevelCount",        lblLevelCount,        tw(2775, 2430, 900, 210), value),
        Row("lblLevelPercent",      lblLevelPercent,      tw(2775, 2670, 900, 210), value),
        Row("lblCurrentChanel",     lblCurrentChanel,     tw(2775, 2910, 900, 210), value),
        Row("lblChanel", lblChanel, 0,                    tw(135, 3330),  R"(Caption = "红"  ForeColor = &H0000FF  AutoSize = True  BackStyle = 0)"),
        Row("lblChanel", lblChanel, 1,                    tw(135, 5205),  R"(Caption = "绿"  ForeColor = &H00FF00  AutoSize = True  BackStyle = 0)"),
        Row("lblChanel", lblChanel, 2,                    tw(135, 7080),  R"(Caption = "蓝"  ForeColor = &HFF0000  AutoSize = True  BackStyle = 0)"),
    });
    Events.Load = [this] { Form_Load(); };
    lblChanel.Events.Click = [this](int16_t Index) { lblChanel_Click(Index); };
  }

  int16_t lastChanel = -1;

 private:
  void Form_Load() { lblCurrentChanel.Caption("RGB"); }
  void lblChanel_Click(int16_t Index) { lastChanel = Index; }
};

// The about window's shell: borderless, out of the task bar, pixel scale,
// its own backing store, white, 宋体 12 points, centred; the text timer.
class frmAbout : public Form {
 public:
  rt::Timer tmrText;
  std::vector<std::string> seen;

  frmAbout()
      : Form("frmAbout", R"(BorderStyle = 0  ShowInTaskbar = False  ScaleMode = 3  AutoRedraw = True
                            BackColor = &HFFFFFF  StartUpPosition = 2
                            Font = Font(Name = "宋体", Size = Currency(12), Charset = 134))") {
    Layout(px(320, 240), {
        Row("tmrText", tmrText, px(0, 0), "Interval = 30  Enabled = False"),
    });
    Events.Activate = [this] { Form_Activate(); };
    Events.DblClick = [this] { seen.push_back("DblClick"); };
    Events.KeyPress = [this](int16_t& KeyAscii) { Form_KeyPress(KeyAscii); };
    tmrText.Events.Timer = [this] { seen.push_back("tick"); };
  }

 private:
  void Form_Activate() { tmrText.Enabled(true); }
  void Form_KeyPress(int16_t& KeyAscii) {
    if (KeyAscii == 27) rt::Unload(*this);
  }
};

TEST_F(RuntimeTest, HistogramDialogDeclarationGivesTheTablesPlacesAndLooks) {
  frmHist f;
  f.Show();
  test::Pump();
  EXPECT_EQ(GetWindowLong(f.hWnd(), GWL_STYLE) & static_cast<LONG_PTR>(WS_CAPTION), 0);
  EXPECT_TRUE(GetWindowLong(f.hWnd(), GWL_EXSTYLE) & static_cast<LONG_PTR>(WS_EX_TOOLWINDOW));
  EXPECT_EQ(f.BackColor(), 0x80000005u);
  EXPECT_EQ(f.ScaleWidth(), 274.0f);  // 4110 twips
  // 855, 2190, 900 x 210 twips = 57, 146, 60 x 14 pixels; read back in the form's pixels.
  RECT r = f.lblAverage.PixelRect();
  EXPECT_EQ(r.left, 57);
  EXPECT_EQ(r.top, 146);
  EXPECT_EQ(r.right - r.left, 60);
  EXPECT_EQ(r.bottom - r.top, 14);
  EXPECT_EQ(f.lblAverage.Left(), 57.0f);
  EXPECT_EQ(f.lblAverage.Font()->Name(), "Tahoma");
  EXPECT_EQ(f.Label5.Alignment(), 1);
  EXPECT_GT(f.lblHist.Width(), 0.0f);  // auto-sized to "通道"
  EXPECT_EQ(f.lblCurrentChanel.Caption(), "RGB");
  EXPECT_EQ(f.lblChanel(2).ForeColor(), 0xFF0000u);
  EXPECT_EQ(f.Controls().size(), 20u);
  // The window is as high as its design (the load makes it taller for
  // the channel maps); the first channel caption lies inside it.
  test::Click(f.hWnd(), f.lblChanel(0).PixelRect().left + 2, f.lblChanel(0).PixelRect().top + 2);
  EXPECT_EQ(f.lastChanel, 0);
}

TEST_F(RuntimeTest, AboutWindowDeclarationRunsItsTimerAfterActivation) {
  frmAbout f;
  f.Show();
  test::Pump();
  EXPECT_EQ(f.Font()->Size(), Currency::FromDouble(12));
  EXPECT_TRUE(f.AutoRedraw());
  EXPECT_TRUE(f.tmrText.Enabled());
  test::AdvanceClock(30);
  test::AdvanceClock(30);
  EXPECT_EQ(f.seen, (std::vector<std::string>{"tick", "tick"}));
  test::KeyPress(VK_ESCAPE);
  EXPECT_FALSE(f.IsLoaded());
}

}  // namespace
}  // namespace rttest
