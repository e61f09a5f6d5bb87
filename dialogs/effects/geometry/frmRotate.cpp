/*
 * Lays out the rotate dialog and connects its four ways of setting the angle. A dial change is
 * mirrored into the text box unless the user is typing there, and typing drives the dial. The
 * preview angle follows when a drag ends or when the 200 ms timer expires after the last change.
 * Once the preview has received the document image, Initialise resets everything and disables the
 * main window. OK rotates the document by the dial's angle.
 */
#include "dialogs/effects/geometry/frmRotate.h"

#include <cmath>

#include "Controls/shared/MdlMain.h"
#include "canvas/qCanvas.h"
#include "dialogs/effects/frame/FrameDesign.h"
#include "dialogs/effects/frame/mFramePictures.h"
#include "dialogs/effects/geometry/mGeometryHost.h"
#include "filters/frame/cDIBFilter_rotate.h"
#include "platform/runtime/system.h"

using namespace plat;
using namespace plat::rt;

frmRotate::frmRotate() : ModalDialog("frmRotate") {
  Layout(px(370, 413),
         {
             CaptionRow(370, "旋转"),
             Row("Label3", Label3, px(8, 8), R"(Caption = "预览"  AutoSize = True  BackStyle = 0  ForeColor = &HF01010)"),
             Row("qCanvasRotate1", qCanvasRotate1, px(8, 24, 280, 280), "TabStop = False"),
             Row("shpStyle", shpStyle, px(7, 23, 282, 282), "BorderColor = &H707070"),
             Row("lblAmount", lblAmount, px(8, 322),
                 R"(Caption = "旋转角度"  AutoSize = True  BackStyle = 0  ForeColor = &HF01010)"),
             Row("txtStyle", txtStyle, px(70, 318, 45, 20),
                 R"(Alignment = 2  IsNumText = True  Min = 0  Max = 360  MaxLength = 0  Text = "0"
                    Font = Font(Name = "宋体", Size = Currency(9), Charset = 134))"),
             Row("btnNumber", btnNumber, 0, px(115, 318, 12, 20), framedesign::kPictureButton),
             Row("btnNumber", btnNumber, 1, px(127, 318, 12, 20), framedesign::kPictureButton),
             Row("lblPercent", lblPercent, px(144, 322),
                 R"(Caption = "度"  AutoSize = True  BackStyle = 0  ForeColor = &H707070
                    Font = Font(Name = "Tahoma", Size = Currency(8.25), Charset = 0))"),
             Row("QMacRadius1", QMacRadius1, px(168, 312, 61, 61), "NumDigits = 2"),
             Row("tmrFilter", tmrFilter, px(0, 0), "Interval = 200  Enabled = True"),
             OkRow(300, 24),
             CancelRow(300, 56),
             ResetRow(300, 96),
         });
  // HandOver's SetDIB leads here, so initialisation runs only once the preview holds the image.
  qCanvasRotate1.Events.SetDIBFinish = [this] { Initialise(); };
  txtStyle.Events.Change = [this] { txtStyle_Change(); };
  QMacRadius1.Events.RadiusChange = [this] { QMacRadius1_RadiusChange(); };
  QMacRadius1.Events.RadiusChangeDone = [this] { QMacRadius1_RadiusChangeDone(); };
  tmrFilter.Events.Timer = [this] { tmrFilter_Timer(); };
  btnNumber.Events.Click = [this](int16_t i) { btnNumber_Click(i); };
}

void frmRotate::HandOver(qCanvas& canvas) {
  if (canvas.uc_DIB) qCanvasRotate1.SetDIB(*canvas.uc_DIB);
}

void frmRotate::DialogLoad() {
  Typing = false;
  Resetting = false;
  btnNumber(0).Picture(mFramePictures::StepDownPicture());
  btnNumber(1).Picture(mFramePictures::StepUpPicture());
  for (QButtonXP& b : btnNumber) b.TakesEnter(false);
  // Focus tracks whether the user is typing, so text edits steer the dial while dial moves leave
  // the typed text alone.
  txtStyle.txtMain.Events.GotFocus = [this] { Typing = true; };
  txtStyle.txtMain.Events.LostFocus = [this] { Typing = false; };
}

// Steps 1 to 3 of the initialisation; Reset runs them again.
void frmRotate::cmdReset_Click() {
  RotateBackColor = mGeometryHost::Background();
  // While Resetting is set, the dial and text resets do not trigger a preview; the preview angle
  // is set directly afterwards.
  Resetting = true;
  QMacRadius1.Angle(0);
  txtStyle.Text("0");
  Resetting = false;
  qCanvasRotate1.BackColorFill(static_cast<int32_t>(RotateBackColor));
  qCanvasRotate1.Angle(0);
}

void frmRotate::Initialise() {
  cmdReset_Click();
  DisableMainWindow();
}

// The dial's angle as its text: at most two decimals, as the dial keeps it.
void frmRotate::MirrorAngle() {
  if (Typing) return;
  // The angle is rounded to two decimals. For example, 12.345 becomes 1234.5, rounds to 1235, and
  // ends as 12.35.
  txtStyle.Text(mNumText::Text(std::round(static_cast<double>(QMacRadius1.Angle()) * 100) / 100));
}

void frmRotate::PreviewText() {
  qCanvasRotate1.Angle(static_cast<float>(mNumText::Value(txtStyle.Text())));
}

void frmRotate::txtStyle_Change() {
  // Only typed text moves the dial. Text written by MirrorAngle is not fed back, since it came
  // from the dial itself.
  if (Typing) QMacRadius1.Angle(static_cast<float>(mNumText::Value(txtStyle.Text())));
}

void frmRotate::QMacRadius1_RadiusChange() {
  MirrorAngle();
  // Restarting the timer delays the preview until 200 ms pass without another change.
  tmrFilter.Enabled(false);
  tmrFilter.Enabled(true);
}

void frmRotate::QMacRadius1_RadiusChangeDone() {
  MirrorAngle();
  // The drag is over, so the preview is brought up to date now and the pending timer is dropped.
  if (!Resetting) PreviewText();
  tmrFilter.Enabled(false);
}

void frmRotate::tmrFilter_Timer() {
  if (!Resetting) PreviewText();
  tmrFilter.Enabled(false);
}

float frmRotate::StepAngle(float angle, int16_t i) {
  // Examples: 0 stepped down gives -1, which wraps to 359; 359.5 stepped up gives 360.5, which
  // wraps to 0.5; 359 stepped up gives 360, which is kept.
  float a = i == 0 ? angle - 1.0f : angle + 1.0f;
  if (a > 360) a -= 360;
  else if (a < 0) a += 360;
  return a;
}

void frmRotate::btnNumber_Click(int16_t i) { QMacRadius1.Angle(StepAngle(QMacRadius1.Angle(), i)); }

void frmRotate::cmdOK_Click() {
  // The dialog is taken off screen before the rotation runs.
  Hide();
  DoEvents();
  bool ok = false;
  qCanvas* canvas = DocumentCanvas();
  if (canvas && canvas->uc_DIB && canvas->uc_DIBFilter)
    ok = FamilyOf<cDIBFilter_rotate>(*canvas->uc_DIBFilter)
             .DIBRotate(*canvas->uc_DIB, true, QMacRadius1.Angle(), RotateBackColor);
  if (ok) MdlMain::DialogAccepted = true;
  else MsgBox("无法旋转图像。", 48, "旋转");
  rt::Unload(*this);
}

// Stopping the timer keeps a pending preview from firing after the dialog is gone.
void frmRotate::DialogUnload() { tmrFilter.Enabled(false); }
