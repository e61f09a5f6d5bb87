#include "dialogs/effects/frmUSM.h"

#include "dialogs/effects/frame/FrameDesign.h"

using namespace plat::rt;
using framedesign::kGreyUnit;
using framedesign::kLabel;

frmUSM::frmUSM() : ParamSliders("frmUSM") {
  Layout(px(370, 437),
         Join({
             FrameRows(370, 87),
             {Row("lblAmount", lblAmount, px(8, 266), NameCaption(0, kLabel))},
             ParameterRow(0, 262),
             {Row("lblPercent", lblPercent, px(144, 266), UnitCaption(0, kGreyUnit))},
             {Row("lblRadius", lblRadius, px(8, 316), NameCaption(1, kLabel))},
             ParameterRow(1, 312),
             {Row("lblPixel", lblPixel, px(144, 316), UnitCaption(1, kGreyUnit))},
             {Row("lblThreshold", lblThreshold, px(8, 366), NameCaption(2, kLabel))},
             ParameterRow(2, 362),
             {Row("lblLevel", lblLevel, px(144, 366), UnitCaption(2, kGreyUnit))},
         }));
}
