// 视频: the video-screen look with one of four line patterns chosen by
// option buttons (on the screen 网格 0, 条形 1, 3×3 3, 圆点 2), a live
// preview (filter 119) and OK running Video. The main window stays enabled.
#pragma once

#include <cstdint>

#include "Controls/widgets/QMacSliderNormal.h"
#include "dialogs/effects/frame/ParamDialog.h"

class frmVideo : public ParamSliders<QMacSliderNormal> {
 public:
  plat::rt::ControlArray<plat::rt::OptionButton> optMode;

  frmVideo();

  // The pattern number: the index of the selected option.
  int16_t Pattern();

 protected:
  void Defaults() override;
  plat::rt::Variant OtherValue(size_t k) override;
  bool DisablesMainWindow() const override { return false; }

 private:
  void optMode_Click(int16_t i);
};
