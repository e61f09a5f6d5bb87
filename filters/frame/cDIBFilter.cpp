// The whole engine: every family on one frame.
#include "filters/frame/cDIBFilter.h"

// Each family is handed this, which converts to the cDIBFilterBase base. That base comes first in
// the class's base list, so it is built before any family. A family that binds fr to it, as
// cDIBFilterFamily does, therefore binds to a finished frame, and all families share that one
// frame.
cDIBFilter::cDIBFilter()
    : cDIBFilter_auto(this),
      cDIBFilter_balance(this),
      cDIBFilter_binarize(this),
      cDIBFilter_brightness(this),
      cDIBFilter_casts(this),
      cDIBFilter_channeleq(this),
      cDIBFilter_colourmodel(this),
      cDIBFilter_curves(this),
      cDIBFilter_equalize(this),
      cDIBFilter_gradient(this),
      cDIBFilter_grey(this),
      cDIBFilter_greymap(this),
      cDIBFilter_histogram(this),
      cDIBFilter_hue(this),
      cDIBFilter_levels(this),
      cDIBFilter_mixer(this),
      cDIBFilter_richcolour(this),
      cDIBFilter_selective(this),
      cDIBFilter_whitebalance(this),
      cDIBFilter_canvas(this),
      cDIBFilter_clear(this),
      cDIBFilter_displace(this),
      cDIBFilter_flip(this),
      cDIBFilter_mix(this),
      cDIBFilter_offset(this),
      cDIBFilter_polar(this),
      cDIBFilter_rotate(this),
      cDIBFilter_scale(this),
      cDIBFilter_tile(this),
      cDIBFilter_wave(this),
      cDIBFilter_whirl(this),
      cDIBFilter_chainlooks(this),
      cDIBFilter_colourlooks(this),
      cDIBFilter_grainlooks(this),
      cDIBFilter_tonelooks(this),
      cDIBFilter_blur(this),
      cDIBFilter_blurvariants(this),
      cDIBFilter_channel_repair(this),
      cDIBFilter_compare(this),
      cDIBFilter_contour(this),
      cDIBFilter_edges(this),
      cDIBFilter_emboss(this),
      cDIBFilter_emboss_angle(this),
      cDIBFilter_fragment(this),
      cDIBFilter_glow(this),
      cDIBFilter_morph_binary(this),
      cDIBFilter_morphology(this),
      cDIBFilter_mosaic(this),
      cDIBFilter_motion(this),
      cDIBFilter_noise(this),
      cDIBFilter_oilpaint(this),
      cDIBFilter_sharpen(this),
      cDIBFilter_sketch(this),
      cDIBFilter_skin(this),
      cDIBFilter_thin(this),
      cDIBFilter_unsharp(this),
      cDIBFilter_zoomblur(this) {
  // This is set only in the body, after every family is built. Until here whole_ is null, so As
  // must not be reached from a family constructor. A cDIBFilterBase made on its own never has
  // whole_ set.
  whole_ = this;
}
// Bases are destroyed in reverse order: the families first, then the frame, whose destructor
// unmaps the data pointers.
cDIBFilter::~cDIBFilter() = default;

// This is defined here and not in cDIBFilterBase.h because converting a cDIBFilter to its base
// needs the complete class, which that header only forward declares.
cDIBFilterBase& cDIBFilterBase::Of(cDIBFilter& engine) { return engine; }
const cDIBFilterBase& cDIBFilterBase::Of(const cDIBFilter& engine) { return engine; }

// This converts the whole engine to the requested family. Like Of, that derived-to-base step needs
// the complete cDIBFilter. A Family that is not a base of cDIBFilter fails to compile at its
// instantiation below.
template <class Family>
Family& cDIBFilterBase::As() {
  // Precondition: this frame belongs to a constructed cDIBFilter, since whole_ is dereferenced
  // without a test.
  return *whole_;
}

// Every family (a new family adds its line).
template cDIBFilter_auto& cDIBFilterBase::As<cDIBFilter_auto>();
// A family missing from this list still compiles in other files against the template declaration
// in cDIBFilterBase.h. The body exists only here, so its As call then fails at link time.
template cDIBFilter_balance& cDIBFilterBase::As<cDIBFilter_balance>();
template cDIBFilter_binarize& cDIBFilterBase::As<cDIBFilter_binarize>();
template cDIBFilter_brightness& cDIBFilterBase::As<cDIBFilter_brightness>();
template cDIBFilter_casts& cDIBFilterBase::As<cDIBFilter_casts>();
template cDIBFilter_channeleq& cDIBFilterBase::As<cDIBFilter_channeleq>();
template cDIBFilter_colourmodel& cDIBFilterBase::As<cDIBFilter_colourmodel>();
template cDIBFilter_curves& cDIBFilterBase::As<cDIBFilter_curves>();
template cDIBFilter_equalize& cDIBFilterBase::As<cDIBFilter_equalize>();
template cDIBFilter_gradient& cDIBFilterBase::As<cDIBFilter_gradient>();
template cDIBFilter_grey& cDIBFilterBase::As<cDIBFilter_grey>();
template cDIBFilter_greymap& cDIBFilterBase::As<cDIBFilter_greymap>();
template cDIBFilter_histogram& cDIBFilterBase::As<cDIBFilter_histogram>();
template cDIBFilter_hue& cDIBFilterBase::As<cDIBFilter_hue>();
template cDIBFilter_levels& cDIBFilterBase::As<cDIBFilter_levels>();
template cDIBFilter_mixer& cDIBFilterBase::As<cDIBFilter_mixer>();
template cDIBFilter_richcolour& cDIBFilterBase::As<cDIBFilter_richcolour>();
template cDIBFilter_selective& cDIBFilterBase::As<cDIBFilter_selective>();
template cDIBFilter_whitebalance& cDIBFilterBase::As<cDIBFilter_whitebalance>();
template cDIBFilter_canvas& cDIBFilterBase::As<cDIBFilter_canvas>();
template cDIBFilter_clear& cDIBFilterBase::As<cDIBFilter_clear>();
template cDIBFilter_displace& cDIBFilterBase::As<cDIBFilter_displace>();
template cDIBFilter_flip& cDIBFilterBase::As<cDIBFilter_flip>();
template cDIBFilter_mix& cDIBFilterBase::As<cDIBFilter_mix>();
template cDIBFilter_offset& cDIBFilterBase::As<cDIBFilter_offset>();
template cDIBFilter_polar& cDIBFilterBase::As<cDIBFilter_polar>();
template cDIBFilter_rotate& cDIBFilterBase::As<cDIBFilter_rotate>();
template cDIBFilter_scale& cDIBFilterBase::As<cDIBFilter_scale>();
template cDIBFilter_tile& cDIBFilterBase::As<cDIBFilter_tile>();
template cDIBFilter_wave& cDIBFilterBase::As<cDIBFilter_wave>();
template cDIBFilter_whirl& cDIBFilterBase::As<cDIBFilter_whirl>();
template cDIBFilter_chainlooks& cDIBFilterBase::As<cDIBFilter_chainlooks>();
template cDIBFilter_colourlooks& cDIBFilterBase::As<cDIBFilter_colourlooks>();
template cDIBFilter_grainlooks& cDIBFilterBase::As<cDIBFilter_grainlooks>();
template cDIBFilter_tonelooks& cDIBFilterBase::As<cDIBFilter_tonelooks>();
template cDIBFilter_blur& cDIBFilterBase::As<cDIBFilter_blur>();
template cDIBFilter_blurvariants& cDIBFilterBase::As<cDIBFilter_blurvariants>();
template cDIBFilter_channel_repair& cDIBFilterBase::As<cDIBFilter_channel_repair>();
template cDIBFilter_compare& cDIBFilterBase::As<cDIBFilter_compare>();
template cDIBFilter_contour& cDIBFilterBase::As<cDIBFilter_contour>();
template cDIBFilter_edges& cDIBFilterBase::As<cDIBFilter_edges>();
template cDIBFilter_emboss& cDIBFilterBase::As<cDIBFilter_emboss>();
template cDIBFilter_emboss_angle& cDIBFilterBase::As<cDIBFilter_emboss_angle>();
template cDIBFilter_fragment& cDIBFilterBase::As<cDIBFilter_fragment>();
template cDIBFilter_glow& cDIBFilterBase::As<cDIBFilter_glow>();
template cDIBFilter_morph_binary& cDIBFilterBase::As<cDIBFilter_morph_binary>();
template cDIBFilter_morphology& cDIBFilterBase::As<cDIBFilter_morphology>();
template cDIBFilter_mosaic& cDIBFilterBase::As<cDIBFilter_mosaic>();
template cDIBFilter_motion& cDIBFilterBase::As<cDIBFilter_motion>();
template cDIBFilter_noise& cDIBFilterBase::As<cDIBFilter_noise>();
template cDIBFilter_oilpaint& cDIBFilterBase::As<cDIBFilter_oilpaint>();
template cDIBFilter_sharpen& cDIBFilterBase::As<cDIBFilter_sharpen>();
template cDIBFilter_sketch& cDIBFilterBase::As<cDIBFilter_sketch>();
template cDIBFilter_skin& cDIBFilterBase::As<cDIBFilter_skin>();
template cDIBFilter_thin& cDIBFilterBase::As<cDIBFilter_thin>();
template cDIBFilter_unsharp& cDIBFilterBase::As<cDIBFilter_unsharp>();
template cDIBFilter_zoomblur& cDIBFilterBase::As<cDIBFilter_zoomblur>();
