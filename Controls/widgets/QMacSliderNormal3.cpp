/*
 * Implements a three-thumb slider: left (index 0) and right (index 2) thumbs bound a range, and an
 * optional middle thumb (index 1) sits between them at a place given by the ratio percent_.
 * Visibility of the left and middle images is the HasLeft and HasMid state, and hiding the left
 * also hides the middle. Moving an end thumb reapplies the ratio, so the middle follows it. The
 * keyboard and mouse move the middle thumb by setting the ratio, which SetPercent turns back into
 * a value. All changes end in SetValue, which raises the indexed ValueChange.
 */
#include "Controls/widgets/QMacSliderNormal3.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "Controls/widgets/SliderKeys.h"
#include "Controls/widgets/mWidgetPictures.h"
#include "platform/base/vbmath.h"
#include "platform/runtime/system.h"

using namespace plat;
using namespace plat::rt;

// The handlers capture the thumb index k, so one set of methods serves all three thumbs. Releasing
// a thumb only ends its drag and raises nothing.
QMacSliderNormal3::QMacSliderNormal3() {
  AutoRedraw(true);
  Layout({
      Row("imgLeft", imgLeft, tw(0, 0), ""),
      Row("imgMid", imgMid, tw(0, 0), ""),
      Row("imgRight", imgRight, tw(0, 0), ""),
  });
  for (int k = 0; k < 3; ++k) {
    thumb_[k]->Events.MouseDown = [this, k](int16_t, int16_t, float x, float) { ThumbDown(k, x); };
    thumb_[k]->Events.MouseMove = [this, k](int16_t, int16_t, float x, float) { ThumbMove(k, x); };
    thumb_[k]->Events.MouseUp = [this, k](int16_t, int16_t, float, float) { dragging_[k] = false; };
  }
}

void QMacSliderNormal3::Initialize() {
  imgLeft.Picture(mWidgetPictures::PointerThumb(0x00000000));
  imgMid.Picture(mWidgetPictures::PointerThumb(0x00858585));
  imgRight.Picture(mWidgetPictures::PointerThumb(0x00FFFFFF));
}

void QMacSliderNormal3::RaiseChange(int16_t& Index) {
  RaiseEvent(Events, [](EventsT& e) -> auto& { return e.ValueChange; }, Index);
}

// Twips per unit as (W() - T()) / (max - min); the callers test max_ == min_ before dividing by
// it.
float QMacSliderNormal3::Step() const {
  return static_cast<float>((static_cast<double>(W()) - T()) / (static_cast<double>(max_) - min_));
}

// Left = (v - min) / (max - min) * (W() - T()); e.g. W() - T() = 2880, range 0..255, v 85 gives
// 960.
void QMacSliderNormal3::PlaceThumb(int k) {
  double p = max_ == min_ ? 0.0
                          : (static_cast<double>(v_[k]) - min_) / (static_cast<double>(max_) - min_) * (W() - T());
  thumb_[k]->Move(static_cast<float>(p), 0);
}

// An index outside 0..2 reads as 0.
int32_t QMacSliderNormal3::Value(int16_t Index) const {
  if (Index < 0 || Index > 2) return 0;
  return v_[Index];
}

void QMacSliderNormal3::Value(int16_t Index, int32_t v) { SetValue(Index, v); }

void QMacSliderNormal3::SetValue(int16_t& Index, int32_t v) {
  // l and m are 1 when the left or middle thumb is shown, and reserve room between the ends. E.g.
  // with a middle thumb and right value 100, the left is capped at 98, leaving 99 for the middle.
  int32_t l = HasLeft() ? 1 : 0, m = HasMid() ? 1 : 0;
  if (Index == 0 || Index == 2) {
    if (Index == 0) {
      if (v > v_[2] - 1 - m) v = v_[2] - 1 - m;
      if (v < min_) v = min_;
      else if (v > max_ - 1 - m) v = max_ - 1 - m;
      if (v == v_[0]) return;
    } else {
      if (v < v_[0] + l + m) v = v_[0] + l + m;
      if (v < min_ + l + m) v = min_ + l + m;
      else if (v > max_) v = max_;
      if (v == v_[2]) return;
    }
    // The ratio is read before the end moves and set again after it, so the middle thumb keeps its
    // proportion. Percent() reads 0 when the thumbs are out of order.
    float p = Percent();
    v_[Index] = v;
    PlaceThumb(Index);
    Percent(p);
    RaiseChange(Index);
    return;
  }
  if (Index == 1) {
    // The middle value is kept strictly between the ends and within min+1..max-1, and is stored
    // and raised even when it is unchanged.
    if (!HasMid()) return;
    if (v < v_[0] + 1) v = v_[0] + 1;
    else if (v > v_[2] - 1) v = v_[2] - 1;
    if (v < min_ + 1) v = min_ + 1;
    else if (v > max_ - 1) v = max_ - 1;
    v_[1] = v;
    PlaceThumb(1);
    RaiseChange(Index);
    return;
  }
  // Any other index raises the event without storing anything.
  RaiseChange(Index);
}

// percent_ counts only while the middle thumb is shown and min <= left < middle < right <= max;
// otherwise the ratio reads as 0.
float QMacSliderNormal3::Percent() const {
  if (HasMid() && min_ <= v_[0] && v_[0] < v_[1] && v_[1] < v_[2] && v_[2] <= max_) return percent_;
  return 0;
}

void QMacSliderNormal3::SetPercent(float v) {
  // A ratio of -1 would put the middle value at an infinite distance: refused.
  if (static_cast<double>(v) + 1.0 == 0.0) return;
  // The ratio is (right - mid) / (mid - left), so mid = left + (right - left) / (ratio + 1); e.g.
  // 0, 255 and ratio 1 give 127.5, rounded by CLng. The ratio is stored even without a middle
  // thumb.
  percent_ = v;
  if (HasMid()) {
    int16_t one = 1;
    double mid = v_[0] + (static_cast<double>(v_[2]) - v_[0]) / (static_cast<double>(v) + 1.0);
    // A non-finite result, or one beyond int32, falls back to the right value, which SetValue then
    // clamps to right - 1.
    if (!std::isfinite(mid) || std::fabs(mid) > 2147483647.0) mid = v_[2];
    SetValue(one, CLng(mid));
  }
}

void QMacSliderNormal3::Percent(float v) {
  SetPercent(v);
  PropertyChanged("Percent");
}

bool QMacSliderNormal3::HasLeft() const { return imgLeft.Visible(); }
// Hiding the left thumb also hides the middle one; showing it leaves the middle as it was.
void QMacSliderNormal3::HasLeft(bool v) {
  imgLeft.Visible(v);
  if (!v) HasMid(false);
  PropertyChanged("HasLeft");
}
bool QMacSliderNormal3::HasMid() const { return imgMid.Visible(); }
void QMacSliderNormal3::HasMid(bool v) {
  imgMid.Visible(v);
  PropertyChanged("HasMid");
}

// Min and Max only store; the thumbs move at the next Refresh or Resize, and the values are not
// clamped.
void QMacSliderNormal3::Min(int32_t v) {
  min_ = v;
  PropertyChanged("Min");
}
void QMacSliderNormal3::Max(int32_t v) {
  max_ = v;
  PropertyChanged("Max");
}
void QMacSliderNormal3::BackColor(uint32_t v) {
  Canvas::BackColor(v);
  PropertyChanged("BackColor");
}
void QMacSliderNormal3::Enabled(bool v) {
  UserControl::Enabled(v);
  PropertyChanged("Enabled");
}

// The middle thumb is placed through SetPercent, so with HasMid each Refresh raises ValueChange
// for index 1.
void QMacSliderNormal3::Refresh() {
  PlaceThumb(0);
  SetPercent(percent_);
  PlaceThumb(2);
}

void QMacSliderNormal3::Resize() {
  if (!layoutOn_) return;
  // Clearing layoutOn_ keeps the Size call below from re-entering; the height is fixed at 8 pixels
  // in twips.
  layoutOn_ = false;
  ScaleMode(1);
  Size(InnerWidth(), 8 * Screen().TwipsPerPixelY());
  Refresh();
  layoutOn_ = true;
}

void QMacSliderNormal3::InitProperties() {
  min_ = 0;
  max_ = 255;
  v_[0] = 0;
  v_[2] = 255;
  percent_ = 1;
  Size(InnerWidth(), 8 * Screen().TwipsPerPixelY());
  // The first Size runs with layout off, the second with it on.
  layoutOn_ = true;
  Size(200 * Screen().TwipsPerPixelX(), 8 * Screen().TwipsPerPixelY());
  BackColor(0x8000000F);
}

void QMacSliderNormal3::ReadProperties(PropertyBag& b) {
  min_ = b.ReadProperty("Min", Variant(int32_t{0})).ToLong();
  max_ = b.ReadProperty("Max", Variant(int32_t{100})).ToLong();
  Canvas::BackColor(static_cast<uint32_t>(b.ReadProperty("BackColor", Variant(int32_t(0x8000000F))).ToLong()));
  // The ends start at the full range, so the Value calls below clamp against sensible neighbours.
  v_[0] = min_;
  v_[2] = max_;
  // HasMid comes before HasLeft so that a false HasLeft still ends with the middle hidden.
  HasMid(b.ReadProperty("HasMid", Variant(true)).ToBool());
  HasLeft(b.ReadProperty("HasLeft", Variant(true)).ToBool());
  // The right is read first, so the left clamps against the final right value.
  Value(2, b.ReadProperty("ValueRight", Variant(max_)).ToLong());
  Value(0, b.ReadProperty("ValueLeft", Variant(min_)).ToLong());
  Percent(b.ReadProperty("Percent", Variant(1.0f)).ToSingle());
  if (!b.ReadProperty("Enabled", Variant(true)).ToBool()) UserControl::Enabled(false);
  layoutOn_ = true;
  Resize();
}

void QMacSliderNormal3::WriteProperties(PropertyBag& b) {
  b.WriteProperty("Min", Variant(min_), Variant(int32_t{0}));
  b.WriteProperty("Max", Variant(max_), Variant(int32_t{100}));
  b.WriteProperty("HasMid", Variant(HasMid()), Variant(true));
  b.WriteProperty("HasLeft", Variant(HasLeft()), Variant(true));
  // The end defaults are the current range, matching the defaults ReadProperties reads with.
  b.WriteProperty("ValueLeft", Variant(v_[0]), Variant(min_));
  b.WriteProperty("ValueRight", Variant(v_[2]), Variant(max_));
  b.WriteProperty("Percent", Variant(Percent()), Variant(1.0f));
  b.WriteProperty("Enabled", Variant(UserControl::Enabled()), Variant(true));
  b.WriteProperty("BackColor", Variant(static_cast<int32_t>(Canvas::BackColor())), Variant(int32_t(0x8000000F)));
}

// ---- keyboard ---------------------------------------------------------------------

void QMacSliderNormal3::KeyDown(int16_t& KeyCode, int16_t) {
  if (!Enabled()) return;
  // key_ is the thumb that keys act on. When it is unset or its thumb is hidden, it falls back to
  // the left, or to the right when the left is hidden.
  const bool shown[3] = {HasLeft(), HasMid(), true};
  if (key_ < 0 || !shown[key_]) key_ = HasLeft() ? 0 : 2;
  if (KeyCode == VK_SPACE) {
    // Space steps to the next shown thumb and wraps (0, 1, 2, 0); the right is always shown, so
    // the loop ends.
    do key_ = (key_ + 1) % 3;
    while (!shown[key_]);
    KeyCode = 0;
    DrawCue();
    return;
  }
  // A page is a fifth of the range, at least 1, computed in 64 bits.
  const int64_t page = std::max<int64_t>(1, std::abs(int64_t{max_} - min_) / 5);
  const int64_t now = v_[key_];
  auto to = sliderkeys::Target(KeyCode, now, page, min_, max_);
  if (!to) return;
  int64_t v = *to;
  KeyCode = 0;
  // E.g. ends 0 and 255 with target 100 give ratio 155 / 100 = 1.55.
  if (key_ == 1) {
    // The middle thumb stays between the others; it moves by its ratio.
    const int64_t m = std::clamp<int64_t>(v, int64_t{v_[0]} + 1, int64_t{v_[2]} - 1);
    if (m != now && m > v_[0] && m < v_[2])
      Percent(static_cast<float>(static_cast<double>(v_[2] - m) / static_cast<double>(m - v_[0])));
  } else {
    // The ends are clamped to int32 before narrowing; Value then applies the neighbour limits.
    v = std::clamp<int64_t>(v, INT32_MIN, INT32_MAX);
    if (v != now) Value(static_cast<int16_t>(key_), static_cast<int32_t>(v));
  }
  DrawCue();
}

void QMacSliderNormal3::DrawCue() {
  Cls();
  // The canvas is always cleared; the mark is drawn only with the cue on and this window focused,
  // 2 pixels beyond each side of the key thumb, converted from twips.
  if (focusCue_ && key_ >= 0 && hWnd() && GetFocus() == hWnd()) {
    const int x = static_cast<int>(std::lround(thumb_[key_]->Left() / Screen().TwipsPerPixelX()));
    const int w = static_cast<int>(std::lround(T() / Screen().TwipsPerPixelX()));
    RECT cr;
    GetClientRect(hWnd(), &cr);
    RECT r{x - 2, 0, x + w + 2, cr.bottom};
    sliderkeys::Mark(hDC(), r);
  }
  UserControl::Refresh();
}

void QMacSliderNormal3::GotFocus() {
  focusCue_ = sliderkeys::FocusByKeys();
  // Same fallback for key_ as in KeyDown.
  if (key_ < 0 || (key_ == 0 && !HasLeft()) || (key_ == 1 && !HasMid())) key_ = HasLeft() ? 0 : 2;
  if (focusCue_) DrawCue();
}

void QMacSliderNormal3::LostFocus() {
  if (!focusCue_) return;
  focusCue_ = false;
  DrawCue();
}

// ---- mouse ------------------------------------------------------------------------

void QMacSliderNormal3::ThumbDown(int k, float x) {
  // Pressing a thumb makes it the key thumb and removes any keyboard cue.
  key_ = k;
  if (focusCue_) {
    focusCue_ = false;
    DrawCue();
  }
  dragging_[k] = true;
  grabX_ = x;
}

void QMacSliderNormal3::ThumbMove(int k, float x) {
  if (!dragging_[k]) return;
  float wt = W() - T();
  double p = static_cast<double>(thumb_[k]->Left()) + x - grabX_;
  if (p < 0) p = 0;
  if (p > wt) p = wt;
  // An end thumb is placed by PlaceThumb from its clamped value, not moved to p directly, so it
  // snaps to whole values.
  if (k != 1) {
    if (max_ == min_) return;
    int32_t v = CLng(min_ + p / static_cast<double>(Step()));
    if (v != Value(static_cast<int16_t>(k))) Value(static_cast<int16_t>(k), v);
    return;
  }
  // The middle stays at least one pixel inside the ends, and its position becomes a ratio; e.g.
  // ends at 0 and 2880 with p 960 give 2.
  double l0 = thumb_[0]->Left(), l2 = thumb_[2]->Left(), tx = Screen().TwipsPerPixelX();
  if (p <= l0) p = l0 + tx;
  if (p >= l2) p = l2 - tx;
  Percent(static_cast<float>((l2 - p) / (p - l0)));
}

void QMacSliderNormal3::MouseUp(int16_t Button, int16_t, float X, float) {
  if (Button != 1) return;
  double x = X;
  if (x < 0 || x > W()) return;
  double l0 = thumb_[0]->Left(), l1 = thumb_[1]->Left(), l2 = thumb_[2]->Left();
  int k;
  // The nearest thumb is chosen. With the left hidden only the right can move; without a middle
  // the left wins ties; otherwise the distances are rounded, the left wins any tie, and the middle
  // wins a tie with the right.
  if (!HasLeft()) k = 2;
  else if (!HasMid()) k = std::fabs(l2 - x) >= std::fabs(x - l0) ? 0 : 2;
  else {
    double d0 = std::nearbyint(std::fabs(x - l0)), d1 = std::nearbyint(std::fabs(x - l1)), d2 = std::nearbyint(std::fabs(x - l2));
    if (d0 <= d1 && d0 <= d2) k = 0;
    else k = d1 > d2 ? 2 : 1;
  }
  // The click x becomes the thumb's new left edge, capped at W() - T().
  if (x > W() - T()) x = W() - T();
  if (k != 1) {
    if (max_ == min_) return;
    int32_t v = CLng(min_ + x / static_cast<double>(Step()));
    if (v != Value(static_cast<int16_t>(k))) Value(static_cast<int16_t>(k), v);
    return;
  }
  double tx = Screen().TwipsPerPixelX();
  if (x <= l0) x = l0 + tx;
  if (x >= l2) x = l2 - tx;
  Percent(static_cast<float>((l2 - x) / (x - l0)));
}
