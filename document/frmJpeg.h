// The JPEG option of Save As: the encoder quality 0..100, set with a slider,
// a numeric box and two step buttons.
#pragma once

#include <array>

#include "Controls/buttons/QButtonXP.h"
#include "Controls/widgets/QHead.h"
#include "Controls/widgets/QMacSliderNormal.h"
#include "Controls/widgets/QMacTextBox.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/form.h"

class frmJpeg : public plat::rt::Form {
 public:
  QHead QHead1;
  plat::rt::Label lblMin, lblMax;
  QMacTextBox txtJpeg;
  std::array<QButtonXP, 2> btnNumber;  // 0 steps down, 1 up
  QMacSliderNormal qmsJpeg;
  QButtonXP cmdOK, cmdCancel;

  // True while txtJpeg has the focus.
  bool m_Editing = false;

  frmJpeg();

 private:
  void Form_Load();
  void qmsJpeg_ValueChange();
  void txtJpeg_Change();
  void btnNumber_Click(int16_t Index);
  void cmdOK_Click();
  void cmdCancel_Click();
};
