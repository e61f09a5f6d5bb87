// The rotate dialog: the whole document image rotated by a free angle, set on
// an angle dial, in a text box or by one-degree steps, shown on a rotation
// preview; OK rotates bilinearly onto a larger canvas in the background
// colour. Acceptance only when the image was rotated; otherwise a message
// says it could not be.
#pragma once

#include <cstdint>

#include "Controls/buttons/QButtonXP.h"
#include "Controls/widgets/QMacTextBox.h"
#include "canvas/qCanvasRotate.h"
#include "dialogs/effects/frame/ModalDialog.h"
#include "dialogs/effects/radius/QMacRadius.h"
#include "platform/runtime/controls.h"

class frmRotate : public ModalDialog {
 public:
  plat::rt::Label Label3;
  qCanvasRotate qCanvasRotate1;
  plat::rt::Shape shpStyle;
  plat::rt::Label lblAmount;
  QMacTextBox txtStyle;
  plat::rt::ControlArray<QButtonXP> btnNumber;
  plat::rt::Label lblPercent;
  QMacRadius QMacRadius1;
  plat::rt::Timer tmrFilter;

  bool Typing = false;
  bool Resetting = false;
  uint32_t RotateBackColor = 0xFFFFFF;

  frmRotate();

  // One step: the dial's angle less (i 0) or plus (i 1) one degree, wrapped
  // into 0..360 (360 itself stays).
  static float StepAngle(float angle, int16_t i);

 private:
  void HandOver(qCanvas& canvas) override;  // the preview gets the document image
  void DialogLoad() override;
  void DialogUnload() override;
  bool ReportsAcceptance() const override { return true; }
  void Initialise();
  void txtStyle_Change();
  void QMacRadius1_RadiusChange();
  void QMacRadius1_RadiusChangeDone();
  void tmrFilter_Timer();
  void btnNumber_Click(int16_t i);
  void cmdReset_Click() override;
  void cmdOK_Click() override;
  void MirrorAngle();
  void PreviewText();
};
