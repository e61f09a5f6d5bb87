// The text position pad: a 3 x 3 pad of option buttons, each showing a page
// with its text lines set at that cell's place, with which the user picks
// one of nine positions of text in a box. Exactly one cell is chosen.
#pragma once

#include <cstdint>
#include <functional>

#include "Controls/buttons/QButtonXP.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/usercontrol.h"

class TextNinePad : public plat::rt::UserControl {
 public:
  struct {
    std::function<void(int16_t& Index)> PadClick;
  } Events;

  plat::rt::Shape shp;
  plat::rt::ControlArray<QButtonXP> cmdD;

  TextNinePad();

  int32_t PadIndex() const { return PadIndex_; }
  // Stores the remainder after division by 9 (with the value's sign) and
  // chooses that cell; a negative remainder chooses none. Raises nothing.
  void PadIndex(int32_t v);

 protected:
  void Initialize() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void Resize() override;

 private:
  void cmdD_Click(int16_t Index);

  int32_t PadIndex_ = 0;
};
