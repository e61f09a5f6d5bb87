// The polar coordinates dialog: two options choose the direction of the
// mapping (rectangular to polar, polar to rectangular), each choice
// previewing at once (filter 109); OK runs 极坐标_双线性插值 with the mode.
// No sliders; the main window stays enabled.
#pragma once

#include <cstdint>

#include "Controls/widgets/QMacSliderNormal.h"
#include "dialogs/effects/frame/ParamDialog.h"
#include "platform/runtime/builtin.h"

class frmPolar : public ParamSliders<QMacSliderNormal> {
 public:
  plat::rt::ControlArray<plat::rt::OptionButton> optMode;

  frmPolar();

  // 1 while "极坐标到平面坐标" is selected, else 0.
  int16_t Mode();

 protected:
  void Defaults() override;
  plat::rt::Variant OtherValue(size_t k) override;
  bool DisablesMainWindow() const override { return false; }

 private:
  void cmdReset_Click();
};
