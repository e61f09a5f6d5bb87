// The gradient map dialog: every pixel takes the colour of its luminance in a
// 256-entry table made from a gradient edited in qGradientPanel1. Each edit
// the editor reports rebuilds the table and previews (filter 17, an owned
// copy of the table); OK runs 渐变映射 with the table last built. The
// gradient starts (and resets) from the main window's two colour pads.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "dialogs/adjust/colourmaps/qGradientPanel.h"
#include "dialogs/effects/frame/ParamDialog.h"

class frmGradientMapping : public ParamSliders<QMacSliderNormal> {
 public:
  qGradientPanel qGradientPanel1;
  plat::rt::Label lblAmount;

  // The colour of the main window's pad 0 (foreground) or 1 (background),
  // read at initialisation and Reset; unset: black and white.
  std::function<uint32_t(int16_t index)> PadColor;

  // The table of the last preview, 0x00BBGGRR by luminance.
  std::vector<uint32_t> GradientTable;

  frmGradientMapping();

  std::vector<plat::rt::Variant> PreviewValues() override;

 protected:
  void Defaults() override;
  void Apply(cDIB& image, cDIBFilter& engine) override;

 private:
  void GradientEdited();
  std::vector<plat::rt::Variant> TableList() const;
  uint32_t Pad(int16_t i) const;
};
