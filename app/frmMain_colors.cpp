// The main window's colours: the two swatches and their swap and reset
// images, the colour adjuster every choice goes through, the spectrum
// picture, the palette pad with the palette menu, the colour lists; and the
// owner-drawn combo boxes (the creation hook around the window's loading and
// the parents that draw them).
#include <cmath>

#include "app/clsColorSwatches.h"
#include "app/frmMain.h"
#include "app/mdlColorPad.h"
#include "Controls/shared/mdlOwnerDrawCombo.h"
#include "platform/kernel/process.h"

using namespace plat;

namespace {

// The swatch logic over this window's controls; the fill settings follow
// the background swatch through the fill combo's handler.
clsColorSwatches Swatches(frmMain& f, int16_t& spectrumButton) {
  return clsColorSwatches(f.picColor(0), f.picColor(1), f.QCA, f.qCanvas1, [&f] { f.cmbFill_Click(); },
                          &spectrumButton);
}

// The run time's mouse buttons as the spectrum remembers them: 1 left, 2 right, 4 middle.
int Pixel(float v) { return static_cast<int>(std::floor(v)); }

}  // namespace

// ---- palettes and colour lists ----------------------------------------------------

void frmMain::BuildPaletteMenu() {
  const std::vector<std::string> names = mdlColorPad::PaletteNames();
  for (size_t k = 0; k < names.size(); ++k) {
    const auto i = static_cast<int16_t>(k + 1);
    if (mnuClrPad.UBound() < i) mnuClrPad.Load(i);
    mnuClrPad(i).Caption(names[k]);
    mnuClrPad(i).Visible(true);
  }
  mnuClrPad(0).Visible(false);
  if (mnuClrPad.UBound() >= 1) mnuClrPad(1).Checked(true);
  LoadPadPalette(1);
}

void frmMain::LoadColorListNames() {
  for (int32_t n = 0; n < mdlColorPad::kColorLists; ++n) cmbColorList.AddItem(mdlColorPad::ColorListName(n));
  // The list was made under the start-up hook: its parent draws its items (plain).
  HookCombo(cmbColorList.hWnd());
}

void frmMain::LoadColorList(int32_t n) { clsColorSwatches::LoadColorList(QColorList1, n); }

void frmMain::LoadPadPalette(int32_t n) { clsColorSwatches::LoadPadPalette(QPalColor, n); }

void frmMain::mnuClrPad_Click(int16_t Index) {
  if (Index <= 0) return;
  for (int16_t i = 1; i <= mnuClrPad.UBound(); ++i) mnuClrPad(i).Checked(false);
  mnuClrPad(Index).Checked(true);
  LoadPadPalette(Index);
}

void frmMain::cmbColorList_Click() { LoadColorList(cmbColorList.ListIndex()); }

void frmMain::QColorList1_ItemClick(std::string&, uint32_t& iColor, int16_t&) {
  Swatches(*this, m_SpectrumButton).ListItemColor(iColor);
}

// ---- swatches and the adjuster ------------------------------------------------------

void frmMain::picColor_Click(int16_t Index) { Swatches(*this, m_SpectrumButton).SwatchClick(Index); }

void frmMain::picColor_ColorChange(int16_t Index) { Swatches(*this, m_SpectrumButton).SwatchColorChange(Index); }

void frmMain::imgColor_Click(int16_t Index) {
  if (Index == 0) Swatches(*this, m_SpectrumButton).Swap();
  else if (Index == 1) Swatches(*this, m_SpectrumButton).Reset();
}

void frmMain::QCA_RGBChange(uint8_t&, uint8_t&, uint8_t&, int32_t& Color) {
  Swatches(*this, m_SpectrumButton).AdjusterColor(Color);
}

void frmMain::QPalColor_ChooseColor(uint32_t& csColor, int16_t& Button) {
  Swatches(*this, m_SpectrumButton).PadChooseColor(csColor, Button);
}

// ---- the spectrum picture ------------------------------------------------------------

void frmMain::picColorPadColor_MouseDown(int16_t Button, int16_t, float X, float Y) {
  Swatches(*this, m_SpectrumButton).SpectrumDown(Button, picColorPadColor.hDC(), Pixel(X), Pixel(Y));
}

void frmMain::picColorPadColor_MouseMove(int16_t Button, int16_t, float X, float Y) {
  Swatches(*this, m_SpectrumButton).SpectrumMove(Button, picColorPadColor.hDC(), Pixel(X), Pixel(Y));
}

void frmMain::picColorPadColor_MouseUp(int16_t Button, int16_t, float X, float Y) {
  Swatches(*this, m_SpectrumButton).SpectrumUp(Button, picColorPadColor.hDC(), Pixel(X), Pixel(Y));
}

// ---- owner-drawn combo boxes -------------------------------------------------------------

void frmMain::InstallComboHook() {
  mdlOwnerDrawCombo::hComboHook =
      SetWindowsHookEx(WH_CALLWNDPROC, &mdlOwnerDrawCombo::ComboHookProc, HINSTANCE(), GetCurrentThreadId());
}

void frmMain::RemoveComboHook() {
  UnhookWindowsHookEx(mdlOwnerDrawCombo::hComboHook);
  mdlOwnerDrawCombo::hComboHook = HHOOK();
}

void frmMain::HookCombo(HWND combo) { m_OwnerDrawCombo.HookCombo(combo); }

void frmMain::LoadColorPictures() {
  imgColor(0).Picture(mdlColorPad::SwapPicture());
  imgColor(1).Picture(mdlColorPad::ResetPicture());
  picColorPadColor.Picture(mdlColorPad::SpectrumPicture());
}
