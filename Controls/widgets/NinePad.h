// The position pad: a 3 x 3 pad of picture buttons (one option group) with
// which the user picks one of nine positions. The cells next to the chosen
// one show arrows pointing away from it; the others are blank.
#pragma once

#include <cstdint>
#include <functional>

#include "Controls/buttons/QButtonXP.h"
#include "platform/runtime/usercontrol.h"

class NinePad : public plat::rt::UserControl {
 public:
  struct {
    // The clicked cell; a value the handler stores is not read back.
    std::function<void(int16_t& Index)> PadClick;
  } Events;

  plat::rt::ControlArray<QButtonXP> cmdD;

  NinePad();

  int32_t PadIndex() const { return PadIndex_; }
  // Stores the value and shows its arrows (a value outside 0..8 keeps the
  // arrows shown); raises nothing and leaves the option group as it is.
  void PadIndex(int32_t v);

  // The arrow (0 none, 1..8) cell k shows, as kept in its tag.
  int32_t CellArrow(int16_t k) const;

 protected:
  void Initialize() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void Resize() override;

 private:
  void AssignArrows();
  void LoadPictures();
  void cmdD_MouseUp(int16_t Index);

  int32_t PadIndex_ = 0;
};
