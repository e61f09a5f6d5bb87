/*
 * Lays out the colour adjust dialog: frame rows for preview filter 11, then one slider row per
 * channel.
 */
#include "dialogs/adjust/frmColorAdjust.h"

frmColorAdjust::frmColorAdjust() : ParamSliders("frmColorAdjust") {
  Layout(px(370, 437), Join({FrameRows(370, 11), ChannelRows(lblColor)}));
}
