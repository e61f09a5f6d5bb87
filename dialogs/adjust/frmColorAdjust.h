// The colour adjust dialog: three bipolar sliders add signed offsets (the
// values of 调整颜色's row, preview filter 11) to the red, green and blue
// channels inside the selection, with a live preview; OK runs 调整颜色 in its
// adding mode. Each row acts on the channel its caption names.
#pragma once

#include "dialogs/adjust/QMacSlider.h"
#include "dialogs/effects/frame/ParamDialog.h"

class frmColorAdjust : public ParamSliders<QMacSlider> {
 public:
  plat::rt::ControlArray<plat::rt::Label> lblColor;  // "红色", "绿色", "蓝色"

  frmColorAdjust();
};
