// 摇滚黑红效果: the black-and-red rock look with its five values (brightness
// increment, levels, specks, USM and invert: its row's), a live preview
// (filter 123) and OK running 摇滚黑红效果. Each render draws fresh noise.
// The main window stays enabled.
#pragma once

#include "Controls/widgets/QMacSliderNormal.h"
#include "dialogs/effects/frame/ParamDialog.h"

class frmRockBR : public ParamSliders<QMacSliderNormal> {
 public:
  plat::rt::Label lblAmount, lblPercent, Label2, Label1, Label5, Label4;
  plat::rt::CheckBox chkInvert, chkUSM;

  frmRockBR();


 protected:
  void Defaults() override;
  plat::rt::Variant OtherValue(size_t k) override;
  bool DisablesMainWindow() const override { return false; }

 private:
  void chk_Click();
};
