// The hue and saturation dialog: hue (-180..180 degrees), saturation and
// lightness (-100..100 percent) for the whole image and for six colour
// ranges, chosen in a list; the hue circle before and after the adjustment
// in two strips; a live preview (filter 13) with three values, or twenty-one
// once a range carries one. OK runs the preview's member (调整色相 or
// 调整色相_多通道) with the same values.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "dialogs/adjust/QMacSlider.h"
#include "dialogs/effects/frame/ParamDialog.h"
#include "dialogs/adjust/tonal/ListHook.h"
#include "filters/frame/cDIBFilterBase.h"
#include "platform/runtime/builtin.h"

class frmAdjustHSL : public ParamSliders<QMacSlider> {
 public:
  plat::rt::Label lblEdit, lblHue, lblSaturation, lblLightness;
  plat::rt::ComboBox cmbChanel;
  plat::rt::PictureBox picHSL, picMyHSL;

  // Slider i of row r at r + 7 x i.
  std::array<int32_t, 21> HSLValues{};
  bool Active = false;

  static constexpr int32_t kStripWidth = 252, kStripHeight = 13;

  frmAdjustHSL();

  std::vector<plat::rt::Variant> PreviewValues() override;
  // Whether any of the six ranges carries a value.
  bool RangesCarryValues() const;
  // Draws the reference circle of hues into a device context.
  void DrawReferenceStrip();
  // The adjusted strip: the reference strip's top row through the member.
  void RedrawAdjustedStrip();

 protected:
  void Defaults() override;
  void DialogLoad() override;

 private:
  // The preview list of the current values.
  std::vector<plat::rt::Variant> Values() const;
  void cmbChanel_Click();
  void Slider_ValueChange(int16_t i);
  int32_t SelectedRow() const;

  cDIBFilterBase colour_;  // the reference strip's colour conversion
  ListHook lists_;
};
