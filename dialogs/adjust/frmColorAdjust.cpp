#include "dialogs/adjust/frmColorAdjust.h"

#include "filters/colour/cDIBFilter_mixer.h"
#include "image/cDIB.h"

using namespace plat::rt;

frmColorAdjust::frmColorAdjust() : ParamSliders("frmColorAdjust") {
  const char* text = R"(Min = -255  Max = 255  Text = "0")";
  const char* slider = "Range = 255  Value = 0";
  const char* label = "AutoSize = True  BackStyle = 0  ";
  Layout(px(370, 437),
         Join({
             FrameRows(370, "调整颜色", 11),
             {Row("lblColor", lblColor, 0, px(8, 266), std::string(label) + R"(Caption = "红色"  ForeColor = &H0000FF)")},
             ParameterRow(0, 262, text, slider),
             {Row("lblColor", lblColor, 1, px(8, 316), std::string(label) + R"(Caption = "绿色"  ForeColor = &H00A000)")},
             ParameterRow(1, 312, text, slider),
             {Row("lblColor", lblColor, 2, px(8, 366), std::string(label) + R"(Caption = "蓝色"  ForeColor = &HFF0000)")},
             ParameterRow(2, 362, text, slider),
         }));
}

void frmColorAdjust::Defaults() {
  for (int16_t i = 0; i < 3; ++i) qmsStyle(i).Value(0);
}

// Red, green and blue offsets: the rows in caption order.
std::vector<Variant> frmColorAdjust::PreviewValues() {
  return {qmsStyle(0).Value(), qmsStyle(1).Value(), qmsStyle(2).Value()};
}

void frmColorAdjust::Apply(cDIB& image, cDIBFilter& engine) {
  FamilyOf<cDIBFilter_mixer>(engine).调整颜色(image, qmsStyle(0).Value(), qmsStyle(1).Value(), qmsStyle(2).Value(), 0);
}
