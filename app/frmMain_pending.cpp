// Commands of the main window whose bodies come with their own windows; each
// group moves into the file of the window that owns it.
#include "app/frmMain.h"

using namespace plat;

// ---- new image ----
void frmMain::mnuNew_Click() {}

// ---- properties ----
void frmMain::mnuImageProp_Click() {}

// ---- about ----
void frmMain::mnuAbout_Click() {}

// ---- colour swatches ----
void frmMain::BuildPaletteMenu() {}
void frmMain::LoadColorListNames() {}
void frmMain::LoadColorList(int32_t) {}
void frmMain::LoadPadPalette(int32_t) {}
void frmMain::mnuClrPad_Click(int16_t) {}
void frmMain::picColor_Click(int16_t) {}
void frmMain::picColor_ColorChange(int16_t) {}
void frmMain::imgColor_Click(int16_t) {}
void frmMain::QCA_RGBChange(uint8_t&, uint8_t&, uint8_t&, int32_t&) {}
void frmMain::QPalColor_ChooseColor(uint32_t&, int16_t&) {}
void frmMain::picColorPadColor_MouseDown(int16_t, int16_t, float, float) {}
void frmMain::picColorPadColor_MouseMove(int16_t, int16_t, float, float) {}
void frmMain::picColorPadColor_MouseUp(int16_t, int16_t, float, float) {}
void frmMain::cmbColorList_Click() {}
void frmMain::QColorList1_ItemClick(std::string&, uint32_t&, int16_t&) {}

// ---- owner-drawn combos ----
void frmMain::InstallComboHook() {}
void frmMain::RemoveComboHook() {}
void frmMain::HookCombo(HWND) {}
