/*
 * Runs the JPEG quality dialog, where the text box and the slider mirror each other. m_Editing,
 * true while the box has focus, decides the direction: typing moves the slider, and slider moves
 * rewrite the text only while the box is not being edited, so the two handlers do not feed each
 * other. The step buttons change the number by one. OK stores the slider's value as
 * MdlMain::JpegQuality and sets DialogAccepted.
 */
#include "document/frmJpeg.h"

#include <algorithm>
#include <string>

#include "Controls/shared/MdlMain.h"
#include "dialogs/effects/frame/FrameDesign.h"
#include "document/mOptionDlg.h"
#include "platform/base/vbmath.h"

using namespace plat::rt;

namespace {
// The number at the start of a text as a slider value: to the nearest whole
// number (halves to even), first brought into the slider's range so that no
// typed number is too large to convert.
int32_t SliderValue(const std::string& text) { return plat::CLng(std::clamp(mNumText::Value(text), 0.0, 100.0)); }
}  // namespace

frmJpeg::frmJpeg()
    : Form("frmJpeg", R"(BorderStyle = 0  ScaleMode = 3  StartUpPosition = 2  ShowInTaskbar = False
                         BackColor = &HFFFFFF  Caption = "JPG选项")") {
  Layout(tw(3375, 1755), {
      Row("QHead1", QHead1, px(0, 0, 225, 24), R"(Caption = "JPG选项")"),
      Row("lblMin", lblMin, px(8, 14), R"(Caption = "最大压缩"  AutoSize = True  BackStyle = 0  ForeColor = &HF01010)"),
      Row("txtJpeg", txtJpeg, px(83, 11, 45, 20),
          R"(Alignment = 2  IsNumText = True  Min = 0  Max = 100  FixNumber = True  MaxLength = 0  Text = "80")"),
      Row("btnNumber(0)", btnNumber[0], px(128, 11, 12, 20), framedesign::kPictureButton),
      Row("btnNumber(1)", btnNumber[1], px(140, 11, 12, 20), framedesign::kPictureButton),
      Row("lblMax", lblMax, px(160, 14), R"(Caption = "最佳质量"  AutoSize = True  BackStyle = 0  ForeColor = &HF01010)"),
      Row("qmsJpeg", qmsJpeg, px(8, 41, 200, 10), "Min = 0  Max = 100  Value = 80"),
      Row("cmdOK", cmdOK, px(88, 60, 56, 24), std::string(framedesign::kPictureButton) + "Default = True"),
      Row("cmdCancel", cmdCancel, px(152, 60, 56, 24), std::string(framedesign::kPictureButton) + "Cancel = True"),
  });
  Events.Load = [this] { Form_Load(); };
  qmsJpeg.Events.ValueChange = [this] { qmsJpeg_ValueChange(); };
  txtJpeg.Events.Change = [this] { txtJpeg_Change(); };
  txtJpeg.txtMain.Events.GotFocus = [this] { m_Editing = true; };
  txtJpeg.txtMain.Events.LostFocus = [this] { m_Editing = false; };
  btnNumber[0].Events.Click = [this] { btnNumber_Click(0); };
  btnNumber[1].Events.Click = [this] { btnNumber_Click(1); };
  cmdOK.Events.Click = [this] { cmdOK_Click(); };
  cmdCancel.Events.Click = [this] { cmdCancel_Click(); };
}

void frmJpeg::Form_Load() {
  MdlMain::DialogAccepted = false;
  m_Editing = false;
  mOptionDlg::SetButtonPictures(cmdOK, cmdCancel);
  btnNumber[0].Picture(mOptionDlg::StepPicture(false));
  btnNumber[1].Picture(mOptionDlg::StepPicture(true));
  // The text is taken from the slider, so it shows the value the slider accepted.
  qmsJpeg.Value(MdlMain::JpegQuality);
  txtJpeg.Text(std::to_string(qmsJpeg.Value()));
}

void frmJpeg::qmsJpeg_ValueChange() {
  if (!m_Editing) txtJpeg.Text(std::to_string(qmsJpeg.Value()));
}

void frmJpeg::txtJpeg_Change() {
  if (m_Editing) qmsJpeg.Value(SliderValue(txtJpeg.Text()));
}

void frmJpeg::btnNumber_Click(int16_t Index) {
  // The step starts from the text's number, which may lie outside the slider's range; the slider
  // gets the result rounded and clamped, so 100 plus one leaves the slider at 100.
  const double v = mNumText::Value(txtJpeg.Text()) + (Index == 0 ? -1 : 1);
  txtJpeg.Text(mNumText::Text(v));
  qmsJpeg.Value(SliderValue(txtJpeg.Text()));
}

void frmJpeg::cmdOK_Click() {
  // The slider's value stays within 0 to 100, so it fits in a byte.
  MdlMain::JpegQuality = static_cast<uint8_t>(qmsJpeg.Value());
  MdlMain::DialogAccepted = true;
  Hide();
  plat::rt::Unload(*this);
}

void frmJpeg::cmdCancel_Click() { plat::rt::Unload(*this); }
