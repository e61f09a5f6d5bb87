/*
 * Builds the rock black-and-red dialog from the frame's rows for filter 123, three slider rows
 * with their name and unit labels, and two check boxes. The boxes reach the preview list through
 * OtherValue, and a click on either renders the preview again.
 */
#include "dialogs/effects/filter/frmRockBR.h"

#include <string>

#include "dialogs/effects/frame/FrameDesign.h"

using namespace plat::rt;

namespace {
const char* const kCheck = "BackColor = &HFCFCFC  ForeColor = &HF01010  Value = 1  ";
}  // namespace

// The check boxes are ticked at design; the defaults clear them.
frmRockBR::frmRockBR() : ParamSliders("frmRockBR") {
  const char* const name = framedesign::kBlueLabel;
  const std::string check(kCheck);
  Rows rows = Join({
      FrameRows(370, 123),
      SliderRows(0, 262, "lblAmount", lblAmount, "lblPercent", lblPercent, name),
      {Row("chkInvert", chkInvert, px(192, 266, 97, 12), check + R"(Caption = "反色")")},
      SliderRows(1, 312, "Label2", Label2, "Label1", Label1, name),
      SliderRows(2, 360, "Label5", Label5, "Label4", Label4, name),
      {Row("chkUSM", chkUSM, px(8, 408, 97, 12), check + R"(Caption = "USM锐化")")},
  });
  // Every slider of this dialog stands at x = 10 rather than the 8 that ParameterRow gives, so the
  // loop moves each qmsStyle row before Layout places them.
  for (Row& r : rows)
    if (r.name == "qmsStyle") r.place.x = 10;
  Layout(px(370, 462), rows);
  chkInvert.Events.Click = [this] { chk_Click(); };
  chkUSM.Events.Click = [this] { chk_Click(); };
}

void frmRockBR::Defaults() {
  // The frame's defaults set the three sliders to their operation's starts before the boxes are
  // cleared.
  ParamDialog::Defaults();
  chkUSM.Value(0);
  chkInvert.Value(0);
}

// USM and Invert, after the three sliders' values.
Variant frmRockBR::OtherValue(size_t k) { return (k == 3 ? chkUSM : chkInvert).Value() == 1; }

// While Loading, inside WriteDefaults, a click renders nothing; the caller previews once after all
// defaults are written.
void frmRockBR::chk_Click() {
  if (!Loading) Preview();
}
