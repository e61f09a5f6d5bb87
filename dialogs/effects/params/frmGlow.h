// The diffuse glow dialog: glow amount, increment, clearing amount and
// brightness (the values of 扩散亮光's row, preview filter 108) with a live
// preview; the glow colour is the main window's background colour, read
// once when the preview gets the image. OK runs 扩散亮光 with the four
// values and that colour.
#pragma once

#include <cstdint>

#include "Controls/widgets/QMacSliderNormal.h"
#include "dialogs/effects/frame/ParamDialog.h"

class ColorPad;

class frmGlow : public ParamSliders<QMacSliderNormal> {
 public:
  plat::rt::Label lblAmount, lblPercent, Label2, Label1, Label5, Label4, Label6, Label7;
  uint32_t GlowColor = 0;  // 0x00BBGGRR
  // The background colour pad the opener hands over (the main window's
  // second colour pad); GlowColor keeps its value without one.
  ColorPad* BackgroundPad = nullptr;

  frmGlow();

 protected:
  void ReadInputs() override;
  plat::rt::Variant OtherValue(size_t k) override;
};
