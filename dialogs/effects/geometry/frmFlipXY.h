// The flip dialog: two buttons toggle the horizontal and the vertical flip of
// the selection, previewed by flip code (1 none, 2 horizontal, 3 vertical, 6
// both); OK applies the code.
#pragma once

#include <array>

#include "dialogs/effects/frame/ParamDialog.h"

class frmFlipXY : public ParamSliders<QMacSliderNormal> {
 public:
  plat::rt::ControlArray<QButtonXP> btnFlip;

  // Horizontal, vertical.
  std::array<bool, 2> FlipState{false, false};

  frmFlipXY();

  int32_t FlipCode() const;
  // Toggles direction i (0 horizontal, 1 vertical) and previews.
  void btnFlip_Click(int16_t i);

 protected:
  void Defaults() override;
  plat::rt::Variant OtherValue(size_t k) override;
  void DialogLoad() override;

 private:
  // Until a button is pressed the preview shows code 5: neither even nor a
  // multiple of 3, the picture unflipped.
  bool unflipped_ = true;
};
