// The midpoint marker of the gradient editor: a 7 x 7 picture
// ("GRADIENTPANELIMAGE" 103, selected 104) over BackColor.
#pragma once

#include "dialogs/adjust/colourmaps/qGradientMarker.h"

class qGradientButtonMid : public qGradientMarker {
 public:
  qGradientButtonMid() : qGradientMarker(7, 7, 103, 104) {}
};
