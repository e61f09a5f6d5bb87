// A 32-bit range for a scroll bar whose own values are 16-bit: Min, Max,
// Value, SmallChange and LargeChange of 32 bits, Value mapped proportionally
// onto the bar's position, the bar's arrow and page steps turned into steps
// of the 32-bit sizes, thumb positions mapped back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace plat::rt {
class Control;
}

// What the wrapper needs of a scroll bar control: its 16-bit values and its
// Change and Scroll events (both reported through one listener).
class IScrollBarClient {
 public:
  virtual ~IScrollBarClient() = default;
  virtual int16_t Value() const = 0;
  virtual void Value(int16_t v) = 0;
  virtual int16_t Min() const = 0;
  virtual void Min(int16_t v) = 0;
  virtual int16_t Max() const = 0;
  virtual void Max(int16_t v) = 0;
  virtual int16_t SmallChange() const = 0;
  virtual void SmallChange(int16_t v) = 0;
  virtual int16_t LargeChange() const = 0;
  virtual void LargeChange(int16_t v) = 0;
  // Called on the bar's Change and Scroll; nullptr stops the calls.
  virtual void SetListener(std::function<void()> onChangeOrScroll) = 0;
};

class CLongScroll {
 public:
  struct EventsT {
    std::function<void()> Change;
  } Events;

  CLongScroll() = default;
  CLongScroll(const CLongScroll&) = delete;
  CLongScroll& operator=(const CLongScroll&) = delete;
  ~CLongScroll() { Client(nullptr); }

  IScrollBarClient* Client() const { return client_; }
  void Client(IScrollBarClient* oClient);
  // A horizontal or vertical scroll bar of the run time; any other control
  // raises 0x80040201 "Client object must be a scrollbar." (source
  // "CLongScroll") and the previous bar stays attached. The bar's Change and
  // Scroll events become the wrapper's while it is attached.
  void Client(plat::rt::Control* oClient);
  void Client(std::nullptr_t) { Client(static_cast<IScrollBarClient*>(nullptr)); }
  plat::rt::Control* ClientControl() const { return control_; }
  int32_t Min() const { return Min_; }
  void Min(int32_t v);
  int32_t Max() const { return Max_; }
  void Max(int32_t v);
  int32_t SmallChange() const { return SmallChange_; }
  void SmallChange(int32_t v) { SmallChange_ = v; }
  int32_t LargeChange() const { return LargeChange_; }
  void LargeChange(int32_t v) { LargeChange_ = v; }
  int32_t Value() const { return Value_; }
  void Value(int32_t v);

 private:
  struct Copy {
    int32_t Value = 0, Min = 0, Max = 0, SmallChange = 0, LargeChange = 0;
  };
  void ReadCopy();
  int32_t Lo() const { return Min_ < Max_ ? Min_ : Max_; }
  int32_t Hi() const { return Min_ < Max_ ? Max_ : Min_; }
  int32_t Clamp(int64_t v) const;
  int32_t PositionOf(int32_t v) const;
  void WritePosition(int32_t pos);
  void OnClient();

  IScrollBarClient* client_ = nullptr;
  std::unique_ptr<IScrollBarClient> adapter_;  // over control_
  plat::rt::Control* control_ = nullptr;
  int32_t Min_ = 0, Max_ = 32767, Value_ = 0, SmallChange_ = 1, LargeChange_ = 1;
  Copy sb_;
  bool updating_ = false;
};
