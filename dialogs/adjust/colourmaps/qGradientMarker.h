// What the gradient editor's markers share: a fixed-size picture
// ("GRADIENTPANELIMAGE", one id plain and one selected) over BackColor that
// draws itself and passes its mouse input on.
#pragma once

#include <cstdint>

#include "platform/runtime/usercontrol.h"

class qGradientMarker : public plat::rt::UserControl {
 public:
  template <template <class...> class F>
  struct EventSet {
    F<int16_t, int16_t, float, float> MouseDown;  // Button, Shift, X, Y (marker pixels)
    F<int16_t, int16_t, float, float> MouseMove;
    F<int16_t, int16_t, float, float> MouseUp;
    F<> LClick;
    F<> RClick;
    F<> DblClick;
  };
  using EventsT = EventSet<plat::rt::Fn>;
  using IndexedEvents = EventSet<plat::rt::IndexedFn>;
  EventsT Events;

  uint32_t BackColor() const { return BackColor_; }
  void BackColor(uint32_t v);
  bool ButtonFocus() const { return ButtonFocus_; }
  void ButtonFocus(bool v);

  // The resource id of the picture for the current state.
  int32_t PictureId() const { return ButtonFocus_ ? selectedId_ : plainId_; }

 protected:
  // w x h pixels; plainId / selectedId the pictures.
  qGradientMarker(int32_t w, int32_t h, int32_t plainId, int32_t selectedId);

  // What a marker draws over its picture before it is shown.
  virtual void DrawOver() {}

  void InitProperties() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void WriteProperties(plat::rt::PropertyBag& PropBag) override;
  void Resize() override;
  void MouseDown(int16_t Button, int16_t Shift, float X, float Y) override;
  void MouseMove(int16_t Button, int16_t Shift, float X, float Y) override;
  void MouseUp(int16_t Button, int16_t Shift, float X, float Y) override;
  void Click() override;
  void DblClick() override;

 private:
  template <class> friend class plat::rt::ControlArray;
  IndexedEvents* arrayEvents_ = nullptr;
  template <class Sel, class... A>
  void Raise(Sel sel, A&... a) {
    int16_t i = index_;
    if (arrayEvents_) RaiseEvent(*arrayEvents_, sel, i, a...);
    else RaiseEvent(Events, sel, a...);
  }
  void Repaint();

  const int32_t w_, h_, plainId_, selectedId_;
  uint32_t BackColor_ = 0xFFFFFF;
  bool ButtonFocus_ = false;
  bool RightPressed_ = false;  // set by a right press, never cleared
};
