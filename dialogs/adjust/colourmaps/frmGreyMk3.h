// The black-and-white dialog: grey from six hue weights (percent), with a
// list of twelve presets and "自定义" (the list jumps there once the user
// changes a value), an optional tint whose hue and saturation start from the
// main window's foreground colour, and the hue and saturation strips of the
// tint; the values of 黑白Mk3's row, preview filter 4. OK runs 黑白Mk3 with
// the same values. The eight debounce timers are stopped until a change
// starts them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "Controls/shared/clsOwnerDrawCombo.h"
#include "Controls/widgets/QTabSimple.h"
#include "dialogs/effects/frame/ParamDialog.h"
#include "filters/frame/cDIBFilterBase.h"
#include "platform/runtime/builtin.h"

class frmGreyMk3 : public ParamSliders<QMacSliderNormal> {
 public:
  plat::rt::ControlArray<plat::rt::Label> lblColor, lblPercent;
  plat::rt::ControlArray<plat::rt::Shape> shpColor;
  plat::rt::Label lblPreset;
  plat::rt::ComboBox cmbChanel;
  QTabSimple tabTint;
  plat::rt::CheckBox chkHSL;
  plat::rt::Label lblH, lblS;
  plat::rt::PictureBox picH, picS;
  plat::rt::Shape shpH, shpS;
  QMacSliderNormal1 qmsH, qmsS;
  plat::rt::ControlArray<QButtonXP> btnNumberH, btnNumberS;

  // The main window's foreground colour (pad 0), read at initialisation;
  // unset: black.
  std::function<uint32_t()> ForeColor;

  // The fourteen rows of the preset list and the weights of each (red,
  // yellow, green, cyan, blue, magenta); separators and "自定义" have none.
  struct Preset {
    const char* text;
    bool hasWeights;
    std::array<int32_t, 6> weights;
  };
  static const std::array<Preset, 14> kPresets;

  bool CustomArmed = false;
  int32_t LastPresetRow = -1;
  float OpeningHue = 0, OpeningSaturation = 0;

  frmGreyMk3();
  ~frmGreyMk3() override;

  // Index 6 is the hue slider, 7 the saturation slider.
  int32_t SliderValue(int16_t i) override;
  void SliderValue(int16_t i, int32_t v) override;
  int32_t SliderMin(int16_t i) override;
  int32_t SliderMax(int16_t i) override;
  int32_t SliderOutside(int16_t i) override;

  // The colour of hue h (sextants) and saturation s at lightness 0.5, 0x00BBGGRR.
  uint32_t StripColour(float h, float s);

 protected:
  void ReadInputs() override;
  void Defaults() override;
  void DialogLoad() override;
  plat::rt::Variant OtherValue(size_t k) override;

 private:
  QMacSliderNormal1& Tint(int16_t i) { return i == 6 ? qmsH : qmsS; }
  void cmbChanel_Click();
  void chkHSL_Click();
  void MarkCustom();
  void qmsH_ValueChange();
  void qmsS_ValueChange();
  void Weight_ValueChange(int16_t i);
  void Weight_ValueChangeDone(int16_t i);
  void Timer_Tick(int16_t i);
  void Reset_Click();
  void TintSliders();
  void DrawHueStrip();
  void DrawSaturationStrip();
  void FillBand(plat::rt::PictureBox& pic, double x1, double x2, uint32_t colour);

  cDIBFilterBase colour_;  // the strips' and the tint's colour conversions
  clsOwnerDrawCombo combo_;
  bool comboHooked_ = false;
};
