// The unsharp mask dialog: amount (1..500 %), radius (1..50 pixels) and
// threshold (0..255 levels) with a live preview (filter 87, radius first);
// OK runs UnsharpMask with the same values. The main window stays enabled.
#pragma once

#include <vector>

#include "Controls/widgets/QMacSliderNormal.h"
#include "dialogs/effects/frame/ParamDialog.h"

class frmUSM : public ParamSliders<QMacSliderNormal> {
 public:
  plat::rt::Label lblAmount, lblPercent, lblRadius, lblPixel, lblThreshold, lblLevel;

  frmUSM();

  std::vector<plat::rt::Variant> PreviewValues() override;

 protected:
  void Defaults() override;
  void Apply(cDIB& image, cDIBFilter& engine) override;
  bool DisablesMainWindow() const override { return false; }
};
