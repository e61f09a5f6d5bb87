// Fills an anti-aliased star-shaped polygon with one ARGB colour: N outer
// points on a circle with none, one or two inner points between them,
// turned about its centre.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdiplus/gdiplus.h"

class clsStar {
 public:
  int32_t StarPointCount() const { return StarPointCount_; }
  void StarPointCount(int32_t v) { StarPointCount_ = v; }
  int32_t StarColor() const { return StarColor_; }
  void StarColor(int32_t v) { StarColor_ = v; }
  float StarAngel() const { return StarAngel_; }
  void StarAngel(float v) { StarAngel_ = v; }
  int32_t StarType() const { return StarType_; }
  void StarType(int32_t v) { StarType_ = v; }

  // 0x00BBGGRR and an alpha to 0xAARRGGBB, read as signed.
  static int32_t GdiColor(int32_t InColor, uint8_t dAlpha);
  static int32_t GdiRGB(uint8_t dR, uint8_t dG, uint8_t dB, uint8_t dAlpha);

  // Fills the star centred at (X, Y); R2 receives the inner radius used.
  void PaintStar(plat::HDC hDC, int32_t& X, int32_t& Y, float& R1, float& R2);

  // The vertices before turning and moving (empty for a StarType outside
  // 0..2, which draws nothing).
  std::vector<plat::GpPointF> Vertices(float R1, float R2) const;

 private:
  int32_t StarPointCount_ = 0, StarColor_ = 0, StarType_ = 0;
  float StarAngel_ = 0.0f;
};
