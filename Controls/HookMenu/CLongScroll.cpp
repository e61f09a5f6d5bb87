/*
 * Keeps a 32-bit Min, Max, Value and step sizes and drives a scroll bar whose own values are
 * 16-bit by mapping between the two ranges. Attaching a bar resets it to 0..32767 and makes
 * OnClient its listener. Value, Min and Max push the wrapper's value onto the bar through
 * PositionOf and WritePosition, while OnClient turns the bar's moves back into a 32-bit value.
 * Both directions first read the bar into the snapshot sb_, and updating_ is raised around each
 * write to the bar so that the event it causes is ignored.
 */
#include "Controls/HookMenu/CLongScroll.h"

#include <cmath>
#include <cstdlib>

#include "platform/runtime/builtin.h"
#include "platform/runtime/core/err.h"

namespace {

// The run time's scroll bar seen through IScrollBarClient.
class RuntimeBar : public IScrollBarClient {
 public:
  explicit RuntimeBar(plat::rt::ScrollBarBase& bar) : bar_(bar) {}
  int16_t Value() const override { return bar_.Value(); }
  void Value(int16_t v) override { bar_.Value(v); }
  int16_t Min() const override { return bar_.Min(); }
  void Min(int16_t v) override { bar_.Min(v); }
  int16_t Max() const override { return bar_.Max(); }
  void Max(int16_t v) override { bar_.Max(v); }
  int16_t SmallChange() const override { return bar_.SmallChange(); }
  void SmallChange(int16_t v) override { bar_.SmallChange(v); }
  int16_t LargeChange() const override { return bar_.LargeChange(); }
  void LargeChange(int16_t v) override { bar_.LargeChange(v); }
  // Change receives a copy and Scroll the moved original, so the copy must come first; a nullptr
  // listener clears both events.
  void SetListener(std::function<void()> f) override {
    bar_.Events.Change = f;
    bar_.Events.Scroll = std::move(f);
  }

 private:
  plat::rt::ScrollBarBase& bar_;
};

}  // namespace

// A null control detaches the current bar; the scroll bar check comes before anything is detached.
void CLongScroll::Client(plat::rt::Control* oClient) {
  if (!oClient) {
    Client(nullptr);
    return;
  }
  auto* bar = dynamic_cast<plat::rt::ScrollBarBase*>(oClient);
  if (!bar)
    plat::rt::Err().Raise(static_cast<int32_t>(0x80040201u), "CLongScroll", "Client object must be a scrollbar.");
  // The new adapter is attached before it is stored: Client(IScrollBarClient*) drops any adapter_
  // that is not the new client, which releases the previous adapter after its listener was
  // cleared, and only then is the new one kept.
  auto adapter = std::make_unique<RuntimeBar>(*bar);
  Client(adapter.get());
  adapter_ = std::move(adapter);
  control_ = oClient;
}

void CLongScroll::Client(IScrollBarClient* oClient) {
  // The old bar's listener is removed first so it can no longer call OnClient.
  if (client_) client_->SetListener(nullptr);
  client_ = oClient;
  if (adapter_.get() != oClient) {
    adapter_.reset();
    control_ = nullptr;
  }
  if (!client_) return;
  client_->SetListener([this] { OnClient(); });
  // OnClient tells arrow and page moves apart by comparing a move against these step sizes of the
  // bar.
  client_->Min(0);
  client_->Max(32767);
  client_->SmallChange(1);
  client_->LargeChange(10);
  // updating_ makes OnClient ignore the event this write raises.
  updating_ = true;
  client_->Value(0);
  updating_ = false;
}

void CLongScroll::ReadCopy() {
  sb_.Value = client_->Value();
  sb_.Min = client_->Min();
  sb_.Max = client_->Max();
  sb_.SmallChange = client_->SmallChange();
  sb_.LargeChange = client_->LargeChange();
}

// Takes 64 bits so that Value_ plus a step is clamped before it could overflow int32; the bounds
// are Lo..Hi whichever of Min_ and Max_ is larger.
int32_t CLongScroll::Clamp(int64_t v) const {
  if (v < Lo()) return Lo();
  if (v > Hi()) return Hi();
  return static_cast<int32_t>(v);
}

// Maps v by its share of the range. Example: Min_ 0, Max_ 1000000, v 250000, bar 0..32767 gives f
// 0.25 and pos 8191.75, so 8192; with Min_ 1000000 and Max_ 0 the bar runs backwards and gives
// 32767 - 8191.75, so 24575.
int32_t CLongScroll::PositionOf(int32_t v) const {
  const double range = std::abs(static_cast<double>(Max_) - Min_);
  const double sbRange = std::abs(sb_.Max - sb_.Min);
  // A zero-width range puts every value at f = 0, the bar's Min.
  const double f = range == 0 ? 0 : std::abs(static_cast<double>(v) - Lo()) / range;
  const double pos = Min_ <= Max_ ? sb_.Min + f * sbRange : sb_.Max - f * sbRange;
  return static_cast<int32_t>(std::nearbyint(pos));
}

void CLongScroll::WritePosition(int32_t pos) {
  // The thumb stays off the bar's Min while Value_ is above Min_ and off its Max while Value_ is
  // below Max_, so an end position stands only for the end value itself.
  if (pos == sb_.Min && Value_ > Min_) ++pos;
  else if (pos == sb_.Max && Value_ < Max_) --pos;
  updating_ = true;
  client_->Value(static_cast<int16_t>(pos));
  updating_ = false;
  // sb_.Value tracks the written position so OnClient measures the bar's next move from it.
  sb_.Value = pos;
}

void CLongScroll::Value(int32_t v) {
  // Without a bar the value is only kept.
  if (!client_) {
    Value_ = Clamp(v);
    return;
  }
  // The bar is read first so the mapping uses its current range.
  ReadCopy();
  Value_ = Clamp(v);
  WritePosition(PositionOf(Value_));
  if (auto f = Events.Change) f();
}

void CLongScroll::Max(int32_t v) {
  Max_ = v;
  // Each case re-clamps through Value, which also raises Change. Example: Min_ 0, Value_ 80, Max
  // set to 50 calls Value(50); when Max_ equals Min_ the value is forced to that single point.
  if (Min_ < Max_ && Value_ > Max_) Value(Max_);
  else if (Max_ < Min_ && Value_ > Min_) Value(Min_);
  else if (Max_ == Min_ && Value_ != Max_) Value(Max_);
}

void CLongScroll::Min(int32_t v) {
  Min_ = v;
  if (Min_ < Max_ && Value_ < Min_) Value(Min_);
  else if (Max_ < Min_ && Value_ < Max_) Value(Max_);
  else if (Min_ == Max_ && Value_ != Min_) Value(Min_);
}

void CLongScroll::OnClient() {
  if (updating_ || !client_) return;
  // The delta is taken before ReadCopy overwrites sb_.Value with the bar's new value.
  int32_t delta = client_->Value() - sb_.Value;
  ReadCopy();
  // With Min_ above Max_ the bar runs backwards, so its moves count the other way.
  if (Min_ > Max_) delta = -delta;
  int32_t pos = sb_.Value;
  const int32_t sign = delta < 0 ? -1 : 1;
  const int32_t mag = std::abs(delta);
  // A move of exactly the bar's LargeChange or SmallChange counts as a page or arrow step and
  // moves Value_ by the wrapper's own size. Example: the bar goes from 100 to 110 with LargeChange
  // 10, so Value_ gains LargeChange_; if both bar sizes are equal the page step wins.
  if (mag == sb_.LargeChange || mag == sb_.SmallChange) {
    const int32_t step = mag == sb_.LargeChange ? LargeChange_ : SmallChange_;
    Value_ = Clamp(static_cast<int64_t>(Value_) + static_cast<int64_t>(sign) * step);
    pos = PositionOf(Value_);
  } else {
    // Any other move is a thumb drag, mapped back by its share of the bar. Example: pos 16384 on
    // 0..32767 over 0..1000000 gives f of about 0.500015 and Value_ 500015.
    const double sbRange = std::abs(sb_.Max - sb_.Min);
    const double range = std::abs(static_cast<double>(Max_) - Min_);
    const double f = sbRange == 0 ? 0 : std::abs(pos - sb_.Min) / sbRange;
    const double v = Min_ <= Max_ ? Lo() + f * range : Hi() - f * range;
    Value_ = static_cast<int32_t>(std::nearbyint(v));
  }
  WritePosition(pos);
  if (auto f = Events.Change) f();
}
