#include "dialogs/adjust/frmContrast.h"

#include "dialogs/effects/frame/FrameDesign.h"
#include "filters/colour/cDIBFilter_brightness.h"
#include "image/cDIB.h"

using namespace plat::rt;

frmContrast::frmContrast() : ParamSliders("frmContrast") {
  const char* text = R"(Min = -100  Max = 100  Text = "0")";
  const char* slider = "Range = 100  Value = 0";
  Layout(px(370, 387),
         Join({
             FrameRows(370, "亮度对比度", 12),
             {Row("lblAmount", lblAmount, px(8, 266), std::string(framedesign::kBlueLabel) + R"(Caption = "亮度")")},
             ParameterRow(0, 262, text, slider),
             {Row("lblPercent", lblPercent, px(144, 266), std::string(framedesign::kGreyUnit) + R"(Caption = "%")")},
             {Row("Label2", Label2, px(8, 316), std::string(framedesign::kBlueLabel) + R"(Caption = "对比度")")},
             ParameterRow(1, 312, text, slider),
             {Row("Label1", Label1, px(144, 316), std::string(framedesign::kGreyUnit) + R"(Caption = "像素")")},
         }));
}

void frmContrast::Defaults() {
  qmsStyle(0).Value(0);
  qmsStyle(1).Value(0);
}

// Brightness as a whole number, contrast as the factor 1 + value / 100.
std::vector<Variant> frmContrast::PreviewValues() {
  return {qmsStyle(0).Value(), 1 + qmsStyle(1).Value() / 100.0};
}

void frmContrast::Apply(cDIB& image, cDIBFilter& engine) {
  const float b = static_cast<float>(qmsStyle(0).Value());
  const float c = static_cast<float>(1 + qmsStyle(1).Value() / 100.0);
  FamilyOf<cDIBFilter_brightness>(engine).亮度_对比度(image, b, b, b, c, c, c);
}
