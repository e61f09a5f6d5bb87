/*
 * Builds the emboss dialog with an angle dial in place of the frame's slider 0. The overridden
 * slider accessors let the frame's value, range and debounce logic work on the dial. The angle's
 * box and step buttons 0 and 1 are routed to the dial, while the amount row keeps the frame's
 * handlers.
 */
#include "dialogs/effects/emboss/frmEmboss.h"

#include <algorithm>
#include <cmath>

#include "Controls/widgets/QMacTextBox.h"
#include "dialogs/effects/frame/FrameDesign.h"
#include "platform/base/vbmath.h"

using namespace plat;
using namespace plat::rt;

namespace {

// The angle row is the frame's parameter row without its slider.
ParamDialog::Rows WithoutSlider(ParamDialog::Rows rows) {
  // Drops the slider, leaving only the label, box and step buttons for the angle.
  rows.erase(std::remove_if(rows.begin(), rows.end(), [](const Row& r) { return r.name == "qmsStyle"; }), rows.end());
  return rows;
}
}  // namespace

frmEmboss::frmEmboss() : ParamSliders("frmEmboss") {
  Layout(px(370, 387),
         Join({
             FrameRows(370, 116),
             WithoutSlider(SliderRows(0, 262, "lblAmount", lblAmount, "lblPercent", lblPercent)),
             {Row("QMacRadius1", QMacRadius1, px(226, 248, 56, 56), "TabStop = False")},
             SliderRows(1, 312, "Label2", Label2, "Label1", Label1),
         }));
  QMacRadius1.Events.RadiusChange = [this] { QMacRadius1_RadiusChange(); };
  QMacRadius1.Events.RadiusChangeDone = [this] { QMacRadius1_RadiusChangeDone(); };
  // The angle's box and steps are the dial's; the amount's stay the frame's.
  txtStyle.Events.Change = [this](int16_t i) {
    if (i != 0) {
      txtStyle_Change(i);
      return;
    }
    // Only text the user types moves the dial. A stepped write, or a write to a box without focus
    // such as RadiusChange's echo, is ignored, so the box and the dial never drive each other in a
    // loop.
    if (stepping_ || TextFocus.empty() || !TextFocus[0]) return;
    QMacRadius1.Angle(static_cast<float>(Val(txtStyle(0).Text())));
  };
  btnNumber.Events.Click = [this](int16_t j) {
    if (j <= 1) AngleStep(j);
    else btnNumber_Click(j);
  };
}

int32_t frmEmboss::WholeAngle() const {
  const double a = std::trunc(static_cast<double>(QMacRadius1.Angle()));
  // Clamping before the cast keeps a huge angle from overflowing int32. For example, 45.9 gives 45
  // and -12.7 gives -12.
  return static_cast<int32_t>(std::clamp(a, -2147483648.0, 2147483647.0));
}

int32_t frmEmboss::SliderValue(int16_t i) { return i == 0 ? WholeAngle() : ParamSliders::SliderValue(i); }
void frmEmboss::SliderValue(int16_t i, int32_t v) {
  if (i == 0) QMacRadius1.Angle(static_cast<float>(v));
  else ParamSliders::SliderValue(i, v);
}
int32_t frmEmboss::SliderMin(int16_t i) { return i == 0 ? Shown(0).min : ParamSliders::SliderMin(i); }
int32_t frmEmboss::SliderMax(int16_t i) { return i == 0 ? Shown(0).max : ParamSliders::SliderMax(i); }
// No angle is the Min of txtStyle(0) minus 1.
int32_t frmEmboss::SliderOutside(int16_t i) { return i == 0 ? Shown(0).min - 1 : ParamSliders::SliderOutside(i); }

// Setting the dial's angle does not write its box.
void frmEmboss::Defaults() {
  ParamDialog::Defaults();
  txtStyle(0).Text(std::to_string(Shown(0).start));
}

void frmEmboss::QMacRadius1_RadiusChange() {
  if (LastValue.empty()) return;  // not loaded
  // The box follows the dial only while the user is not typing in it. Restarting the timer makes
  // the preview wait for a pause.
  if (!TextFocus.at(0)) txtStyle(0).Text(std::to_string(WholeAngle()));
  tmrFilter(0).Enabled(false);
  LastValue.at(0) = WholeAngle();
  tmrFilter(0).Enabled(true);
}

void frmEmboss::QMacRadius1_RadiusChangeDone() {
  if (Loading || LastValue.empty()) return;
  // On release, a changed angle or a pending debounce renders at once instead of waiting for the
  // timer.
  if (WholeAngle() != LastValue.at(0)) {
    Preview();
  } else if (tmrFilter(0).Enabled()) {
    Preview();
    tmrFilter(0).Enabled(false);
  }
  LastValue.at(0) = SliderOutside(0);
}

// One degree down or up, wrapped into 0..359; the box shows the new angle.
void frmEmboss::AngleStep(int16_t j) {
  // CLng rounds half to even, and adding 360 before Mod keeps a step below 0 positive. Stepping 0
  // down gives -1 + 360 = 359. Stepping 359.6 up gives 361 + 360 = 721, which wraps to 1.
  const int32_t stepped = CLng(static_cast<double>(QMacRadius1.Angle()) + (j == 0 ? -1 : 1));
  const int32_t angle = Mod(stepped + 360, 360);
  QMacRadius1.Angle(static_cast<float>(angle));
  // stepping_ marks this write so that the box handler does not set the dial a second time.
  stepping_ = true;
  txtStyle(0).Text(std::to_string(angle));
  stepping_ = false;
}
