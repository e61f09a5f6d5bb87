#include "dialogs/effects/params/frmGlow.h"

#include <string>

#include "Controls/widgets/ColorPad.h"
#include "dialogs/effects/params/ParamLabels.h"
#include "filters/neighbourhood/cDIBFilter_glow.h"
#include "image/cDIB.h"

using namespace plat;
using namespace plat::rt;
namespace pl = paramlabels;

namespace {

// The frame's controls of a wide dialog: the preview at the right with the
// zoom row under it, Reset, OK and Cancel side by side at the bottom right.
ParamDialog::Rows WideFrame(ParamDialog::Rows rows) {
  for (Row& r : rows) {
    const std::string& n = r.name;
    if (n == "Label3") r.place = px(300, 8);
    else if (n == "qCanvasSimple1") r.place = px(300, 24, 280, 210);
    else if (n == "shpStyle") r.place = px(299, 23, 282, 212);
    else if (n == "cmdZoomOut") r.place = px(372, 240, 16, 16);
    else if (n == "lblZoom") r.place = px(388, 242, 104, 12);
    else if (n == "cmdZoomIn") r.place = px(492, 240, 16, 16);
    else if (n == "cmdReset") r.place = px(400, 270, 56, 24);
    else if (n == "cmdOK") r.place = px(462, 270, 56, 24);
    else if (n == "cmdCancel") r.place = px(524, 270, 56, 24);
  }
  return rows;
}

}  // namespace

frmGlow::frmGlow() : ParamSliders("frmGlow") {
  Layout(px(588, 332),
         Join({
             WideFrame(FrameRows(588, "扩散高光", 108)),
             {Row("lblAmount", lblAmount, px(8, 32), pl::Caption("发光量"))},
             ParameterRow(0, 28, R"(Min = 0  Max = 50  Text = "5")", "Min = 0  Max = 50  Value = 5"),
             {Row("lblPercent", lblPercent, px(144, 32), pl::Unit("%")),
              Row("Label2", Label2, px(8, 92), pl::Caption("发光增量"))},
             ParameterRow(1, 88, R"(Min = 25  Max = 200  Text = "100")", "Min = 25  Max = 200  Value = 100"),
             {Row("Label1", Label1, px(144, 92), pl::Unit("像素")),
              Row("Label5", Label5, px(8, 152), pl::Caption("清除数量"))},
             ParameterRow(2, 148, R"(Min = -255  Max = 255  Text = "-128")", "Min = -255  Max = 255  Value = -128"),
             {Row("Label4", Label4, px(144, 152), pl::Unit("色阶")),
              Row("Label6", Label6, px(8, 212), pl::Caption("光亮程度"))},
             ParameterRow(3, 208, R"(Min = 1  Max = 10  Text = "3")", "Min = 1  Max = 10  Value = 3"),
             {Row("Label7", Label7, px(144, 212), pl::Unit("色阶"))},
         }));
}

void frmGlow::ReadInputs() {
  if (BackgroundPad) GlowColor = BackgroundPad->Color();
}

void frmGlow::Defaults() {
  qmsStyle(0).Value(5);
  qmsStyle(1).Value(100);
  qmsStyle(2).Value(-128);
  qmsStyle(3).Value(3);
}

std::vector<Variant> frmGlow::PreviewValues() {
  return {qmsStyle(0).Value(), qmsStyle(1).Value(), qmsStyle(2).Value(), qmsStyle(3).Value(),
          static_cast<int32_t>(GlowColor)};
}

void frmGlow::Apply(cDIB& image, cDIBFilter& engine) {
  FamilyOf<cDIBFilter_glow>(engine).扩散亮光(image, qmsStyle(0).Value(), qmsStyle(1).Value(), qmsStyle(2).Value(),
                                             qmsStyle(3).Value(), static_cast<int32_t>(GlowColor));
}
