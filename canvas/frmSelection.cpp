/*
 * Keeps a slider and a numeric text box showing the same selection amount, and lets the text box's
 * focus decide which one drives the other. While the text box has focus, typing sets the slider;
 * otherwise slider moves rewrite the text, so neither echoes back into the other. The step buttons
 * change the text by one and push it to the slider. OK copies the slider's value to
 * MdlMain::SelectionAmount and marks the dialog accepted, while Cancel only unloads.
 */
#include "canvas/frmSelection.h"

#include <algorithm>
#include <string>

#include "Controls/shared/MdlMain.h"
#include "platform/base/vbmath.h"

using namespace plat;
using namespace plat::rt;

namespace {
// The number at the start of a text, to the nearest whole number (halves to even).
int32_t WholeNumberOf(const std::string& text) {
  // Clamping first keeps CLng inside the int32 range: text reading 1e12 gives 2147483647 instead
  // of overflowing.
  const double v = std::clamp(mNumText::Value(text), -2147483648.0, 2147483647.0);
  return CLng(v);
}
}  // namespace

frmSelection::frmSelection()
    : Form("frmSelection", R"(BorderStyle = 0  ScaleMode = 3  ShowInTaskbar = False  StartUpPosition = 2
                              BackColor = &HFFFFFF  Caption = "Form1")") {
  const char* step = R"(Font = Font(Name = "宋体", Size = Currency(9), Charset = 134))";
  Layout(px(225, 117), {
      Row("QHead1", QHead1, px(0, 0, 225, 24), R"(Caption = "调整选区"  ScanLine = True)"),
      Row("lblSelection", lblSelection, px(8, 16),
          R"(Caption = "最大压缩"  AutoSize = True  BackStyle = 0  ForeColor = &HF01010)"),
      Row("txtSelection", txtSelection, px(83, 11, 45, 20),
          R"(Alignment = 2  IsNumText = True  Min = 1  Max = 10  FixNumber = True  MaxLength = 0  Text = "1"
             Font = Font(Name = "宋体", Size = Currency(9), Charset = 134))"),
      Row("btnNumber", btnNumber, 0, px(128, 11, 12, 20), std::string(R"(Text = "-"  )") + step),
      Row("btnNumber", btnNumber, 1, px(140, 11, 12, 20), std::string(R"(Text = "+"  )") + step),
      Row("qmsSelection", qmsSelection, px(8, 41, 200, 10), "Min = 1  Max = 10  Value = 1"),
      Row("cmdOK", cmdOK, px(88, 60, 56, 24), R"(Text = "确定"  Default = True)"),
      Row("cmdCancel", cmdCancel, px(152, 60, 56, 24), R"(Text = "取消"  Cancel = True)"),
  });
  Events.Load = [this] { Form_Load(); };
  qmsSelection.Events.ValueChange = [this] { qmsSelection_ValueChange(); };
  txtSelection.Events.Change = [this] { txtSelection_Change(); };
  txtSelection.txtMain.Events.GotFocus = [this] { textFocus_ = true; };
  txtSelection.txtMain.Events.LostFocus = [this] { textFocus_ = false; };
  btnNumber.Events.Click = [this](int16_t Index) { btnNumber_Click(Index); };
  cmdOK.Events.Click = [this] { cmdOK_Click(); };
  cmdCancel.Events.Click = [this] { cmdCancel_Click(); };
}

void frmSelection::Form_Load() {
  // Cleared before the slider is set, so the slider's ValueChange may write the text and the text
  // Change raised at 52 does not feed back into the slider.
  textFocus_ = false;
  // Stays false unless OK runs, so closing by Cancel or any other way reads as not accepted.
  MdlMain::DialogAccepted = false;
  qmsSelection.Value(MdlMain::SelectionAmount);
  txtSelection.Text(std::to_string(qmsSelection.Value()));
}

void frmSelection::qmsSelection_ValueChange() {
  if (!textFocus_) txtSelection.Text(std::to_string(qmsSelection.Value()));
}

void frmSelection::txtSelection_Change() {
  if (textFocus_) qmsSelection.Value(WholeNumberOf(txtSelection.Text()));
}

void frmSelection::btnNumber_Click(int16_t Index) {
  double v = mNumText::Value(txtSelection.Text());
  // Index 1 adds one and index 0 subtracts one: text 3 with index 0 becomes 2.
  v += (Index % 2 == 1) ? 1 : -1;
  txtSelection.Text(mNumText::Text(v));
  qmsSelection.Value(WholeNumberOf(txtSelection.Text()));
}

void frmSelection::cmdOK_Click() {
  MdlMain::SelectionAmount = qmsSelection.Value();
  MdlMain::DialogAccepted = true;
  Hide();
  rt::Unload(*this);
}

void frmSelection::cmdCancel_Click() { rt::Unload(*this); }
