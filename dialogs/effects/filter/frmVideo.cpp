/*
 * Lays out the frame's rows for filter 119 with four pattern option buttons, and passes the chosen
 * pattern to the preview as the value that no slider shows.
 */
#include "dialogs/effects/filter/frmVideo.h"

#include "dialogs/effects/frame/FrameDesign.h"

using namespace plat::rt;

frmVideo::frmVideo() : ParamSliders("frmVideo") {
  const std::string o(framedesign::kBlueOption);
  // Option index 3 stands third on screen and index 2 fourth; the index, not the position, is the
  // pattern number.
  Layout(px(370, 316), Join({
                           FrameRows(370, 119),
                           {Row("optMode", optMode, 0, px(8, 264, 50, 15), o + R"(Caption = "网格")"),
                            Row("optMode", optMode, 1, px(85, 264, 50, 15), o + R"(Caption = "条形")"),
                            Row("optMode", optMode, 3, px(163, 264, 50, 15), o + R"(Caption = "3×3")"),
                            Row("optMode", optMode, 2, px(240, 264, 50, 15), o + R"(Caption = "圆点")")},
                       }));
  optMode.Events.Click = [this](int16_t i) { optMode_Click(i); };
}

int16_t frmVideo::Pattern() {
  // Only the selected option adds its weight, so selecting option 3 gives 3 and option 0 gives 0.
  return static_cast<int16_t>(1 * optMode(1).Value() + 2 * optMode(2).Value() + 3 * optMode(3).Value());
}

void frmVideo::Defaults() { optMode(0).Value(true); }

Variant frmVideo::OtherValue(size_t) { return Pattern(); }

void frmVideo::optMode_Click(int16_t) {
  if (!Loading) Preview();
}
