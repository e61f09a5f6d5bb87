#include "dialogs/effects/params/frmGlow.h"

#include <string>

#include "Controls/widgets/ColorPad.h"
#include "dialogs/effects/params/ParamLabels.h"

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
             WideFrame(FrameRows(588, 108)),
             SliderRows(0, 28, "lblAmount", lblAmount, "lblPercent", lblPercent),
             SliderRows(1, 88, "Label2", Label2, "Label1", Label1),
             SliderRows(2, 148, "Label5", Label5, "Label4", Label4),
             SliderRows(3, 208, "Label6", Label6, "Label7", Label7),
         }));
}

void frmGlow::ReadInputs() {
  if (BackgroundPad) GlowColor = BackgroundPad->Color();
}

// The glow colour, the member's last value.
Variant frmGlow::OtherValue(size_t) { return static_cast<int32_t>(GlowColor); }
