// The brightness and contrast dialog: two bipolar sliders (-100..100), the
// brightness an offset added to every channel and the contrast the factor
// 1 + value / 100, with a live preview (filter 12); OK runs 亮度_对比度 with
// the same values on all three channels. The main window stays enabled.
#pragma once

#include <vector>

#include "dialogs/adjust/QMacSlider.h"
#include "dialogs/effects/frame/ParamDialog.h"

class frmContrast : public ParamSliders<QMacSlider> {
 public:
  plat::rt::Label lblAmount, lblPercent, Label2, Label1;

  frmContrast();

  std::vector<plat::rt::Variant> PreviewValues() override;

 protected:
  void Defaults() override;
  void Apply(cDIB& image, cDIBFilter& engine) override;
  bool DisablesMainWindow() const override { return false; }
};
