#include "dialogs/adjust/frmContrast.h"

#include "dialogs/effects/frame/FrameDesign.h"

using namespace plat::rt;
using framedesign::kBlueLabel;
using framedesign::kGreyUnit;

frmContrast::frmContrast() : ParamSliders("frmContrast") {
  Layout(px(370, 387),
         Join({
             FrameRows(370, 12),
             {Row("lblAmount", lblAmount, px(8, 266), NameCaption(0, kBlueLabel))},
             ParameterRow(0, 262),
             {Row("lblPercent", lblPercent, px(144, 266), UnitCaption(0, kGreyUnit))},
             {Row("Label2", Label2, px(8, 316), NameCaption(1, kBlueLabel))},
             ParameterRow(1, 312),
             {Row("Label1", Label1, px(144, 316), UnitCaption(1, kGreyUnit))},
         }));
}
