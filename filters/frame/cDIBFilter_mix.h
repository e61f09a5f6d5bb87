// Layer blending: one image laid over another in one of 23 blend modes, then
// with a constant opacity.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "filters/frame/cDIBFilterBase.h"

class cDIBFilter_mix : public cDIBFilterFamily {
 public:
  // Blend modes 0..22 (0 normal, 1 dissolve, 2..18 by table, 19..22 by HLS
  // components); setting a table mode fills the blend table.
  int32_t MixStat() const { return mixStat_; }
  void MixStat(int32_t vNewValue);
  // Lays sDIB over dDIB at (pLeft, pTop) in the MixStat mode, then with the
  // constant opacity Alpha (low byte). False, with dDIB unchanged, when either
  // image has no pixels, dDIB is not 24 or 32 bits, the depths differ or the
  // layer lies wholly outside the base.
  bool MixLayer(cDIB& dDIB, const cDIB& sDIB, int16_t Alpha);
  void DoAlphablend(plat::HDC hdcDest, int32_t DestLeft, int32_t DestTop, int32_t DestWidth, int32_t DestHeight,
                    plat::HDC hdcSrc, int32_t SrcLeft, int32_t SrcTop, int32_t SrcWidth, int32_t SrcHeight,
                    uint8_t AlphaVal);
  // The random numbers of Dissolve: given the seed, a source of numbers in
  // 0..1. Empty: the engine's own seeded generator.
  std::function<std::function<float()>(int32_t seed)> DissolveRandom;

 protected:
  explicit cDIBFilter_mix(cDIBFilterBase* frame);
  ~cDIBFilter_mix();

 private:
  // Layer blending: the mode and the table of the last table mode set.
  int32_t mixStat_ = 0;
  std::unique_ptr<uint8_t[]> mixTable_;  // 256 x 256: [base * 256 + layer]
};
