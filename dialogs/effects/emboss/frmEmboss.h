// The emboss dialog: the direction on the angle dial QMacRadius1 (with its
// box txtStyle(0), steps btnNumber(0) / (1) and debounce tmrFilter(0): it
// stands for slider 0) and the amount on qmsStyle(1) (the values of
// 浮雕_角度's row); preview filter 116, OK runs 浮雕_角度 with 30, the whole
// angle and the amount.
#pragma once

#include <cstdint>

#include "Controls/widgets/QMacSliderNormal.h"
#include "dialogs/effects/frame/ParamDialog.h"
#include "dialogs/effects/radius/QMacRadius.h"

class frmEmboss : public ParamSliders<QMacSliderNormal> {
 public:
  plat::rt::Label lblAmount, lblPercent, Label2, Label1;
  QMacRadius QMacRadius1;

  frmEmboss();

  // The angle every use takes: the dial's Angle cut toward zero.
  int32_t WholeAngle() const;

  // Parameter 0 is the dial.
  int32_t SliderValue(int16_t i) override;
  void SliderValue(int16_t i, int32_t v) override;
  int32_t SliderMin(int16_t i) override;
  int32_t SliderMax(int16_t i) override;
  int32_t SliderOutside(int16_t i) override;

 protected:
  void Defaults() override;

 private:
  void QMacRadius1_RadiusChange();
  void QMacRadius1_RadiusChangeDone();
  void AngleStep(int16_t j);
  bool stepping_ = false;  // the box shows a stepped angle: not typed
};
