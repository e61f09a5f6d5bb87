// The fragment dialog: number of copies (2..50), their distance (0..100
// pixels) and the rotation of their circle (0..360 degrees) with a live
// preview (filter 111); OK runs Fragment with the same values.
#pragma once

#include <vector>

#include "Controls/widgets/QMacSliderNormal.h"
#include "dialogs/effects/frame/ParamDialog.h"

class frmFragment : public ParamSliders<QMacSliderNormal> {
 public:
  plat::rt::Label lblAmount, lblPercent, Label2, Label1, Label5, Label4;

  frmFragment();

  std::vector<plat::rt::Variant> PreviewValues() override;

 protected:
  void Defaults() override;
  void Apply(cDIB& image, cDIBFilter& engine) override;
};
