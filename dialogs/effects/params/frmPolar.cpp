#include "dialogs/effects/params/frmPolar.h"

#include "dialogs/effects/params/ParamLabels.h"

using namespace plat;
using namespace plat::rt;
namespace pl = paramlabels;

frmPolar::frmPolar() : ParamSliders("frmPolar") {
  Layout(px(370, 320), Join({
                           FrameRows(370, 109),
                           {Row("optMode", optMode, 0, px(8, 266, 136, 17), pl::Option("平面坐标到极坐标")),
                            Row("optMode", optMode, 1, px(152, 266, 136, 17), pl::Option("极坐标到平面坐标"))},
                       }));
  optMode.Events.Click = [this](int16_t) { Preview(); };
  cmdReset.Events.Click = [this] { cmdReset_Click(); };
}

int16_t frmPolar::Mode() { return optMode(1).Value() ? 1 : 0; }

// Selecting "平面坐标到极坐标" previews through its click when it changes; the
// frame then previews once more.
void frmPolar::Defaults() { optMode(0).Value(true); }

Variant frmPolar::OtherValue(size_t) { return Mode(); }

// The fit step (which re-renders), then mode 0: its click previews only
// when the selection changes.
void frmPolar::cmdReset_Click() {
  ZoomIndex = ZoomUBound();
  ShowStep(true);
  optMode(0).Value(true);
}
