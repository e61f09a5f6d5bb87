// Colour adjuster: red, green and blue each with a label, a colour bar, a
// thin slider under the bar and a numeric box.
#pragma once

#include <cstdint>
#include <functional>

#include "Controls/widgets/QMacSliderNormal.h"
#include "Controls/widgets/QMacTextBox.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/usercontrol.h"

// Colour adjuster control. Its colour lives in the three sliders qmsRGB, one per channel in the
// order red, green, blue, and picRGB and txtRGB are indexed the same way.
class QColorAdjust : public plat::rt::UserControl {
 public:
  struct EventsT {
    // Raised after each slider change with the three channels and their packed 0x00BBGGRR value.
    std::function<void(uint8_t& R, uint8_t& G, uint8_t& B, int32_t& Color)> RGBChange;
  } Events;

  plat::rt::Label lblR, lblG, lblB;
  plat::rt::PictureBox picRGB[3];
  QMacSliderNormal1 qmsRGB[3];
  QMacTextBox txtRGB[3];

  QColorAdjust();

  uint32_t Color() const;
  void Color(int32_t c);
  // The channel getters mask the slider value to its low byte.
  int32_t ColorR() const { return qmsRGB[0].Value() & 0xFF; }
  void ColorR(int32_t v);
  int32_t ColorG() const { return qmsRGB[1].Value() & 0xFF; }
  void ColorG(int32_t v);
  int32_t ColorB() const { return qmsRGB[2].Value() & 0xFF; }
  void ColorB(int32_t v);
  // Read from the first slider; the setter gives the same colour to all three sliders and to the
  // labels.
  uint32_t BackColor() const { return qmsRGB[0].BackColor(); }
  void BackColor(uint32_t v);

 protected:
  void Initialize() override;
  void InitProperties() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void WriteProperties(plat::rt::PropertyBag& PropBag) override;
  void Resize() override;

 private:
  void SliderChanged(int k);
  void BoxChanged(int k);
  void PaintBars();
};
