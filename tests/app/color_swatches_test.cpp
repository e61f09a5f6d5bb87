// The two drawing colours: the order of updates through the colour adjuster
// from swatches, swap and reset, sliders, palette pad, spectrum and colour
// lists, with the real controls on a form.
#include <string>

#include "app/clsColorSwatches.h"
#include "app/mdlColorPad.h"
#include "tests/platform/runtime/runtime_fixture.h"

namespace rttest {
namespace {

class SwatchForm : public Form {
 public:
  qCanvas qCanvas1;
  ColorPad fore, back;
  QColorAdjust QCA;
  QPalPad QPalColor;
  QColorList QColorList1;
  PictureBox picColorPadColor;
  clsColorSwatches colours{fore, back, QCA, qCanvas1, [this] { ++fillRuns; }};
  std::vector<int32_t> reports;  // what the adjuster reported, in order
  int fillRuns = 0;

  SwatchForm() : Form("frmSwatches", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(520, 300), {
        Row("qCanvas1", qCanvas1, px(0, 200, 100, 100), ""),
        Row("fore", fore, px(5, 5, 24, 24), "Color = &H0  Focus = True"),
        Row("back", back, px(32, 5, 24, 24), "Color = &HFFFFFF  Focus = False"),
        Row("QCA", QCA, px(60, 5, 200, 90), "BackColor = &HF2F2F2"),
        Row("QPalColor", QPalColor, px(270, 5, 151, 151), ""),
        Row("QColorList1", QColorList1, px(60, 100, 150, 90),
            "BackColor = &HF7F7F7  FrameColor = &HDDDDDD  SelColorFrameColor = &HFFD8B4  ItemHeight = 17  "
            "ColorWidth = 24  ColorHeight = 11"),
        Row("picColorPadColor", picColorPadColor, px(300, 200, 145, 75), "BorderStyle = 0  AutoRedraw = True"),
    });
    Events.Load = [this] {
      colours.Bind();
      auto stored = QCA.Events.RGBChange;
      QCA.Events.RGBChange = [this, stored](uint8_t& r, uint8_t& g, uint8_t& b, int32_t& c) {
        reports.push_back(c);
        stored(r, g, b, c);
      };
      QPalColor.Events.ChooseColor = [this](uint32_t& c, int16_t& button) { colours.PadChooseColor(c, button); };
      QColorList1.Events.ItemClick = [this](std::string&, uint32_t& c, int16_t&) { colours.ListItemColor(c); };
      picColorPadColor.Picture(mdlColorPad::SpectrumPicture());
      colours.CanvasColorsFromSwatches();
    };
  }
};

class Swatches : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    f = std::make_unique<SwatchForm>();
    f->Show();
    test::Pump();
    f->reports.clear();
    f->fillRuns = 0;
  }
  std::unique_ptr<SwatchForm> f;
  uint32_t Fore() { return f->fore.Color(); }
  uint32_t Back() { return f->back.Color(); }
  int32_t PenColour() { return f->qCanvas1.DrawForeColor(); }
  int32_t BackColour() { return f->qCanvas1.DrawBackColor(); }
};

TEST_F(Swatches, ClickingASwatchMakesItCurrentAndTheAdjusterFollows) {
  EXPECT_EQ(PenColour(), 0);
  EXPECT_EQ(BackColour(), 0xFFFFFF);
  test::Click(f->back.hWnd(), 5, 5);
  EXPECT_TRUE(f->back.Focus());
  EXPECT_FALSE(f->fore.Focus());
  EXPECT_EQ(f->QCA.Color(), 0xFFFFFFu);
  // Black to white changes all three sliders: three reports, the last the full colour.
  EXPECT_EQ(f->reports, (std::vector<int32_t>{0x0000FF, 0x00FFFF, 0xFFFFFF}));
  // Each report was stored into the background swatch and the canvas.
  EXPECT_EQ(Back(), 0xFFFFFFu);
  EXPECT_EQ(BackColour(), 0xFFFFFF);
  EXPECT_EQ(f->fillRuns, 3);
  // Clicking the current swatch again: the adjuster already shows its colour, nothing is reported.
  f->reports.clear();
  test::AdvanceClock(600);
  test::Click(f->back.hWnd(), 5, 5);
  EXPECT_TRUE(f->reports.empty());
}

TEST_F(Swatches, EverySliderStepUpdatesTheCurrentSwatchAndCanvas) {
  f->QCA.ColorG(100);
  EXPECT_EQ(Fore(), static_cast<uint32_t>(RGB(0, 100, 0)));
  EXPECT_EQ(PenColour(), RGB(0, 100, 0));
  f->QCA.ColorB(7);
  EXPECT_EQ(Fore(), static_cast<uint32_t>(RGB(0, 100, 7)));
  EXPECT_EQ(PenColour(), RGB(0, 100, 7));
  EXPECT_EQ(Back(), 0xFFFFFFu);  // the other swatch is not touched
  EXPECT_EQ(f->reports.size(), 2u);
  // No swatch current: the foreground swatch takes the colour, the canvas keeps its own.
  f->fore.Focus(false);
  f->QCA.ColorR(9);
  EXPECT_EQ(Fore(), static_cast<uint32_t>(RGB(9, 100, 7)));
  EXPECT_EQ(PenColour(), RGB(0, 100, 7));
}

TEST_F(Swatches, SwapTwiceRestoresAndResetGivesBlackAndWhite) {
  f->QCA.Color(static_cast<int32_t>(RGB(10, 20, 30)));  // foreground (10, 20, 30)
  f->colours.Swap();
  EXPECT_EQ(Fore(), 0xFFFFFFu);
  EXPECT_EQ(Back(), static_cast<uint32_t>(RGB(10, 20, 30)));
  EXPECT_EQ(f->QCA.Color(), 0xFFFFFFu);  // the current (foreground) swatch's colour
  EXPECT_EQ(PenColour(), 0xFFFFFF);
  EXPECT_EQ(BackColour(), RGB(10, 20, 30));
  f->colours.Swap();
  EXPECT_EQ(Fore(), static_cast<uint32_t>(RGB(10, 20, 30)));
  EXPECT_EQ(Back(), 0xFFFFFFu);
  EXPECT_EQ(PenColour(), RGB(10, 20, 30));
  EXPECT_EQ(BackColour(), 0xFFFFFF);
  // Reset with the background current: black and white, the adjuster shows white.
  f->colours.MakeCurrent(1);
  f->colours.Reset();
  EXPECT_EQ(Fore(), 0u);
  EXPECT_EQ(Back(), 0xFFFFFFu);
  EXPECT_EQ(f->QCA.Color(), 0xFFFFFFu);
  EXPECT_EQ(PenColour(), 0);
  EXPECT_EQ(BackColour(), 0xFFFFFF);
}

TEST_F(Swatches, PalettePadButtonsChooseTheSwatch) {
  clsColorSwatches::LoadPadPalette(f->QPalColor, 7);  // 灰度: grey k in cell k
  const PadPalette& t = f->QPalColor.PalPtr();
  for (int k = 0; k < 256; ++k) ASSERT_EQ(t[static_cast<size_t>(k)], (PadEntry{uint8_t(k), uint8_t(k), uint8_t(k), 0}));
  EXPECT_EQ(f->QPalColor.PalCountCurrent(), 256);
  HWND h = f->QPalColor.picPad.hWnd();
  // Left-button drag over cells 0, 1, 2: the foreground follows each cell.
  test::MouseDown(h, 4, 4);
  EXPECT_EQ(Fore(), 0u);
  test::MouseMove(h, 13, 4);
  EXPECT_EQ(Fore(), static_cast<uint32_t>(RGB(1, 1, 1)));
  test::MouseMove(h, 22, 4);
  test::MouseUp(h, 22, 4);
  EXPECT_EQ(Fore(), static_cast<uint32_t>(RGB(2, 2, 2)));
  EXPECT_TRUE(f->fore.Focus());
  // Right button on cell 1 (row 0): the background becomes current and takes grey 1.
  test::AdvanceClock(600);
  test::Click(h, 13, 4, 1);
  EXPECT_TRUE(f->back.Focus());
  EXPECT_FALSE(f->fore.Focus());
  EXPECT_EQ(Back(), static_cast<uint32_t>(RGB(1, 1, 1)));
  EXPECT_EQ(BackColour(), RGB(1, 1, 1));
  // The left button on exactly the colour the adjuster shows: the foreground becomes
  // current but keeps its colour (the adjuster reports nothing).
  f->reports.clear();
  f->colours.PadChooseColor(RGB(1, 1, 1), 1);
  EXPECT_TRUE(f->fore.Focus());
  EXPECT_EQ(Fore(), static_cast<uint32_t>(RGB(2, 2, 2)));
  EXPECT_TRUE(f->reports.empty());
}

TEST_F(Swatches, SpectrumPickingFollowsTheRememberedButton) {
  f->picColorPadColor.Refresh();
  test::Pump();
  HDC dc = f->picColorPadColor.hDC();
  auto& c = f->colours;
  // Right button down on red (0, 37), dragged to blue (48, 37).
  c.SpectrumDown(2, dc, 0, 37);
  EXPECT_TRUE(f->back.Focus());
  EXPECT_EQ(Back(), static_cast<uint32_t>(RGB(255, 0, 0)));
  c.SpectrumMove(2, dc, 48, 37);
  EXPECT_EQ(Back(), static_cast<uint32_t>(RGB(0, 0, 255)));
  // A second button pauses the picking until the state is the first button alone.
  c.SpectrumMove(3, dc, 96, 37);
  EXPECT_EQ(Back(), static_cast<uint32_t>(RGB(0, 0, 255)));
  c.SpectrumMove(2, dc, 96, 37);
  EXPECT_EQ(Back(), static_cast<uint32_t>(RGB(0, 255, 0)));
  c.SpectrumUp(2, dc, 120, 37);
  EXPECT_EQ(Back(), static_cast<uint32_t>(RGB(255, 255, 0)));
  c.SpectrumMove(2, dc, 0, 74);  // forgotten after the release
  EXPECT_EQ(Back(), static_cast<uint32_t>(RGB(255, 255, 0)));
  EXPECT_EQ(Fore(), 0u);
  // The middle button sets the current swatch without changing which is current.
  c.SpectrumDown(4, dc, 72, 37);
  c.SpectrumUp(4, dc, 72, 37);
  EXPECT_TRUE(f->back.Focus());
  EXPECT_EQ(Back(), static_cast<uint32_t>(RGB(0, 255, 255)));
  // Outside the picture box the platform reports no colour: ignored.
  c.SpectrumDown(1, dc, -5, -5);
  EXPECT_TRUE(f->back.Focus());
  c.SpectrumUp(1, dc, -5, -5);
}

TEST_F(Swatches, ColourListItemsGoToTheCurrentSwatch) {
  clsColorSwatches::LoadColorList(f->QColorList1, 0);
  EXPECT_EQ(f->QColorList1.ColorCount(), static_cast<int32_t>(mdlColorPad::ColorListItems(0).size()));
  clsColorSwatches::LoadColorList(f->QColorList1, 3);  // emptied first
  EXPECT_EQ(f->QColorList1.ColorCount(), static_cast<int32_t>(mdlColorPad::ColorListItems(3).size()));
  // Row 1 of 中国传统色 is 大红 (FF2121); any button.
  test::Click(f->QColorList1.picShow.hWnd(), 60, 17 + 8, 1);
  EXPECT_EQ(Fore(), static_cast<uint32_t>(RGB(0xFF, 0x21, 0x21)));
  EXPECT_EQ(PenColour(), RGB(0xFF, 0x21, 0x21));
  EXPECT_TRUE(f->fore.Focus());
}

}  // namespace
}  // namespace rttest
