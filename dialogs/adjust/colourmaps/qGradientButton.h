// The stop marker of the gradient editor: an 11 x 20 picture ("GRADIENTPANELIMAGE"
// 101, selected 102) over BackColor with the stop's colour (ForeColor) in the
// 7 x 7 swatch at (2, 11).
#pragma once

#include <cstdint>

#include "dialogs/adjust/colourmaps/qGradientMarker.h"

class qGradientButton : public qGradientMarker {
 public:
  qGradientButton();

  uint32_t ForeColor() const { return ForeColor_; }
  void ForeColor(uint32_t v);

 protected:
  void DrawOver() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void WriteProperties(plat::rt::PropertyBag& PropBag) override;

 private:
  uint32_t ForeColor_ = 0;
};
