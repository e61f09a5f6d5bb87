// The fragment dialog: number of copies, their distance and the rotation of
// their circle (the values of Fragment's row, preview filter 111) with a
// live preview; OK runs Fragment with the same values.
#pragma once

#include "Controls/widgets/QMacSliderNormal.h"
#include "dialogs/effects/frame/ParamDialog.h"

class frmFragment : public ParamSliders<QMacSliderNormal> {
 public:
  plat::rt::Label lblAmount, lblPercent, Label2, Label1, Label5, Label4;

  frmFragment();
};
