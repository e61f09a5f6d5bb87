#include "dialogs/effects/filter/frmRockBR.h"

#include <string>

#include "dialogs/effects/frame/FrameDesign.h"
#include "filters/looks/cDIBFilter_grainlooks.h"
#include "image/cDIB.h"

using namespace plat::rt;

namespace {
const char* const kCheck = "BackColor = &HFCFCFC  ForeColor = &HF01010  Value = 1  ";
}  // namespace

// The check boxes are ticked at design; the defaults clear them.
frmRockBR::frmRockBR() : ParamSliders("frmRockBR") {
  const std::string caption(framedesign::kBlueLabel), unit(framedesign::kGreyUnit), check(kCheck);
  Rows rows = Join({
      FrameRows(370, "摇滚黑红效果", 123),
      {Row("lblAmount", lblAmount, px(8, 266), caption + R"(Caption = "亮度增量")")},
      ParameterRow(0, 262, R"(Min = -255  Max = 255  Text = "0")", "Min = -255  Max = 255  Value = 0"),
      {Row("lblPercent", lblPercent, px(144, 266), unit + R"(Caption = "%")"),
       Row("chkInvert", chkInvert, px(192, 266, 97, 12), check + R"(Caption = "反色")"),
       Row("Label2", Label2, px(8, 316), caption + R"(Caption = "色阶")")},
      ParameterRow(1, 312, R"(Min = 1  Max = 255  Text = "4")", "Min = 1  Max = 255  Value = 4"),
      {Row("Label1", Label1, px(144, 316), unit + R"(Caption = "像素")"),
       Row("Label5", Label5, px(8, 364), caption + R"(Caption = "斑点")")},
      ParameterRow(2, 360, R"(Min = 0  Max = 255  Text = "20")", "Min = 0  Max = 255  Value = 20"),
      {Row("Label4", Label4, px(144, 364), unit + R"(Caption = "色阶")"),
       Row("chkUSM", chkUSM, px(8, 408, 97, 12), check + R"(Caption = "USM锐化")")},
  });
  for (Row& r : rows)
    if (r.name == "qmsStyle") r.place.x = 10;
  Layout(px(370, 462), rows);
  chkInvert.Events.Click = [this] { chk_Click(); };
  chkUSM.Events.Click = [this] { chk_Click(); };
}

void frmRockBR::Defaults() {
  qmsStyle(0).Value(0);
  qmsStyle(1).Value(4);
  qmsStyle(2).Value(20);
  chkUSM.Value(0);
  chkInvert.Value(0);
}

// MinusR, SplitRGB, pPoint, USM, Invert.
std::vector<Variant> frmRockBR::PreviewValues() {
  return {qmsStyle(0).Value(), qmsStyle(1).Value(), qmsStyle(2).Value(), chkUSM.Value() == 1, chkInvert.Value() == 1};
}

void frmRockBR::chk_Click() {
  if (!Loading) Preview();
}

void frmRockBR::Apply(cDIB& image, cDIBFilter& engine) {
  FamilyOf<cDIBFilter_grainlooks>(engine).摇滚黑红效果(
      image, static_cast<int16_t>(qmsStyle(0).Value()), static_cast<uint8_t>(qmsStyle(1).Value()),
      static_cast<int16_t>(qmsStyle(2).Value()), chkUSM.Value() == 1, chkInvert.Value() == 1);
}
