#include "dialogs/effects/params/frmFragment.h"

#include "dialogs/effects/params/ParamLabels.h"

using namespace plat;
using namespace plat::rt;
namespace pl = paramlabels;

frmFragment::frmFragment() : ParamSliders("frmFragment") {
  Layout(px(370, 437),
         Join({
             FrameRows(370, 111),
             {Row("lblAmount", lblAmount, px(8, 266), pl::Caption(Shown(0).name))},
             ParameterRow(0, 262),
             {Row("lblPercent", lblPercent, px(144, 266), pl::Unit(Shown(0).unit)),
              Row("Label2", Label2, px(8, 316), pl::Caption(Shown(1).name))},
             ParameterRow(1, 312),
             {Row("Label1", Label1, px(144, 316), pl::Unit(Shown(1).unit)),
              Row("Label5", Label5, px(8, 366), pl::Caption(Shown(2).name))},
             ParameterRow(2, 362),
             {Row("Label4", Label4, px(144, 366), pl::Unit(Shown(2).unit))},
         }));
}
