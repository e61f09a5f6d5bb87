#include "dialogs/adjust/frmGamma.h"

#include "dialogs/effects/frame/FrameDesign.h"
#include "filters/colour/cDIBFilter_histogram.h"
#include "image/cDIB.h"

using namespace plat::rt;

frmGamma::frmGamma() : ParamSliders("frmGamma") {
  const std::string label(framedesign::kLabel);
  Layout(px(370, 437),
         Join({
             FrameRows(370, "Gamma", 26),
             {Row("lblColor", lblColor, 0, px(8, 266), label + R"(Caption = "红色通道"  ForeColor = &H0000FF)")},
             ParameterRow(0, 262, R"(Min = 50  Max = 255  Text = "90")", "Min = 50  Max = 255  Value = 90"),
             {Row("lblPercent", lblPercent, 0, px(144, 266), framedesign::kPercentUnit)},
             {Row("lblColor", lblColor, 1, px(8, 316), label + R"(Caption = "绿色通道"  ForeColor = &H00A000)")},
             ParameterRow(1, 312, R"(Min = 50  Max = 255  Text = "110")", "Min = 50  Max = 255  Value = 110"),
             {Row("lblPercent", lblPercent, 1, px(144, 316), framedesign::kPercentUnit)},
             {Row("lblColor", lblColor, 2, px(8, 366), label + R"(Caption = "蓝色通道"  ForeColor = &HFF0000)")},
             ParameterRow(2, 362, R"(Min = 50  Max = 255  Text = "120")", "Min = 50  Max = 255  Value = 120"),
             {Row("lblPercent", lblPercent, 2, px(144, 366), framedesign::kPercentUnit)},
         }));
}

void frmGamma::Defaults() {
  qmsStyle(0).Value(90);
  qmsStyle(1).Value(110);
  qmsStyle(2).Value(120);
}

// Red, green and blue gammas: the rows in caption order, value / 100.
std::vector<Variant> frmGamma::PreviewValues() {
  return {qmsStyle(0).Value() / 100.0, qmsStyle(1).Value() / 100.0, qmsStyle(2).Value() / 100.0};
}

void frmGamma::Apply(cDIB& image, cDIBFilter& engine) {
  FamilyOf<cDIBFilter_histogram>(engine).GammaRGB(image, static_cast<float>(qmsStyle(0).Value() / 100.0),
                                                  static_cast<float>(qmsStyle(1).Value() / 100.0),
                                                  static_cast<float>(qmsStyle(2).Value() / 100.0));
}
