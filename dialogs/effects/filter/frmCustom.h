// 自定: a 5 x 5 convolution kernel of whole weights (-999..999) with a scale
// (1..9999) and an offset (-9999..9999). Every change of a box renders the
// preview (filter 158) at once; OK runs 自定 inside the selection.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Controls/widgets/QMacSliderNormal.h"
#include "dialogs/effects/frame/ParamDialog.h"
#include "filters/neighbourhood/cDIBFilter_sharpen.h"

class frmCustom : public ParamSliders<QMacSliderNormal> {
 public:
  plat::rt::ControlArray<QMacTextBox> txtCustom;  // index = row x 5 + column, row 0 on top
  plat::rt::Label Label1, Label2;
  QMacTextBox txtScale, txtOffset;

  cDIBFilter_sharpen::Kernel5x5 CustomKernel{};

  frmCustom();

  std::vector<plat::rt::Variant> PreviewValues() override;
  // The kernel's 25 weights as the bytes the preview copies (50, little-endian).
  std::vector<uint8_t> KernelBytes() const;
  int16_t Scale();
  int32_t Offset();

  static const cDIBFilter_sharpen::Kernel5x5 kDefaultKernel;

 protected:
  void Defaults() override;
  void Apply(cDIB& image, cDIBFilter& engine) override;

 private:
  void txtCustom_Change(int16_t i);
  void Param_Change();
};
