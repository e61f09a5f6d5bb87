// The mosaic dialog: cell size and gap (the values of the mosaic's row; the
// gap up to a quarter of the cell, its row's limit until the cell size
// first changes) with three drawing methods of rising quality; preview
// filter 91 (method, cell, gap); OK runs Mozaic, MozaicDIB or MozaicDIBAdv
// by the method, as the preview does.
#pragma once

#include <cstdint>

#include "Controls/widgets/QMacSliderNormal.h"
#include "dialogs/effects/frame/ParamDialog.h"
#include "platform/runtime/builtin.h"

class frmMozaic : public ParamSliders<QMacSliderNormal> {
 public:
  plat::rt::Label lblAmount, Label1, lblBest, Label2, lblPercent, Label4, Label5;
  plat::rt::ControlArray<plat::rt::OptionButton> optMozaic;
  int32_t MozaicMethod = 0;  // 0 简单, 1 普通, 2 最佳

  frmMozaic();

  // The gap limit for a cell size: a quarter, halves to even, at least 0.
  static int32_t GapLimit(int32_t cell);

 protected:
  void Defaults() override;
  plat::rt::Variant OtherValue(size_t k) override;

 private:
  void optMozaic_Click(int16_t Index);
  void CellSizeDone(int16_t i);
};
