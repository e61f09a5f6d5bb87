#include "dialogs/effects/params/frmFragment.h"

#include "dialogs/effects/params/ParamLabels.h"
#include "filters/neighbourhood/cDIBFilter_fragment.h"
#include "image/cDIB.h"

using namespace plat;
using namespace plat::rt;
namespace pl = paramlabels;

frmFragment::frmFragment() : ParamSliders("frmFragment") {
  Layout(px(370, 437),
         Join({
             FrameRows(370, "碎片", 111),
             {Row("lblAmount", lblAmount, px(8, 266), pl::Caption("碎片数"))},
             ParameterRow(0, 262, R"(Min = 2  Max = 50  Text = "4")", "Min = 2  Max = 50  Value = 4"),
             {Row("lblPercent", lblPercent, px(144, 266), pl::Unit("个")),
              Row("Label2", Label2, px(8, 316), pl::Caption("距离"))},
             ParameterRow(1, 312, R"(Min = 0  Max = 100  Text = "8")", "Min = 0  Max = 100  Value = 8"),
             {Row("Label1", Label1, px(144, 316), pl::Unit("像素")),
              Row("Label5", Label5, px(8, 366), pl::Caption("旋转"))},
             ParameterRow(2, 362, R"(Min = 0  Max = 360  Text = "0")", "Min = 0  Max = 360  Value = 0"),
             {Row("Label4", Label4, px(144, 366), pl::Unit("度"))},
         }));
}

void frmFragment::Defaults() {
  qmsStyle(0).Value(4);
  qmsStyle(1).Value(8);
  qmsStyle(2).Value(0);
}

std::vector<Variant> frmFragment::PreviewValues() {
  return {qmsStyle(0).Value(), qmsStyle(1).Value(), qmsStyle(2).Value()};
}

void frmFragment::Apply(cDIB& image, cDIBFilter& engine) {
  FamilyOf<cDIBFilter_fragment>(engine).Fragment(image, qmsStyle(0).Value(), qmsStyle(1).Value(), qmsStyle(2).Value());
}
