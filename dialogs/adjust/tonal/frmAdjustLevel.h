// The levels dialog: input black, middle and white points and output black
// and white points for the composite and for red, green and blue, edited for
// the channel chosen in a list with two three-thumb sliders and five number
// boxes; a histogram of the image that follows the red, green and blue
// settings; a live preview (filter 5) at every slider change, no debounce.
// OK runs the preview's member, 调整色阶_多通道, with the twenty values.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "Controls/widgets/QMacSliderNormal3.h"
#include "dialogs/adjust/cDibSectionHistgram.h"
#include "dialogs/adjust/tonal/ListHook.h"
#include "dialogs/effects/frame/ParamDialog.h"
#include "platform/runtime/builtin.h"

class frmAdjustLevel : public ParamDialog {
 public:
  plat::rt::Label lblChanel, lblInput, lblOutput;
  plat::rt::ComboBox cmbChanel;
  plat::rt::ControlArray<QMacTextBox> txtInput, txtOutput;
  plat::rt::PictureBox picMap, picGra;
  plat::rt::Shape shpMap;
  QMacSliderNormal3 qmsInput, qmsOutput;

  // Per channel (0 composite, 1 red, 2 green, 3 blue).
  std::array<uint8_t, 4> InBlack{}, InMid{}, InWhite{}, OutBlack{}, OutWhite{};
  std::array<float, 4> MidPercent{};
  bool Switching = false;
  bool SliderWriting = false;
  std::unique_ptr<cDibSectionHistgram> LevelHist;

  frmAdjustLevel();
  ~frmAdjustLevel() override;

  // The twenty values: for the composite, red, green and blue in turn the
  // input black, middle and white and the output black and white.
  std::vector<plat::rt::Variant> PreviewValues() override;
  std::array<int32_t, 20> Values() const;

 protected:
  void DialogLoad() override;

 private:
  void LoadValues();
  void cmbChanel_Click();
  void qmsInput_ValueChange(int16_t Index);
  void qmsOutput_ValueChange(int16_t Index);
  void txtInput_Change(int16_t Index);
  void txtOutput_Change(int16_t Index);
  void SetDIBFinish();
  void Reset();
  void RefreshLevels();
  int32_t Channel() const;

  ListHook lists_;
};
