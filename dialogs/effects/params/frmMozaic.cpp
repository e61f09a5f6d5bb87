#include "dialogs/effects/params/frmMozaic.h"

#include <algorithm>

#include "dialogs/effects/params/ParamLabels.h"
#include "platform/base/vbmath.h"

using namespace plat;
using namespace plat::rt;
namespace pl = paramlabels;

frmMozaic::frmMozaic() : ParamSliders("frmMozaic") {
  Layout(px(370, 437),
         Join({
             FrameRows(370, 91),
             SliderRows(0, 262, "lblAmount", lblAmount, "Label1", Label1),
             {Row("lblBest", lblBest, px(200, 266), pl::Unit("最佳:5～10"))},
             SliderRows(1, 312, "Label2", Label2, "lblPercent", lblPercent),
             {Row("Label4", Label4, px(200, 316), pl::Unit("最佳:0～2")),
              Row("Label5", Label5, px(8, 362), pl::Caption("马赛克效果")),
              Row("optMozaic", optMozaic, 0, px(8, 382, 84, 17), pl::Option("简单")),
              Row("optMozaic", optMozaic, 1, px(100, 382, 84, 17), pl::Option("普通", true)),
              Row("optMozaic", optMozaic, 2, px(192, 382, 84, 17), pl::Option("最佳"))},
         }));
  optMozaic.Events.Click = [this](int16_t i) { optMozaic_Click(i); };
  qmsStyle.Events.ValueChangeDone = [this](int16_t i) { CellSizeDone(i); };
}

int32_t frmMozaic::GapLimit(int32_t cell) { return std::max(CLng(cell / 4.0), 0); }

// The starts of cell and gap, then 普通: its click sets the method and
// previews, also when the option is selected already.
void frmMozaic::Defaults() {
  ParamDialog::Defaults();
  if (optMozaic(1).Value())
    optMozaic_Click(1);
  else
    optMozaic(1).Value(true);
}

Variant frmMozaic::OtherValue(size_t) { return MozaicMethod; }

void frmMozaic::optMozaic_Click(int16_t Index) {
  MozaicMethod = Index;
  Preview();
}

// A new cell size outside the defaults bounds the gap by a quarter of it;
// the gap slider clamps and previews through its own events.
void frmMozaic::CellSizeDone(int16_t i) {
  qmsStyle_ValueChangeDone(i);
  if (i != 0 || Loading) return;
  const int32_t limit = GapLimit(qmsStyle(0).Value());
  qmsStyle(1).Max(limit);
  txtStyle(1).Max(limit);
}
