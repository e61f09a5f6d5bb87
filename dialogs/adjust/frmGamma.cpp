/*
 * Lays out the gamma dialog: frame rows for preview filter 26, then one slider row per channel
 * with its percent label.
 */
#include "dialogs/adjust/frmGamma.h"

frmGamma::frmGamma() : ParamSliders("frmGamma") {
  Layout(px(370, 437), Join({FrameRows(370, 26), ChannelRows(lblColor, &lblPercent)}));
}
