// The main window's colours and owner-drawn combo boxes as its load leaves
// them, and its colour handlers: palette menu, colour lists, swatches, the
// fill colour following the background swatch, the spectrum, the eyedropper.
#include <cstdio>

#include "app/mdlColorPad.h"
#include "Controls/shared/mdlOwnerDrawCombo.h"
#include "platform/gdi/gdi.h"
#include "tests/app/frmmain_fixture.h"
#include "tests/support/backend/our_screen.h"

namespace mwtest {
namespace {

using namespace plat;

bool OwnerDrawn(HWND combo) { return (GetWindowLong(combo, GWL_STYLE) & CBS_OWNERDRAWFIXED) != 0; }
bool ParentDraws(HWND combo) {
  return GetWindowLong(GetParent(combo), GWL_WNDPROC) == reinterpret_cast<LONG_PTR>(&mdlOwnerDrawCombo::ComboParentProc);
}

TEST_F(MainWindowTest, LoadLeavesPalettesListsAndOwnerDrawnCombos) {
  // The palette menu: item 0 hidden, the twelve names, "默认" checked, its palette in the pad.
  const std::vector<std::string> names = mdlColorPad::PaletteNames();
  ASSERT_EQ(f->mnuClrPad.UBound(), 12);
  EXPECT_FALSE(f->mnuClrPad(0).Visible());
  for (int16_t i = 1; i <= 12; ++i) {
    EXPECT_EQ(f->mnuClrPad(i).Caption(), names[static_cast<size_t>(i - 1)]);
    EXPECT_TRUE(f->mnuClrPad(i).Visible());
    EXPECT_EQ(f->mnuClrPad(i).Checked(), i == 1);
  }
  EXPECT_EQ(f->mnuClrPad(1).Caption(), "默认");
  const PadPalette& pad = f->QPalColor.PalPtr();
  EXPECT_EQ(pad[9], (PadEntry{0, 0, 255, 0}));       // the sixteen standard colours first: red
  EXPECT_EQ(pad[16], (PadEntry{0, 0, 0, 0}));        // then the web cube from black
  EXPECT_EQ(pad[17], (PadEntry{51, 0, 0, 0}));       // (0, 0, 51)
  EXPECT_EQ(f->QPalColor.PalCountCurrent(), 256);
  // The colour lists: four names, the first chosen and loaded.
  ASSERT_EQ(f->cmbColorList.ListCount(), 4);
  EXPECT_EQ(f->cmbColorList.List(3), "中国传统色");
  EXPECT_EQ(f->cmbColorList.ListIndex(), 0);
  EXPECT_EQ(f->QColorList1.ColorCount(), static_cast<int32_t>(mdlColorPad::ColorListItems(0).size()));
  // Every combo box made while the window loaded is owner-drawn, and their parents draw them.
  for (rt::ComboBox* c : {&f->cmbHist, &f->cmbLine, &f->cmbFill, &f->cmbZoom, &f->cmbColorList}) {
    EXPECT_TRUE(OwnerDrawn(c->hWnd()));
    EXPECT_TRUE(ParentDraws(c->hWnd()));
  }
  EXPECT_FALSE(mdlOwnerDrawCombo::hComboHook);  // removed after the show
  // The swatches: black current, white; the canvas the same.
  EXPECT_TRUE(f->picColor(0).Focus());
  EXPECT_EQ(f->qCanvas1.DrawForeColor(), 0);
  EXPECT_EQ(f->qCanvas1.DrawBackColor(), 0xFFFFFF);
}

TEST_F(MainWindowTest, PaletteMenuChecksTheChosenPaletteAndLoadsIt) {
  f->mnuClrPad_Click(7);  // 灰度
  for (int16_t i = 1; i <= 12; ++i) EXPECT_EQ(f->mnuClrPad(i).Checked(), i == 7);
  EXPECT_EQ(f->QPalColor.PalPtr()[200], (PadEntry{200, 200, 200, 0}));
  f->mnuClrPad_Click(0);  // the hidden placeholder: nothing
  EXPECT_TRUE(f->mnuClrPad(7).Checked());
  EXPECT_EQ(f->QPalColor.PalPtr()[200], (PadEntry{200, 200, 200, 0}));
  // Choosing another colour list loads it.
  f->cmbColorList.ListIndex(2);
  EXPECT_EQ(f->QColorList1.ColorCount(), static_cast<int32_t>(mdlColorPad::ColorListItems(2).size()));
}

TEST_F(MainWindowTest, FillColourFollowsTheBackgroundSwatch) {
  f->cmbFill.ListIndex(1);  // solid fill in the background colour
  EXPECT_EQ(f->qCanvas1.uc_Draw->FillColor1(), 0xFFFFFFFFu);
  // The background swatch becomes current and takes a colour through the adjuster.
  f->picColor_Click(1);
  f->QCA.Color(static_cast<int32_t>(RGB(10, 20, 30)));
  EXPECT_EQ(f->picColor(1).Color(), static_cast<uint32_t>(RGB(10, 20, 30)));
  EXPECT_EQ(f->qCanvas1.DrawBackColor(), RGB(10, 20, 30));
  EXPECT_EQ(f->qCanvas1.uc_Draw->FillColor1(), 0xFF0A141Eu);
  // Swap: the foreground takes it, the fill follows the new background (black).
  f->imgColor_Click(0);
  EXPECT_EQ(f->picColor(0).Color(), static_cast<uint32_t>(RGB(10, 20, 30)));
  EXPECT_EQ(f->qCanvas1.DrawForeColor(), RGB(10, 20, 30));
  EXPECT_EQ(f->qCanvas1.DrawBackColor(), 0);
  EXPECT_EQ(f->QCA.Color(), 0u);  // the current (background) swatch's colour
  EXPECT_EQ(f->qCanvas1.uc_Draw->FillColor1(), 0xFF000000u);
  // Reset.
  f->imgColor_Click(1);
  EXPECT_EQ(f->picColor(0).Color(), 0u);
  EXPECT_EQ(f->picColor(1).Color(), 0xFFFFFFu);
  EXPECT_EQ(f->qCanvas1.DrawForeColor(), 0);
  EXPECT_EQ(f->qCanvas1.DrawBackColor(), 0xFFFFFF);
}

TEST_F(MainWindowTest, SpectrumPaletteListAndEyedropperChooseColours) {
  // Spectrum: right button on red, dragged to blue; the background becomes current.
  f->picColorPadColor_MouseDown(2, 0, 0.0f, 37.0f);
  EXPECT_TRUE(f->picColor(1).Focus());
  EXPECT_EQ(f->picColor(1).Color(), static_cast<uint32_t>(RGB(255, 0, 0)));
  f->picColorPadColor_MouseMove(2, 0, 48.0f, 37.0f);
  f->picColorPadColor_MouseUp(2, 0, 48.0f, 37.0f);
  EXPECT_EQ(f->picColor(1).Color(), static_cast<uint32_t>(RGB(0, 0, 255)));
  EXPECT_EQ(f->qCanvas1.DrawBackColor(), RGB(0, 0, 255));
  f->picColorPadColor_MouseMove(2, 0, 96.0f, 37.0f);  // released: nothing
  EXPECT_EQ(f->picColor(1).Color(), static_cast<uint32_t>(RGB(0, 0, 255)));
  // Palette pad with the left button: the foreground.
  uint32_t c = RGB(1, 2, 3);
  int16_t b = 1;
  f->QPalColor_ChooseColor(c, b);
  EXPECT_TRUE(f->picColor(0).Focus());
  EXPECT_EQ(f->picColor(0).Color(), static_cast<uint32_t>(RGB(1, 2, 3)));
  // A colour-list item: the current swatch, whatever the button.
  std::string text = "x";
  c = RGB(4, 5, 6);
  b = 2;
  f->QColorList1_ItemClick(text, c, b);
  EXPECT_TRUE(f->picColor(0).Focus());
  EXPECT_EQ(f->qCanvas1.DrawForeColor(), RGB(4, 5, 6));
  // The eyedropper goes through the adjuster too.
  f->qCanvas1_SuckerColor(7, 8, 9, 255, 0);
  EXPECT_EQ(f->picColor(0).Color(), static_cast<uint32_t>(RGB(7, 8, 9)));
  EXPECT_EQ(f->qCanvas1.DrawForeColor(), RGB(7, 8, 9));
}

TEST_F(MainWindowTest, ColourPageAndCombosOnScreen) {
  // The colour page of the side panel and the fill list dropped, saved for a look.
  f->qtbPad(2).TabCurrentIndex(0);
  f->cmbFill.ListIndex(8);
  test::Pump();
  SendMessage(f->cmbFill.hWnd(), CB_SHOWDROPDOWN, TRUE, 0);
  test::Pump();
  RECT wr;
  GetWindowRect(f->hWnd(), &wr);
  const backend::Screenshot s = testsupport::OurScreen(wr.right + 10, wr.bottom + 10);
  SendMessage(f->cmbFill.hWnd(), CB_SHOWDROPDOWN, FALSE, 0);
  ASSERT_TRUE(backend::SaveScreenshot(s, "main_colours.png"));
  std::printf("main window colours: %s/main_colours.png\n", std::getenv("PWD") ? std::getenv("PWD") : ".");
  // The spectrum's middle row on screen: red at its left end.
  POINT p{0, 37};
  ClientToScreen(f->picColorPadColor.hWnd(), &p);
  EXPECT_EQ(s.At(p.x, p.y) & 0xFFFFFF, RGB(255, 0, 0));
}

}  // namespace
}  // namespace mwtest
