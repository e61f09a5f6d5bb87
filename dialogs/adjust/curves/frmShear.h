// 切变: the shear dialog. Each row of the image area moves sideways by the
// shear curve's distance from the centre column; the vacated part wraps
// round (折回) or repeats the edge pixel (重复边缘像素). Preview 107 with a
// copy of the offsets, debounced by a 200 ms timer; OK runs the preview's
// member, 切变, with the offsets fetched last.
#pragma once

#include <cstdint>
#include <vector>

#include "dialogs/adjust/curves/qShearPanel.h"
#include "dialogs/effects/frame/ParamDialog.h"
#include "platform/runtime/builtin.h"

class frmShear : public ParamSliders<QMacSliderNormal> {
 public:
  qShearPanel qShearPanel1;
  plat::rt::ControlArray<plat::rt::OptionButton> optMode;
  plat::rt::Label Label1;

  frmShear();

  std::vector<plat::rt::Variant> PreviewValues() override;

  // The offsets fetched last and their generation (each fetch a new one).
  const std::vector<int32_t>& Offsets() const { return offsets_; }
  uint64_t Generation() const { return generation_; }
  // The generation whose preview is pending: -1 none, 0 before the first change.
  int64_t Pending() const { return pending_; }
  uint8_t FillMode() const;

 protected:
  void Defaults() override {}

 private:
  void Fetch();
  void SetDIBFinish();
  void PolyChange();
  void PolyChangeDone();
  void tmrFilter_Tick();
  void optMode_Click(int16_t Index);
  void Reset();

  std::vector<int32_t> offsets_;
  uint64_t generation_ = 0;
  int64_t pending_ = 0;
};
