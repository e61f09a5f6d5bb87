/*
 * Lays out the unsharp mask dialog: the frame with preview filter 87, then three slider rows 50
 * pixels apart from y = 262.
 */
#include "dialogs/effects/frmUSM.h"

using namespace plat::rt;

frmUSM::frmUSM() : ParamSliders("frmUSM") {
  Layout(px(370, 437), Join({
                           FrameRows(370, 87),
                           SliderRows(0, 262, "lblAmount", lblAmount, "lblPercent", lblPercent),
                           SliderRows(1, 312, "lblRadius", lblRadius, "lblPixel", lblPixel),
                           SliderRows(2, 362, "lblThreshold", lblThreshold, "lblLevel", lblLevel),
                       }));
}
