// The picture slider (grey track with caps, blue thumb) and, through the
// thin flag, the base of the thin slider QMacSliderNormal1.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/runtime/controls.h"
#include "platform/runtime/usercontrol.h"

class QMacSliderNormal : public plat::rt::UserControl {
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

  plat::rt::Image leftS, RightS, imgMain, midS;

  QMacSliderNormal() : QMacSliderNormal(false) {}

  int32_t Value() const { return value_; }
  void Value(int32_t v);
  int32_t Min() const { return min_; }
  void Min(int32_t v);
  int32_t Max() const { return max_; }
  void Max(int32_t v);
  bool Enabled() const { return plat::rt::UserControl::Enabled(); }
  void Enabled(bool v) override;
  void Refresh() override { PlaceThumb(); }

  // The focus rectangle is drawn.
  bool FocusCueShown() const { return focusCue_; }
  // Thumb left in twips, the dragging flag (for tests and hosts).
  float ThumbLeft() const { return midS.Left(); }
  bool Dragging() const { return dragging_; }

 protected:
  explicit QMacSliderNormal(bool thin);
  void Initialize() override;
  void InitProperties() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void WriteProperties(plat::rt::PropertyBag& PropBag) override;
  void Resize() override;
  void MouseUp(int16_t Button, int16_t Shift, float X, float Y) override;
  // Keys move the value as on a trackbar: Left and Up down by 1, Right and
  // Down up by 1, Page Up and Page Down by a fifth of the range, Home and
  // End to the ends.
  void KeyDown(int16_t& KeyCode, int16_t Shift) override;
  // A dotted rectangle round the control while the keyboard gave it the focus.
  void GotFocus() override;
  void LostFocus() override;

  void LayoutSlider();
  void PlaceThumb();
  float ThumbWidth() const { return thin_ ? 135.0f : 180.0f; }
  float FixedHeight() const { return thin_ ? 120.0f : 150.0f; }
  void RaiseChange();
  void RaiseDone();

  bool thin_;
  int32_t min_ = 0, max_ = 100, value_ = 0;
  bool layoutOn_ = false;
  bool dragging_ = false;
  int32_t pressValue_ = 0;
  float grabX_ = 0;
  bool focusCue_ = false;

 private:
  template <class> friend class plat::rt::ControlArray;
  IndexedEvents* arrayEvents_ = nullptr;
  void ThumbDown(float x);
  void ThumbMove(float x);
  void ThumbUp();
  void TrackUp(float x);
};

class QMacSliderNormal1 : public QMacSliderNormal {
 public:
  QMacSliderNormal1();
  uint32_t BackColor() const { return backColor_; }
  void BackColor(uint32_t v);

 protected:
  void InitProperties() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void WriteProperties(plat::rt::PropertyBag& PropBag) override;

 private:
  uint32_t backColor_ = 0x8000000F;
};
