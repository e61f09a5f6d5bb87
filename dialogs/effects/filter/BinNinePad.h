// The template pad of the binary morphology dialog: a 3 x 3 pad of toggle
// buttons, 72 x 72 pixels whatever the host sets. Cell k lies at column
// k mod 3 and row k \ 3 (row 0 on top); a new pad has the centre checked.
// A cell that changes raises ButtonChange while the pad is enabled, from a
// user's toggle or a write of ButtonChecked; writes while it is disabled
// change cells silently (how a host shows a fixed template).
#pragma once

#include <cstdint>
#include <functional>

#include "Controls/buttons/QButtonXP.h"
#include "platform/runtime/usercontrol.h"

class BinNinePad : public plat::rt::UserControl {
 public:
  struct EventsT {
    std::function<void()> ButtonChange;
  } Events;

  plat::rt::ControlArray<QButtonXP> cmdD;

  BinNinePad();

  bool ButtonChecked(int16_t Index) const;
  void ButtonChecked(int16_t Index, bool Value);

 protected:
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void Resize() override;
};
