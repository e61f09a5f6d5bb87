// The unsharp mask dialog: amount, radius and threshold (the values of
// UnsharpMask's row, preview filter 87, radius first) with a live preview;
// OK runs UnsharpMask with the same values. The main window stays enabled.
#pragma once

#include "Controls/widgets/QMacSliderNormal.h"
#include "dialogs/effects/frame/ParamDialog.h"

class frmUSM : public ParamSliders<QMacSliderNormal> {
 public:
  plat::rt::Label lblAmount, lblPercent, lblRadius, lblPixel, lblThreshold, lblLevel;

  frmUSM();

 protected:
  bool DisablesMainWindow() const override { return false; }
};
