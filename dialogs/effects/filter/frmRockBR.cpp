#include "dialogs/effects/filter/frmRockBR.h"

#include <string>

#include "dialogs/effects/frame/FrameDesign.h"

using namespace plat::rt;

namespace {
const char* const kCheck = "BackColor = &HFCFCFC  ForeColor = &HF01010  Value = 1  ";
}  // namespace

// The check boxes are ticked at design; the defaults clear them.
frmRockBR::frmRockBR() : ParamSliders("frmRockBR") {
  const char* caption = framedesign::kBlueLabel;
  const char* unit = framedesign::kGreyUnit;
  const std::string check(kCheck);
  Rows rows = Join({
      FrameRows(370, 123),
      {Row("lblAmount", lblAmount, px(8, 266), NameCaption(0, caption))},
      ParameterRow(0, 262),
      {Row("lblPercent", lblPercent, px(144, 266), UnitCaption(0, unit)),
       Row("chkInvert", chkInvert, px(192, 266, 97, 12), check + R"(Caption = "反色")"),
       Row("Label2", Label2, px(8, 316), NameCaption(1, caption))},
      ParameterRow(1, 312),
      {Row("Label1", Label1, px(144, 316), UnitCaption(1, unit)),
       Row("Label5", Label5, px(8, 364), NameCaption(2, caption))},
      ParameterRow(2, 360),
      {Row("Label4", Label4, px(144, 364), UnitCaption(2, unit)),
       Row("chkUSM", chkUSM, px(8, 408, 97, 12), check + R"(Caption = "USM锐化")")},
  });
  for (Row& r : rows)
    if (r.name == "qmsStyle") r.place.x = 10;
  Layout(px(370, 462), rows);
  chkInvert.Events.Click = [this] { chk_Click(); };
  chkUSM.Events.Click = [this] { chk_Click(); };
}

void frmRockBR::Defaults() {
  ParamDialog::Defaults();
  chkUSM.Value(0);
  chkInvert.Value(0);
}

// USM and Invert, after the three sliders' values.
Variant frmRockBR::OtherValue(size_t k) { return (k == 3 ? chkUSM : chkInvert).Value() == 1; }

void frmRockBR::chk_Click() {
  if (!Loading) Preview();
}
