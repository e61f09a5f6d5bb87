// The gamma dialog: one slider per channel in hundredths (the values of
// GammaRGB's row, preview filter 26), with a live preview; OK runs GammaRGB
// with the same gammas. Each row acts on the channel its caption names.
#pragma once

#include "Controls/widgets/QMacSliderNormal.h"
#include "dialogs/effects/frame/ParamDialog.h"

class frmGamma : public ParamSliders<QMacSliderNormal> {
 public:
  plat::rt::ControlArray<plat::rt::Label> lblColor;    // "红色通道", "绿色通道", "蓝色通道"
  plat::rt::ControlArray<plat::rt::Label> lblPercent;  // "%"

  frmGamma();
};
