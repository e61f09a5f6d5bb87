/*
 * Runs the indexed-colour dialog: it fills the palette list, keeps the typed count and the list
 * choice in step, and on OK passes mode 3, the list index, a dither flag and the count to the
 * canvas image's ChangeColorMode. The combo box is hooked for owner drawing on its first
 * activation and unhooked on unload. OK disables the main window before converting, and
 * Form_Unload enables it again.
 */
#include "app/frmColor256.h"

#include <algorithm>
#include <string>

#include "app/mdlColorPad.h"
#include "canvas/qCanvas.h"
#include "document/DocumentHost.h"
#include "image/cDIB.h"
#include "platform/base/vbmath.h"

using namespace plat;
using namespace plat::rt;

namespace {
constexpr const char* kCaption = R"(AutoSize = True  BackStyle = 0  ForeColor = &HF01010)";
std::string Cap(const char* text) { return std::string("Caption = \"") + text + "\"  " + kCaption; }

// Out-of-range values are clamped to the 32-bit range before CLng, so a huge typed number becomes
// 2147483647.
int32_t WholeNumberOf(const std::string& text) {
  return CLng(std::clamp(mNumText::Value(text), -2147483648.0, 2147483647.0));
}
}  // namespace

void FillPaletteList(ComboBox& list) {
  list.Clear();
  list.AddItem("实际");
  list.AddItem("#G@L00000000");
  for (const std::string& name : mdlColorPad::PaletteNames()) list.AddItem(name);
  RECT rc = list.PixelRect();
  // The window is made 200 pixels tall, so the drop-down shows several entries.
  MoveWindow(list.hWnd(), rc.left, rc.top, rc.right - rc.left, 200, TRUE);
  SendMessage(list.hWnd(), CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 15);
}

frmColor256::frmColor256()
    : Form("frmColor256", R"(BorderStyle = 0  ScaleMode = 3  ShowInTaskbar = False  StartUpPosition = 2
                             BackColor = &HFFFFFF)") {
  Layout(px(220, 168), {
      Row("QHead1", QHead1, px(0, 0, 220, 24), R"(Caption = "索引颜色"  ScanLine = True)"),
      Row("lblName", lblName, px(12, 14), Cap("调色板:")),
      Row("cmbColorTable", cmbColorTable, px(64, 10, 140, 200), "Style = 2"),
      Row("Label1", Label1, px(12, 44), Cap("颜色:")),
      Row("txtColors", txtColors, px(64, 40, 60, 20),
          R"(Alignment = 2  IsNumText = True  Min = 3  Max = 256  FixNumber = True  Text = "256")"),
      Row("Label2", Label2, px(12, 72), Cap("仿色:")),
      Row("chkDither", chkDither, px(64, 70, 80, 17), R"(Caption = "扩散"  Value = 0  BackColor = &HFFFFFF)"),
      Row("cmdOK", cmdOK, px(64, 108, 66, 24), R"(Text = "确定"  Default = True)"),
      Row("cmdCancel", cmdCancel, px(138, 108, 66, 24), R"(Text = "取消"  Cancel = True)"),
  });
  Events.Load = [this] { Form_Load(); };
  Events.Activate = [this] { Form_Activate(); };
  Events.Unload = [this](int16_t& Cancel) { Form_Unload(Cancel); };
  cmbColorTable.Events.Click = [this] { cmbColorTable_Click(); };
  cmdOK.Events.Click = [this] { cmdOK_Click(); };
  cmdCancel.Events.Click = [this] { cmdCancel_Click(); };
}

void frmColor256::Form_Load() {
  FillPaletteList(cmbColorTable);
  cmbColorTable.ListIndex(0);
}

// The caption bar takes the controls in when the form shows: the combo box's
// parent is known from then on.
void frmColor256::Form_Activate() {
  // Activate fires on every activation, so the flag keeps the combo box from being hooked twice.
  if (combosHooked_) return;
  combosHooked_ = true;
  m_OwnerDrawCombo.HookCombo(cmbColorTable.hWnd());
}

void frmColor256::Form_Unload(int16_t&) {
  m_OwnerDrawCombo.UnHookCombo();
  combosHooked_ = false;
  if (disabledMain_) EnableWindow(disabledMain_, TRUE);
  disabledMain_ = HWND();
}

// The count is typed only for "实际"; a built-in palette has 256 colours, and
// coming back to "实际" brings back the count typed before.
void frmColor256::cmbColorTable_Click() {
  const int32_t a = cmbColorTable.ListIndex();
  if (a == 1) {
    // Index 1 is the separator line, which is never kept: coming from a palette it moves to "实际",
    // and coming from "实际" it moves to the first palette.
    cmbColorTable.ListIndex(m_LastIndex > 0 ? 0 : 2);
    return;
  }
  // Example: with "实际" chosen and 16 typed, choosing palette 3 stores 16 and shows 256; choosing
  // "实际" again shows 16.
  if (m_LastIndex >= 2) {
    if (m_ColorCount == 0) m_ColorCount = 256;
    txtColors.Text(a == 0 ? std::to_string(m_ColorCount) : "256");
  } else if (m_LastIndex == 0) {
    m_ColorCount = WholeNumberOf(txtColors.Text());
    if (a >= 2) txtColors.Text("256");
  }
  m_LastIndex = a;
  txtColors.Enabled(m_LastIndex == 0);
}

void frmColor256::cmdOK_Click() {
  DocumentHost* host = MainHost();
  if (host) {
    // The handle is remembered so that Form_Unload can enable the main window again.
    disabledMain_ = host->hWnd();
    EnableWindow(disabledMain_, FALSE);
    // A checked box passes -1 for dithering and an unchecked one passes 0.
    host->Canvas().uc_DIB->ChangeColorMode(3, cmbColorTable.ListIndex(), chkDither.Value() == 1 ? -1 : 0,
                                          WholeNumberOf(txtColors.Text()));
  }
  Hide();
  rt::Unload(*this);
}

void frmColor256::cmdCancel_Click() { rt::Unload(*this); }
