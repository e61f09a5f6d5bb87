/*
 * Implements a one-thumb picture slider in a full form (track between two caps, 180-twip thumb)
 * and a thin form (thumb only, 135 twips), plus the thin subclass QMacSliderNormal1, which also
 * stores a back colour. The value lives in value_ within min_..max_, and PlaceThumb maps it
 * linearly onto the thumb's left edge; drags, track clicks and thin-form clicks map a left edge
 * back to a value. Moving raises ValueChange and settling raises ValueChangeDone, through a
 * control array's indexed handlers when attached, else through Events. LayoutSlider clears
 * layoutOn_ while it runs, so a Resize raised by its own Size call does not re-enter it.
 */
#include "Controls/widgets/QMacSliderNormal.h"

#include <algorithm>
#include <cstdlib>

#include "Controls/widgets/SliderKeys.h"
#include "Controls/widgets/mWidgetPictures.h"
#include "platform/base/vbmath.h"
#include "platform/runtime/system.h"

using namespace plat;
using namespace plat::rt;

QMacSliderNormal::QMacSliderNormal(bool thin) : thin_(thin) {
  AutoRedraw(true);
  // thin_ picks the layout: the thin form has only the thumb image, while the full form adds the
  // caps and a stretched track 60 twips from the top.
  if (thin_) {
    Layout({Row("midS", midS, tw(0, 0), "")});
  } else {
    BackColor(0x00FCFCFC);
    Layout({
        Row("leftS", leftS, tw(0, 60, 60, 60), ""),
        Row("RightS", RightS, tw(2940, 60, 60, 60), ""),
        Row("imgMain", imgMain, tw(60, 60, 2880, 60), "Stretch = True"),
        Row("midS", midS, tw(0, 0), ""),
    });
    // Only the full form has a track; releasing the mouse on it jumps the thumb there (TrackUp).
    // The thin form handles MouseUp on the control itself instead.
    imgMain.Events.MouseUp = [this](int16_t, int16_t, float x, float) { TrackUp(x); };
  }
  // Both forms drag through the thumb image's own events; ThumbMove treats their x as relative to
  // the thumb.
  midS.Events.MouseDown = [this](int16_t, int16_t, float x, float) { ThumbDown(x); };
  midS.Events.MouseMove = [this](int16_t, int16_t, float x, float) { ThumbMove(x); };
  midS.Events.MouseUp = [this](int16_t, int16_t, float, float) { ThumbUp(); };
}

// The thin form gets only its pointer thumb; the full form also gets the cap and track pictures.
void QMacSliderNormal::Initialize() {
  if (thin_) {
    midS.Picture(mWidgetPictures::PointerThumb(0x00FFFFFF));
    return;
  }
  leftS.Picture(mWidgetPictures::SliderLeftCap());
  RightS.Picture(mWidgetPictures::SliderRightCap());
  imgMain.Picture(mWidgetPictures::SliderTrack());
  midS.Picture(mWidgetPictures::SliderThumb());
}

// The index goes through a local copy, so index_ itself is never handed to the handlers.
void QMacSliderNormal::RaiseChange() {
  int16_t i = index_;
  if (arrayEvents_) RaiseEvent(*arrayEvents_, [](IndexedEvents& e) -> auto& { return e.ValueChange; }, i);
  else RaiseEvent(Events, [](EventsT& e) -> auto& { return e.ValueChange; });
}
void QMacSliderNormal::RaiseDone() {
  int16_t i = index_;
  if (arrayEvents_) RaiseEvent(*arrayEvents_, [](IndexedEvents& e) -> auto& { return e.ValueChangeDone; }, i);
  else RaiseEvent(Events, [](EventsT& e) -> auto& { return e.ValueChangeDone; });
}

// Left edge = (InnerWidth - ThumbWidth) * (value - min) / (max - min), or 0 for an empty range;
// e.g. width 3000, thumb 180, range 0..100, value 25 gives 2820 * 0.25 = 705 twips. Doubles keep
// max - min from overflowing int32.
void QMacSliderNormal::PlaceThumb() {
  double w = InnerWidth() - ThumbWidth();
  double p = max_ == min_ ? 0.0 : w / (static_cast<double>(max_) - min_) * (static_cast<double>(value_) - min_);
  midS.Move(static_cast<float>(p), 0);
}

void QMacSliderNormal::Value(int32_t v) {
  Touch();
  // An equal value returns before clamping or raising anything.
  if (v == value_) return;
  value_ = v;
  // Out-of-range input is clamped, e.g. 150 with max 100 stores 100.
  if (value_ < min_) value_ = min_;
  if (value_ > max_) value_ = max_;
  PlaceThumb();
  PropertyChanged("Value");
  // The thin form raises only ValueChangeDone here; the full form raises both events.
  if (!thin_) RaiseChange();
  RaiseDone();
}

// Raising min pulls the value up to it. Nothing checks min against max, and both events fire even
// if the value did not move.
void QMacSliderNormal::Min(int32_t v) {
  Touch();
  min_ = v;
  if (value_ < min_) value_ = min_;
  PlaceThumb();
  PropertyChanged("Min");
  RaiseChange();
  RaiseDone();
}

// Lowering max pulls the value down to it; as with Min, both events fire whether or not the value
// changed.
void QMacSliderNormal::Max(int32_t v) {
  Touch();
  max_ = v;
  if (max_ < value_) value_ = max_;
  PlaceThumb();
  PropertyChanged("Max");
  RaiseChange();
  RaiseDone();
}

void QMacSliderNormal::Enabled(bool v) {
  UserControl::Enabled(v);
  PropertyChanged("Enabled");
}

void QMacSliderNormal::LayoutSlider() {
  // Turning layout off first keeps the Size call below from re-entering through Resize.
  layoutOn_ = false;
  ScaleMode(1);
  Size(InnerWidth(), FixedHeight());
  float w = InnerWidth();
  if (!thin_) {
    leftS.Move(0, 60);
    RightS.Move(w - 60, 60);
    imgMain.Move(60, 60, w - 120 > 0 ? w - 120 : 0, 60);
  }
  PlaceThumb();
  layoutOn_ = true;
}

void QMacSliderNormal::Resize() {
  if (layoutOn_) LayoutSlider();
}

// The first Size runs with layout still off; the second, 200 pixels in twips, runs with it on.
void QMacSliderNormal::InitProperties() {
  min_ = 0;
  max_ = 100;
  Value(0);
  Size(InnerWidth(), FixedHeight());
  layoutOn_ = true;
  Size(200 * Screen().TwipsPerPixelX(), FixedHeight());
  ScaleMode(1);
}

// The range is read before Value, so the stored value is clamped against the stored range. Enabled
// is only ever switched off here.
void QMacSliderNormal::ReadProperties(PropertyBag& b) {
  min_ = b.ReadProperty("Min", Variant(int32_t{0})).ToLong();
  max_ = b.ReadProperty("Max", Variant(int32_t{100})).ToLong();
  bool en = b.ReadProperty("Enabled", Variant(true)).ToBool();
  if (!en) UserControl::Enabled(false);
  layoutOn_ = true;
  LayoutSlider();
  // LayoutSlider has already run, so PlaceThumb inside Value works from the final width.
  Value(b.ReadProperty("Value", Variant(int32_t{0})).ToLong());
  Refresh();
}

// Each default matches the one ReadProperties reads with, so default values are not stored.
void QMacSliderNormal::WriteProperties(PropertyBag& b) {
  b.WriteProperty("Min", Variant(min_), Variant(int32_t{0}));
  b.WriteProperty("Max", Variant(max_), Variant(int32_t{100}));
  b.WriteProperty("Value", Variant(value_), Variant(int32_t{0}));
  b.WriteProperty("Enabled", Variant(UserControl::Enabled()), Variant(true));
}

// ---- keyboard ---------------------------------------------------------------------

void QMacSliderNormal::KeyDown(int16_t& KeyCode, int16_t) {
  if (!Enabled()) return;
  // A page is a fifth of the range, at least 1, computed in 64 bits: 0..100 gives 20, 0..3 gives
  // 1.
  const int64_t page = std::max<int64_t>(1, std::abs(int64_t{max_} - min_) / 5);
  auto to = sliderkeys::Target(KeyCode, value_, page, min_, max_);
  if (!to) return;
  int64_t v = *to;
  // A key that Target handles is swallowed; any other key returns above and passes on.
  KeyCode = 0;
  // At an end the key changes nothing and raises nothing.
  if (min_ <= max_) v = std::clamp<int64_t>(v, min_, max_);
  // std::clamp needs lo <= hi, hence the guard for an inverted range.
  if (v != value_) Value(static_cast<int32_t>(v));
}

// The mark is drawn on the AutoRedraw canvas after clearing it, then shown through the base
// Refresh, since this class's Refresh only places the thumb.
void QMacSliderNormal::GotFocus() {
  focusCue_ = sliderkeys::FocusByKeys();
  if (!focusCue_) return;
  Cls();
  RECT cr;
  GetClientRect(hWnd(), &cr);
  sliderkeys::Mark(hDC(), cr);
  UserControl::Refresh();
}

void QMacSliderNormal::LostFocus() {
  if (!focusCue_) return;
  focusCue_ = false;
  Cls();
  UserControl::Refresh();
}

// ---- mouse ------------------------------------------------------------------------

void QMacSliderNormal::ThumbDown(float x) {
  // The value at press lets ThumbUp raise ValueChangeDone only when the drag changed it; grabX_
  // keeps the grab offset inside the thumb.
  pressValue_ = value_;
  grabX_ = x;
  dragging_ = true;
}

void QMacSliderNormal::ThumbMove(float x) {
  if (!dragging_) return;
  float w = InnerWidth() - ThumbWidth();
  float cur = midS.Left();
  // New left = current left + (x - grabX_), clamped to the travel.
  double p = static_cast<double>(cur) + x - grabX_;
  if (p < 0) p = 0;
  if (p > w) p = w;
  if (max_ != min_) {
    float s = static_cast<float>(static_cast<double>(w) / (static_cast<double>(max_) - min_));
    // Value = min + left / twips-per-unit; e.g. travel 2820 over 0..100 gives 28.2 per unit, so
    // left 705 gives 25. Only ValueChange fires while dragging.
    int32_t v = CLng(static_cast<double>(min_) + p / static_cast<double>(s));
    if (v != value_) {
      value_ = v;
      RaiseChange();
    }
  }
  if (static_cast<float>(p) != midS.Left()) midS.Move(static_cast<float>(p), 0);
}

void QMacSliderNormal::ThumbUp() {
  if (!dragging_) return;
  dragging_ = false;
  // A press and release that leaves the value unchanged raises nothing.
  if (value_ != pressValue_) RaiseDone();
}

// The click x is taken as the new thumb left, capped at InnerWidth minus the 180-twip thumb.
void QMacSliderNormal::TrackUp(float x) {
  float w = InnerWidth() - 180;
  double p = x;
  if (p < 0) p = 0;
  if (p > w) p = w;
  midS.Move(static_cast<float>(p), 0);
  if (w <= 0) return;
  // E.g. width 3000 (travel 2820), range 0..100, x 1410 gives 50, raising both events. With no
  // travel the thumb moves but the value stays.
  int32_t v = CLng(static_cast<double>(min_) + (static_cast<double>(max_) - min_) * p / w);
  if (v != value_) {
    value_ = v;
    RaiseChange();
    RaiseDone();
  }
}

void QMacSliderNormal::MouseUp(int16_t, int16_t, float X, float) {
  if (!thin_) return;
  float w = InnerWidth() - 135;
  // Subtracting half of the 135-twip thumb centres it on the click; e.g. width 2835 (travel 2700),
  // X 1417.5 gives left 1350.
  double p = static_cast<double>(X) - 67.5;
  if (p < 0) p = 0;
  if (p > w) p = w;
  midS.Move(static_cast<float>(p), 0);
  if (w <= 0) return;
  // For 0..100 that left gives 50. Here only ValueChange is raised.
  int32_t v = CLng(static_cast<double>(min_) + (static_cast<double>(max_) - min_) * p / w);
  if (v != value_) {
    value_ = v;
    RaiseChange();
  }
}

// ---- the thin slider --------------------------------------------------------------

QMacSliderNormal1::QMacSliderNormal1() : QMacSliderNormal(true) { Canvas::BackColor(backColor_); }

// The colour is kept in backColor_ so WriteProperties can store it.
void QMacSliderNormal1::BackColor(uint32_t v) {
  backColor_ = v;
  Canvas::BackColor(v);
  PropertyChanged("BackColor");
}

void QMacSliderNormal1::InitProperties() {
  QMacSliderNormal::InitProperties();
  BackColor(0x8000000F);
}

// Unlike the base, the stored value is assigned directly, without Value's clamp or events;
// LayoutSlider then places the thumb from it.
void QMacSliderNormal1::ReadProperties(PropertyBag& b) {
  min_ = b.ReadProperty("Min", Variant(int32_t{0})).ToLong();
  max_ = b.ReadProperty("Max", Variant(int32_t{100})).ToLong();
  backColor_ = static_cast<uint32_t>(b.ReadProperty("BackColor", Variant(int32_t(0x8000000F))).ToLong());
  Canvas::BackColor(backColor_);
  value_ = b.ReadProperty("Value", Variant(int32_t{0})).ToLong();
  bool en = b.ReadProperty("Enabled", Variant(true)).ToBool();
  if (!en) UserControl::Enabled(false);
  layoutOn_ = true;
  LayoutSlider();
  Refresh();
}

void QMacSliderNormal1::WriteProperties(PropertyBag& b) {
  QMacSliderNormal::WriteProperties(b);
  b.WriteProperty("BackColor", Variant(static_cast<int32_t>(backColor_)), Variant(int32_t(0x8000000F)));
}
