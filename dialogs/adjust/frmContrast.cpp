/*
 * Lays out the brightness and contrast dialog: frame rows for preview filter 12, then two slider
 * rows.
 */
#include "dialogs/adjust/frmContrast.h"

using namespace plat::rt;

frmContrast::frmContrast() : ParamSliders("frmContrast") {
  const char* const name = framedesign::kBlueLabel;
  // Slider 0 sits at y 262 and slider 1 at y 312, each with its two labels styled by kBlueLabel.
  Layout(px(370, 387), Join({
                           FrameRows(370, 12),
                           SliderRows(0, 262, "lblAmount", lblAmount, "lblPercent", lblPercent, name),
                           SliderRows(1, 312, "Label2", Label2, "Label1", Label1, name),
                       }));
}
