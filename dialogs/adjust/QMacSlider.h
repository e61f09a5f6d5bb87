// The bipolar slider: a horizontal slider for signed adjustments whose value
// runs from -Range to +Range with 0 at the centre mark. It draws nothing
// itself: five pictures (two caps, the track, the centre mark and the thumb)
// laid out in twips make its look.
#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/controls.h"
#include "platform/runtime/usercontrol.h"

class QMacSlider : public plat::rt::UserControl {
 public:
  // Events, in their declared order (F: plat::rt::Fn for one slider,
  // plat::rt::IndexedFn for the handlers of a control array).
  template <template <class...> class F>
  struct EventSet {
    F<> ValueChange;
    F<> ValueChangeDone;
  };
  using EventsT = EventSet<plat::rt::Fn>;
  using IndexedEvents = EventSet<plat::rt::IndexedFn>;
  EventsT Events;

  plat::rt::Image leftS, RightS, imgMain, lineS, midS;

  QMacSlider();

  int32_t Range() const { return Range_; }
  void Range(int32_t v);
  int32_t Value() const { return Value_; }
  void Value(int32_t v);

  // Thumb left in twips and the drag state (for tests and hosts).
  float ThumbLeft() const { return midS.Left(); }
  bool Dragging() const { return Dragging_; }
  // The thumb's left edge for a value, in twips, on the current width.
  double ThumbPosition(int32_t v) const;
  // The focus rectangle is drawn.
  bool FocusCueShown() const { return FocusCue_; }

 protected:
  void Initialize() override;
  void InitProperties() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void WriteProperties(plat::rt::PropertyBag& PropBag) override;
  void Resize() override;
  // Keys move the value as on a trackbar: Left and Up down by 1, Right and
  // Down up by 1, Page Up and Page Down by a fifth of the span, Home and
  // End to the ends.
  void KeyDown(int16_t& KeyCode, int16_t Shift) override;
  // A dotted rectangle round the control while the keyboard gave it the focus.
  void GotFocus() override;
  void LostFocus() override;

 private:
  template <class> friend class plat::rt::ControlArray;
  IndexedEvents* arrayEvents_ = nullptr;
  template <class Sel>
  void Raise(Sel sel) {
    int16_t i = index_;
    if (arrayEvents_) RaiseEvent(*arrayEvents_, sel, i);
    else RaiseEvent(Events, sel);
  }
  void LayoutSlider();
  void ThumbDown(float x);
  void ThumbMove(float x);
  void ThumbUp();
  void TrackUp(float x);

  int32_t Range_ = 100;
  int32_t Value_ = 0;
  float FixedHeight_ = 150;
  bool LayoutOn_ = false;
  int32_t PressValue_ = 0;
  bool Dragging_ = false;
  float DownX_ = 0;
  bool FocusCue_ = false;
};

// What the parameter dialog frame asks of a slider: its limits and the
// mark for "no preview pending", a value it cannot take.
inline int32_t SliderMin(const QMacSlider& s) { return -s.Range(); }
inline int32_t SliderMax(const QMacSlider& s) { return s.Range(); }
inline int32_t SliderOutside(const QMacSlider& s) { return s.Range() + 1; }
// The design text of limits -max..max and a start.
inline std::string SliderDesign(const QMacSlider*, int32_t, int32_t max, int32_t start) {
  return "Range = " + std::to_string(max) + "  Value = " + std::to_string(start);
}
