#include "dialogs/effects/frmUSM.h"

#include "filters/neighbourhood/cDIBFilter_unsharp.h"
#include "image/cDIB.h"

using namespace plat::rt;

namespace {
const char* const kCaption = "AutoSize = True  BackStyle = 0  ";
const char* const kUnit = R"(AutoSize = True  BackStyle = 0  ForeColor = &H707070
                             Font = Font(Name = "Tahoma", Size = Currency(8.25), Charset = 0)  )";
}  // namespace

frmUSM::frmUSM() : ParamSliders("frmUSM") {
  const std::string caption(kCaption), unit(kUnit);
  Layout(px(370, 437),
         Join({
             FrameRows(370, "USM锐化", 87),
             {Row("lblAmount", lblAmount, px(8, 266), caption + R"(Caption = "数量")")},
             ParameterRow(0, 262, R"(Min = 1  Max = 500  Text = "50")", "Min = 1  Max = 500  Value = 50"),
             {Row("lblPercent", lblPercent, px(144, 266), unit + R"(Caption = "%")")},
             {Row("lblRadius", lblRadius, px(8, 316), caption + R"(Caption = "半径")")},
             ParameterRow(1, 312, R"(Min = 1  Max = 50  Text = "5")", "Min = 1  Max = 50  Value = 5"),
             {Row("lblPixel", lblPixel, px(144, 316), unit + R"(Caption = "像素")")},
             {Row("lblThreshold", lblThreshold, px(8, 366), caption + R"(Caption = "阈值")")},
             ParameterRow(2, 362, R"(Min = 0  Max = 255  Text = "10")", "Min = 0  Max = 255  Value = 10"),
             {Row("lblLevel", lblLevel, px(144, 366), unit + R"(Caption = "色阶")")},
         }));
}

void frmUSM::Defaults() {
  qmsStyle(0).Value(50);
  qmsStyle(1).Value(5);
  qmsStyle(2).Value(10);
}

// Radius, amount, threshold.
std::vector<Variant> frmUSM::PreviewValues() {
  return {qmsStyle(1).Value(), qmsStyle(0).Value(), qmsStyle(2).Value()};
}

void frmUSM::Apply(cDIB& image, cDIBFilter& engine) {
  FamilyOf<cDIBFilter_unsharp>(engine).UnsharpMask(image, qmsStyle(1).Value(), qmsStyle(0).Value(),
                                                   qmsStyle(2).Value());
}
