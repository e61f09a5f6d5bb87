// The gamma dialog: one slider per channel in hundredths (50..255, the
// gamma value / 100), with a live preview (filter 26); OK runs GammaRGB with
// the same gammas. Each row acts on the channel its caption names.
#pragma once

#include <vector>

#include "Controls/widgets/QMacSliderNormal.h"
#include "dialogs/effects/frame/ParamDialog.h"

class frmGamma : public ParamSliders<QMacSliderNormal> {
 public:
  plat::rt::ControlArray<plat::rt::Label> lblColor;    // "红色通道", "绿色通道", "蓝色通道"
  plat::rt::ControlArray<plat::rt::Label> lblPercent;  // "%"

  frmGamma();

  std::vector<plat::rt::Variant> PreviewValues() override;

 protected:
  void Defaults() override;
  void Apply(cDIB& image, cDIBFilter& engine) override;
};
