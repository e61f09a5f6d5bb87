// The effects engine: one public member per image operation. Every member
// takes the target image first and works on it in place, inside the process
// rectangle (rLeft..rRight x rTop..rBottom, inclusive, row 0 at the top)
// where the operation uses one.
//
// The members are declared by family, one header per topic file beside its
// source (filters/<folder>/cDIBFilter_<topic>.h), on the frame of
// cDIBFilterBase.h. This header gathers them into the one engine object:
// include it where an engine is made, or where code uses many families;
// code that uses one family includes that family's header alone.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "filters/frame/cDIBFilterBase.h"
#include "filters/frame/cDIBFilter_modes.h"
#include "filters/colour/cDIBFilter_auto.h"
#include "filters/colour/cDIBFilter_balance.h"
#include "filters/colour/cDIBFilter_binarize.h"
#include "filters/colour/cDIBFilter_brightness.h"
#include "filters/colour/cDIBFilter_casts.h"
#include "filters/colour/cDIBFilter_channeleq.h"
#include "filters/colour/cDIBFilter_colourmodel.h"
#include "filters/colour/cDIBFilter_curves.h"
#include "filters/colour/cDIBFilter_equalize.h"
#include "filters/colour/cDIBFilter_gradient.h"
#include "filters/colour/cDIBFilter_grey.h"
#include "filters/colour/cDIBFilter_greymap.h"
#include "filters/colour/cDIBFilter_histogram.h"
#include "filters/colour/cDIBFilter_hue.h"
#include "filters/colour/cDIBFilter_levels.h"
#include "filters/colour/cDIBFilter_mixer.h"
#include "filters/colour/cDIBFilter_richcolour.h"
#include "filters/colour/cDIBFilter_selective.h"
#include "filters/colour/cDIBFilter_whitebalance.h"
#include "filters/frame/cDIBFilter_canvas.h"
#include "filters/frame/cDIBFilter_clear.h"
#include "filters/frame/cDIBFilter_displace.h"
#include "filters/frame/cDIBFilter_flip.h"
#include "filters/frame/cDIBFilter_mix.h"
#include "filters/frame/cDIBFilter_offset.h"
#include "filters/frame/cDIBFilter_polar.h"
#include "filters/frame/cDIBFilter_rotate.h"
#include "filters/frame/cDIBFilter_scale.h"
#include "filters/frame/cDIBFilter_tile.h"
#include "filters/frame/cDIBFilter_wave.h"
#include "filters/frame/cDIBFilter_whirl.h"
#include "filters/looks/cDIBFilter_chainlooks.h"
#include "filters/looks/cDIBFilter_colourlooks.h"
#include "filters/looks/cDIBFilter_grainlooks.h"
#include "filters/looks/cDIBFilter_tonelooks.h"
#include "filters/neighbourhood/cDIBFilter_blur.h"
#include "filters/neighbourhood/cDIBFilter_blurvariants.h"
#include "filters/neighbourhood/cDIBFilter_channel_repair.h"
#include "filters/neighbourhood/cDIBFilter_compare.h"
#include "filters/neighbourhood/cDIBFilter_contour.h"
#include "filters/neighbourhood/cDIBFilter_edges.h"
#include "filters/neighbourhood/cDIBFilter_emboss.h"
#include "filters/neighbourhood/cDIBFilter_emboss_angle.h"
#include "filters/neighbourhood/cDIBFilter_fragment.h"
#include "filters/neighbourhood/cDIBFilter_glow.h"
#include "filters/neighbourhood/cDIBFilter_morph_binary.h"
#include "filters/neighbourhood/cDIBFilter_morphology.h"
#include "filters/neighbourhood/cDIBFilter_mosaic.h"
#include "filters/neighbourhood/cDIBFilter_motion.h"
#include "filters/neighbourhood/cDIBFilter_noise.h"
#include "filters/neighbourhood/cDIBFilter_oilpaint.h"
#include "filters/neighbourhood/cDIBFilter_sharpen.h"
#include "filters/neighbourhood/cDIBFilter_sketch.h"
#include "filters/neighbourhood/cDIBFilter_skin.h"
#include "filters/neighbourhood/cDIBFilter_thin.h"
#include "filters/neighbourhood/cDIBFilter_unsharp.h"
#include "filters/neighbourhood/cDIBFilter_zoomblur.h"
#include "platform/base/types.h"

// cDIBFilterBase comes first among the bases, so it is built before every family that binds to it
// and destroyed after them. Every family's public members are called directly on the engine. A
// name declared in two families is ambiguous when called on the engine and needs the family's
// qualification or As. The using-declarations fix Area, Run and Silence to the frame's types, so
// those names resolve here even if the families declare the same names.
class cDIBFilter final : public cDIBFilterBase,
                         public cDIBFilter_auto,
                         public cDIBFilter_balance,
                         public cDIBFilter_binarize,
                         public cDIBFilter_brightness,
                         public cDIBFilter_casts,
                         public cDIBFilter_channeleq,
                         public cDIBFilter_colourmodel,
                         public cDIBFilter_curves,
                         public cDIBFilter_equalize,
                         public cDIBFilter_gradient,
                         public cDIBFilter_grey,
                         public cDIBFilter_greymap,
                         public cDIBFilter_histogram,
                         public cDIBFilter_hue,
                         public cDIBFilter_levels,
                         public cDIBFilter_mixer,
                         public cDIBFilter_richcolour,
                         public cDIBFilter_selective,
                         public cDIBFilter_whitebalance,
                         public cDIBFilter_canvas,
                         public cDIBFilter_clear,
                         public cDIBFilter_displace,
                         public cDIBFilter_flip,
                         public cDIBFilter_mix,
                         public cDIBFilter_offset,
                         public cDIBFilter_polar,
                         public cDIBFilter_rotate,
                         public cDIBFilter_scale,
                         public cDIBFilter_tile,
                         public cDIBFilter_wave,
                         public cDIBFilter_whirl,
                         public cDIBFilter_chainlooks,
                         public cDIBFilter_colourlooks,
                         public cDIBFilter_grainlooks,
                         public cDIBFilter_tonelooks,
                         public cDIBFilter_blur,
                         public cDIBFilter_blurvariants,
                         public cDIBFilter_channel_repair,
                         public cDIBFilter_compare,
                         public cDIBFilter_contour,
                         public cDIBFilter_edges,
                         public cDIBFilter_emboss,
                         public cDIBFilter_emboss_angle,
                         public cDIBFilter_fragment,
                         public cDIBFilter_glow,
                         public cDIBFilter_morph_binary,
                         public cDIBFilter_morphology,
                         public cDIBFilter_mosaic,
                         public cDIBFilter_motion,
                         public cDIBFilter_noise,
                         public cDIBFilter_oilpaint,
                         public cDIBFilter_sharpen,
                         public cDIBFilter_sketch,
                         public cDIBFilter_skin,
                         public cDIBFilter_thin,
                         public cDIBFilter_unsharp,
                         public cDIBFilter_zoomblur {
 public:
  using Area = cDIBFilterBase::Area;
  using Run = cDIBFilterBase::Run;
  using Silence = cDIBFilterBase::Silence;

  cDIBFilter();
  ~cDIBFilter();
};
