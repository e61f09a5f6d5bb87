// Thin slider with a left, a middle and a right thumb on one scale; the
// middle thumb is placed by the ratio Percent between the outer two.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/runtime/controls.h"
#include "platform/runtime/usercontrol.h"

class QMacSliderNormal3 : public plat::rt::UserControl {
 public:
  struct EventsT {
    std::function<void(int16_t& Index)> ValueChange;
  } Events;

  plat::rt::Image imgLeft, imgMid, imgRight;

  QMacSliderNormal3();

  int32_t Value(int16_t Index) const;
  // Raises ValueChange with a copy of Index (the caller's variable).
  void Value(int16_t Index, int32_t v);
  float Percent() const;
  void Percent(float v);
  bool HasLeft() const;
  void HasLeft(bool v);
  bool HasMid() const;
  void HasMid(bool v);
  int32_t Min() const { return min_; }
  void Min(int32_t v);
  int32_t Max() const { return max_; }
  void Max(int32_t v);
  uint32_t BackColor() const { return Canvas::BackColor(); }
  void BackColor(uint32_t v);
  bool Enabled() const { return plat::rt::UserControl::Enabled(); }
  void Enabled(bool v) override;
  void Refresh() override;

  float ThumbLeft(int k) const { return thumb_[k]->Left(); }
  // The thumb the keys move (the last one pressed; Space passes to the
  // next), and whether its focus rectangle is drawn.
  int KeyThumb() const { return key_; }
  bool FocusCueShown() const { return focusCue_; }

 protected:
  void Initialize() override;
  void InitProperties() override;
  void ReadProperties(plat::rt::PropertyBag& PropBag) override;
  void WriteProperties(plat::rt::PropertyBag& PropBag) override;
  void Resize() override;
  void MouseUp(int16_t Button, int16_t Shift, float X, float Y) override;
  // Keys move the key thumb as on a trackbar: Left and Up down by 1, Right
  // and Down up by 1, Page Up and Page Down by a fifth of the range, Home
  // and End as far as the other thumbs let it; Space takes the next thumb.
  void KeyDown(int16_t& KeyCode, int16_t Shift) override;
  // A dotted rectangle round the key thumb while the keyboard gave the
  // control the focus.
  void GotFocus() override;
  void LostFocus() override;

 private:
  void DrawCue();
  void SetValue(int16_t& Index, int32_t v);
  void RaiseChange(int16_t& Index);
  void PlaceThumb(int k);
  void SetPercent(float v);
  float W() const { return InnerWidth(); }
  float T() const { return 135.0f; }
  float Step() const;
  void ThumbDown(int k, float x);
  void ThumbMove(int k, float x);

  plat::rt::Image* thumb_[3] = {&imgLeft, &imgMid, &imgRight};
  int32_t min_ = 0, max_ = 100;
  int32_t v_[3] = {0, 0, 100};
  float percent_ = 1;
  bool layoutOn_ = false;
  bool dragging_[3] = {false, false, false};
  float grabX_ = 0;
  int key_ = -1;  // -1: the first visible thumb
  bool focusCue_ = false;
};
