/*
 * A signed slider whose value runs from -Range to +Range. The value maps linearly to the thumb's
 * left edge across the inner width less the 180-twip thumb. The value setter, keys, thumb drags
 * and track releases all change it. ValueChange follows each change. ValueChangeDone follows the
 * setter, a track release, a key, or the end of a drag that changed the value. LayoutSlider places
 * the five pictures, and LayoutOn_ keeps Resize from re-entering it.
 */
#include "dialogs/adjust/QMacSlider.h"

#include <algorithm>

#include "Controls/widgets/SliderKeys.h"
#include "Controls/widgets/mWidgetPictures.h"
#include "platform/base/vbmath.h"
#include "platform/runtime/core/stdpicture.h"

using namespace plat;
using namespace plat::rt;

namespace {

// The centre mark: a one-pixel grey line, five pixels tall.
rt::Picture CentreMark() {
  const uint32_t g = 0xFF9B9B9B;
  const uint32_t px[5] = {g, g, g, g, g};
  return rt::StdPicture::FromPixels(1, 5, px);
}

constexpr float kThumb = 180;  // thumb width, twips

}  // namespace

QMacSlider::QMacSlider() {
  AutoRedraw(true);
  BackColor(0x00FCFCFC);
  Layout({
      Row("leftS", leftS, tw(0, 60, 60, 60), ""),
      Row("RightS", RightS, tw(2940, 60, 60, 60), ""),
      Row("imgMain", imgMain, tw(60, 60, 2880, 60), "Stretch = True"),
      Row("lineS", lineS, tw(1492, 60, 15, 75), ""),
      Row("midS", midS, tw(0, 0, 180, 150), ""),
  });
  midS.Events.MouseDown = [this](int16_t, int16_t, float x, float) { ThumbDown(x); };
  midS.Events.MouseMove = [this](int16_t, int16_t, float x, float) { ThumbMove(x); };
  midS.Events.MouseUp = [this](int16_t, int16_t, float, float) { ThumbUp(); };
  imgMain.Events.MouseUp = [this](int16_t, int16_t, float x, float) { TrackUp(x); };
}

void QMacSlider::Initialize() {
  // Ten pixels at 15 twips each: the height LayoutSlider forces.
  FixedHeight_ = 10.0f * 15;
  leftS.Picture(mWidgetPictures::SliderLeftCap());
  RightS.Picture(mWidgetPictures::SliderRightCap());
  imgMain.Picture(mWidgetPictures::SliderTrack());
  lineS.Picture(CentreMark());
  midS.Picture(mWidgetPictures::SliderThumb());
}

double QMacSlider::ThumbPosition(int32_t v) const {
  // A slider without a span keeps its thumb at the left end.
  if (Range_ == 0) return 0;
  const double w = InnerWidth() - kThumb;
  // With Range 100 and an inner width of 3000, w is 2820. Value 0 gives 1410 (the centre), -100
  // gives 0 and 100 gives 2820.
  return w / (2.0 * Range_) * (static_cast<double>(Range_) + v);
}

void QMacSlider::Range(int32_t v) {
  Range_ = v;
  PropertyChanged("Range");
}

void QMacSlider::Value(int32_t v) {
  if (v == Value_) return;
  // Values outside -Range..Range are pinned before storing. The setter raises both events, then
  // moves the thumb.
  if (v > Range_) v = Range_;
  if (v < -Range_) v = -Range_;
  Value_ = v;
  Raise([](auto& e) -> auto& { return e.ValueChange; });
  Raise([](auto& e) -> auto& { return e.ValueChangeDone; });
  midS.Move(static_cast<float>(ThumbPosition(Value_)), 0);
  PropertyChanged("Value");
}

void QMacSlider::LayoutSlider() {
  // Size below triggers Resize. Clearing LayoutOn_ first stops that Resize from running the layout
  // again.
  LayoutOn_ = false;
  ScaleMode(1);
  Size(InnerWidth(), FixedHeight_);
  const float w = InnerWidth();
  leftS.Move(0, 60, 60, 60);
  RightS.Move(w - 60, 60, 60, 60);
  imgMain.Move(60, 60, w - 120 > 0 ? w - 120 : 0, 60);
  // The centre mark sits at half of the rounded width less its own 15 twips: a width of 3000 gives
  // 1492.5.
  lineS.Move(static_cast<float>(Round(static_cast<double>(w) - 15) / 2.0), 60, 15, 75);
  midS.Move(static_cast<float>(ThumbPosition(Value_)), 0);
  LayoutOn_ = true;
}

void QMacSlider::Resize() {
  if (LayoutOn_) LayoutSlider();
}

void QMacSlider::InitProperties() {
  Range_ = 100;
  Value_ = 0;
  LayoutOn_ = true;
  // 200 pixels at 15 twips: a new slider is 3000 twips wide.
  Size(200.0f * 15, FixedHeight_);
  ScaleMode(1);
  LayoutSlider();
}

void QMacSlider::ReadProperties(PropertyBag& b) {
  // Stored values are taken as they are: no clamping, no events.
  Range_ = b.ReadProperty("Range", Variant(int32_t{100})).ToLong();
  Value_ = b.ReadProperty("Value", Variant(int32_t{0})).ToLong();
  LayoutOn_ = true;
  LayoutSlider();
}

void QMacSlider::WriteProperties(PropertyBag& b) {
  b.WriteProperty("Range", Variant(Range_), Variant(int32_t{100}));
  b.WriteProperty("Value", Variant(Value_), Variant(int32_t{0}));
}

// ---- keyboard ---------------------------------------------------------------------

void QMacSlider::KeyDown(int16_t& KeyCode, int16_t) {
  if (!Enabled()) return;
  // The page step is 2 x Range / 5, at least 1. Range 100 steps by 40, a fifth of the 200-wide
  // span. The target is then held to -|Range|..|Range|.
  const int64_t r = std::abs(int64_t{Range_});
  auto to = sliderkeys::Target(KeyCode, Value_, std::max<int64_t>(1, 2 * int64_t{Range_} / 5), -int64_t{Range_}, Range_);
  if (!to) return;
  // The key is consumed once it maps to a move, even when the value is already at the end.
  KeyCode = 0;
  // At an end the key changes nothing and raises nothing.
  const int32_t v = static_cast<int32_t>(std::clamp(*to, -r, r));
  if (v != Value_) Value(v);
}

void QMacSlider::GotFocus() {
  // The mark is drawn only when FocusByKeys reports keyboard focus. Cls clears the AutoRedraw
  // surface first.
  FocusCue_ = sliderkeys::FocusByKeys();
  if (!FocusCue_) return;
  Cls();
  RECT cr;
  GetClientRect(hWnd(), &cr);
  sliderkeys::Mark(hDC(), cr);
  UserControl::Refresh();
}

void QMacSlider::LostFocus() {
  if (!FocusCue_) return;
  FocusCue_ = false;
  Cls();
  UserControl::Refresh();
}

// ---- mouse ------------------------------------------------------------------------

void QMacSlider::ThumbDown(float x) {
  // PressValue_ lets ThumbUp raise ValueChangeDone only when the drag ended on a different value.
  PressValue_ = Value_;
  Dragging_ = true;
  DownX_ = x;
}

void QMacSlider::ThumbMove(float x) {
  if (!Dragging_) return;
  const float w = InnerWidth() - kThumb;
  // x is measured inside the thumb, so the offset from DownX_ keeps the grab point. A thumb at
  // 1410 grabbed at 90 and moved to 140 gives c = 1460.
  double c = static_cast<double>(midS.Left()) + x - DownX_;
  if (c < 0) c = 0;
  if (c > w) c = w;
  if (Range_ != 0 && w > 0) {
    // With w = 2820 and Range 100, s = 14.1. c = 1460 gives 103.55 - 100, which rounds to 4.
    const float s = static_cast<float>(static_cast<double>(w) / (2.0 * Range_));
    const int32_t v = CLng(c / static_cast<double>(s) - Range_);
    if (v != Value_) {
      Value_ = v;
      Raise([](auto& e) -> auto& { return e.ValueChange; });
    }
  }
  // With Range 0 or no width, the thumb still follows the mouse but the value stays.
  if (static_cast<float>(c) != midS.Left()) midS.Move(static_cast<float>(c), 0);
}

void QMacSlider::ThumbUp() {
  if (!Dragging_) return;
  Dragging_ = false;
  if (Value_ != PressValue_) Raise([](auto& e) -> auto& { return e.ValueChangeDone; });
}

void QMacSlider::TrackUp(float x) {
  const float w = InnerWidth() - kThumb;
  // The release point is taken directly as the thumb's left edge. With Range 100 and w = 2820, x =
  // 705 gives 2 x 100 x 705 / 2820 - 100 = -50.
  double p = x;
  // A release dragged past either end of the track stops at that end.
  if (p > w) p = w;
  if (p < 0) p = 0;
  midS.Move(static_cast<float>(p), 0);
  // The thumb has already moved. Only the value computation is skipped when there is no width,
  // avoiding the division by w.
  if (w <= 0) return;
  const int32_t v = CLng(2.0 * Range_ * p / w - Range_);
  if (v == Value_) return;
  Value_ = v;
  Raise([](auto& e) -> auto& { return e.ValueChange; });
  Raise([](auto& e) -> auto& { return e.ValueChangeDone; });
}
