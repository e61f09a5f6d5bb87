#include "dialogs/adjust/frmGamma.h"

#include "dialogs/effects/frame/FrameDesign.h"

using namespace plat::rt;

frmGamma::frmGamma() : ParamSliders("frmGamma") {
  const char* colours[] = {"&H0000FF", "&H00A000", "&HFF0000"};
  Rows rows = FrameRows(370, 26);
  for (int16_t i = 0; i < 3; ++i) {
    const int32_t y = 262 + 50 * i;
    rows.push_back(Row("lblColor", lblColor, i, px(8, y + 4),
                       NameCaption(i, framedesign::kLabel) + "  ForeColor = " + colours[i]));
    for (Row& r : ParameterRow(i, y)) rows.push_back(std::move(r));
    rows.push_back(Row("lblPercent", lblPercent, i, px(144, y + 4), UnitCaption(i, framedesign::kGreyUnit)));
  }
  Layout(px(370, 437), rows);
}
