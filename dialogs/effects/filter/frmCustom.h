// 自定: a 5 x 5 convolution kernel of whole weights (-999..999) with a scale
// (1..9999) and an offset (-9999..9999). Every change of a box renders the
// preview (filter 158) at once; OK runs 自定 inside the selection.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Controls/widgets/QMacSliderNormal.h"
#include "dialogs/effects/frame/ParamDialog.h"

class frmCustom : public ParamSliders<QMacSliderNormal> {
 public:
  using Kernel = std::array<int16_t, 25>;  // 自定's weights, row by row

  plat::rt::ControlArray<QMacTextBox> txtCustom;  // index = row x 5 + column, row 0 on top
  plat::rt::Label Label1, Label2;
  QMacTextBox txtScale, txtOffset;

  Kernel CustomKernel{};

  frmCustom();

  std::vector<plat::rt::Variant> PreviewValues() override;
  // The kernel's 25 weights as the bytes the preview copies (50, little-endian).
  std::vector<uint8_t> KernelBytes() const;

  static const Kernel kDefaultKernel;

 protected:
  void Defaults() override;

 private:
  void txtCustom_Change(int16_t i);
  void Param_Change();
};
