// The offset dialog: the picture inside the selection shifted right and down
// by the two sliders' pixels; the uncovered strip filled with the background
// colour (transparent on 32-bit images), the repeated edge pixels, or the
// pixels that left on the other side. The opener sets the ranges to the
// image's size and the first option's caption.
#pragma once

#include "dialogs/effects/frame/ParamDialog.h"

class frmOffset : public ParamSliders<QMacSliderNormal> {
 public:
  plat::rt::Label lblAmount, Label4, Label2, Label1, Label5;
  plat::rt::ControlArray<plat::rt::OptionButton> optOffset;

  // The chosen option: 0 colour, 1 edge pixels, 2 wrap around.
  int32_t OffsetMode = 2;
  // The fill colour of option 0 (the background colour pad).
  uint32_t FillColor = 0xFFFFFF;

  frmOffset();

  // The opener's settings: the first option's caption for the image's depth
  // and the shift ranges -width..width and -height..height, both at 0.
  void SetImageSize(int32_t width, int32_t height, bool alpha);

 protected:
  void ReadInputs() override;
  void Defaults() override;
  plat::rt::Variant OtherValue(size_t k) override;
  void Apply(cDIB& image, cDIBFilter& engine) override;

 private:
  void optOffset_Click(int16_t i);
};
