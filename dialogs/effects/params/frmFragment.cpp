/*
 * Builds the fragment dialog's 370 x 437 layout: the shared frame for preview filter 111, then
 * three slider rows 50 pixels apart from 262, each with two labels.
 */
#include "dialogs/effects/params/frmFragment.h"

#include "dialogs/effects/params/ParamLabels.h"

using namespace plat;
using namespace plat::rt;
namespace pl = paramlabels;

frmFragment::frmFragment() : ParamSliders("frmFragment") {
  Layout(px(370, 437),
         Join({
             FrameRows(370, 111),
             SliderRows(0, 262, "lblAmount", lblAmount, "lblPercent", lblPercent),
             SliderRows(1, 312, "Label2", Label2, "Label1", Label1),
             SliderRows(2, 362, "Label5", Label5, "Label4", Label4),
         }));
}
