// The four distortion dialogs of the "扭曲" menu, one table-driven dialog:
// 水波 (Wave), 波浪 (Ripple, with "平滑" for the sine profile), 旋转扭曲
// (WhirlPinch) and 瓦片偏转 (TileReflection). Each opening starts from the
// defaults; the main window stays enabled (the modal show keeps it from
// input).
#pragma once

#include <cstdint>

#include "Controls/widgets/QMacSliderNormal.h"
#include "dialogs/effects/frame/ParamDialog.h"

class frmDistort : public ParamSliders<QMacSliderNormal> {
 public:
  enum class Kind { Wave, Ripple, WhirlPinch, TileReflection };

  // The layout of each: form name, client height, preview filter (whose
  // row gives the title and the values).
  struct Spec {
    const char* form;
    int32_t height, filter;
  };
  static const Spec& SpecOf(Kind k);

  plat::rt::ControlArray<plat::rt::Label> lblName, lblUnit;
  plat::rt::CheckBox chkSmooth;  // frmRipple only

  const Kind kind;

 protected:
  explicit frmDistort(Kind k);
  void Defaults() override;
  plat::rt::Variant OtherValue(size_t k) override;
  bool DisablesMainWindow() const override { return false; }

 private:
  void chkSmooth_Click();
};

class frmWave : public frmDistort {
 public:
  frmWave() : frmDistort(Kind::Wave) {}
};
class frmRipple : public frmDistort {
 public:
  frmRipple() : frmDistort(Kind::Ripple) {}
};
class frmWhirlPinch : public frmDistort {
 public:
  frmWhirlPinch() : frmDistort(Kind::WhirlPinch) {}
};
class frmTileReflection : public frmDistort {
 public:
  frmTileReflection() : frmDistort(Kind::TileReflection) {}
};
