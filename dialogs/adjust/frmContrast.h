// The brightness and contrast dialog: two bipolar sliders (the values of
// 亮度_对比度's row, preview filter 12), the brightness an offset added to
// every channel and the contrast the factor 1 + value / 100, with a live
// preview; OK runs 亮度_对比度 with the same values on all three channels.
// The main window stays enabled.
#pragma once

#include "dialogs/adjust/QMacSlider.h"
#include "dialogs/effects/frame/ParamDialog.h"

class frmContrast : public ParamSliders<QMacSlider> {
 public:
  plat::rt::Label lblAmount, lblPercent, Label2, Label1;

  frmContrast();

 protected:
  bool DisablesMainWindow() const override { return false; }
};
