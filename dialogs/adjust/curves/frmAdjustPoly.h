// 调整曲线: the curves dialog. Four tone curves (composite, red, green,
// blue) on the curves editor, a channel list, the selected point's levels in
// two boxes, point and freehand mode; live preview (filter 9) debounced by
// one 200 ms timer; OK runs the preview's member, 曲线_多通道, with copies of
// the four tables.
#pragma once

#include <vector>

#include "Controls/shared/clsOwnerDrawCombo.h"
#include "dialogs/adjust/curves/qPolyPanel.h"
#include "dialogs/effects/frame/ParamDialog.h"
#include "platform/runtime/builtin.h"

class cDibSectionHistgram;

class frmAdjustPoly : public ParamSliders<QMacSliderNormal> {
 public:
  qPolyPanel qPolyPanel1;
  plat::rt::ComboBox cmbChanel;
  plat::rt::ControlArray<QMacTextBox> txtOutput;
  plat::rt::ControlArray<QButtonXP> btnMode;
  plat::rt::PictureBox picH, picV, picChange;
  plat::rt::Label Label10, Label2, Label1;

  frmAdjustPoly();

  std::vector<plat::rt::Variant> PreviewValues() override;
  // Draws the channel list through the dialog's owner-drawn combo painter
  // (once the dialog is up; its activation does it).
  void HookChannelList();

 protected:
  void Defaults() override;
  void DialogLoad() override;

 private:
  void Reset();
  void DrawScaleBars();
  void ShowLevels(int32_t in, int32_t out);
  void txtOutput_Change(int16_t Index);
  void btnMode_Click(int16_t Index);
  void tmrFilter_Tick();

  clsOwnerDrawCombo m_OwnerDrawCombo;
  bool comboHooked_ = false;
};
