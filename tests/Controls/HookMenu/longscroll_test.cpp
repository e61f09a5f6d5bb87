// CLongScroll: hand-worked examples of thumb positions, steps and
// drags, bounds moving the value, reversed ranges, and the value kept
// without a bar.
#include <gtest/gtest.h>

#include <vector>

#include "Controls/HookMenu/CLongScroll.h"

namespace {

// A 16-bit scroll bar as the run time's: values kept as set, and the user's
// clicks and drags moving Value and raising Change (or Scroll).
class Bar : public IScrollBarClient {
 public:
  int16_t Value() const override { return value; }
  void Value(int16_t v) override {
    value = v;
    writes.push_back(v);
    if (listener) listener();  // the bar raises Change for every new value
  }
  int16_t Min() const override { return min; }
  void Min(int16_t v) override { min = v; }
  int16_t Max() const override { return max; }
  void Max(int16_t v) override { max = v; }
  int16_t SmallChange() const override { return small; }
  void SmallChange(int16_t v) override { small = v; }
  int16_t LargeChange() const override { return large; }
  void LargeChange(int16_t v) override { large = v; }
  void SetListener(std::function<void()> f) override { listener = std::move(f); }
  // The user moves the thumb (arrow, page or drag).
  void User(int v) {
    value = static_cast<int16_t>(v);
    if (listener) listener();
  }
  int16_t value = 5, min = -3, max = 9, small = 2, large = 4;
  std::vector<int16_t> writes;
  std::function<void()> listener;
};

TEST(LongScroll, DefaultsAndAttaching) {
  CLongScroll s;
  EXPECT_EQ(s.Min(), 0);
  EXPECT_EQ(s.Max(), 32767);
  EXPECT_EQ(s.Value(), 0);
  EXPECT_EQ(s.SmallChange(), 1);
  EXPECT_EQ(s.LargeChange(), 1);
  Bar bar;
  int changes = 0;
  s.Events.Change = [&] { ++changes; };
  s.Client(&bar);
  EXPECT_EQ(bar.min, 0);
  EXPECT_EQ(bar.max, 32767);
  EXPECT_EQ(bar.small, 1);
  EXPECT_EQ(bar.large, 10);
  EXPECT_EQ(bar.value, 0);
  EXPECT_EQ(changes, 0);  // the bar's own Change while attaching is not reacted to
  s.Client(nullptr);
  bar.User(100);
  EXPECT_EQ(s.Value(), 0);
}

TEST(LongScroll, ThumbPositionsOfValues) {
  Bar bar;
  CLongScroll s;
  s.Client(&bar);
  s.Max(1000);
  struct Case {
    int32_t max, value, thumb;
  };
  const Case cases[] = {
      {1000, 500, 16384},    // 16383.5: the even neighbour
      {1000, 1, 33},         // 32.767
      {1000, 999, 32734},    // 32734.2
      {1000, 0, 0},
      {1000, 1000, 32767},
      {100000, 1, 1},        // 0.33 gives 0, raised to 1: off the top as soon as Value leaves Min
      {100000, 99999, 32766},  // 32766.7 gives 32767, lowered to 32766
      {1000, 2000, 32767},   // beyond Max: Max
  };
  for (const Case& c : cases) {
    s.Max(c.max);
    s.Value(c.value);
    EXPECT_EQ(bar.value, c.thumb) << c.max << " " << c.value;
  }
  EXPECT_EQ(s.Value(), 1000);
}

TEST(LongScroll, StepsDragsAndChangeEvents) {
  Bar bar;
  CLongScroll s;
  s.Client(&bar);
  s.Max(1000);
  s.SmallChange(3);
  s.LargeChange(50);
  int changes = 0;
  s.Events.Change = [&] { ++changes; };
  s.Value(500);
  EXPECT_EQ(changes, 1);
  s.Value(500);  // unchanged, still raised
  EXPECT_EQ(changes, 2);
  bar.User(bar.value + 1);  // arrow: SmallChange
  EXPECT_EQ(s.Value(), 503);
  EXPECT_EQ(bar.value, 16482);  // 503 / 1000 * 32767 = 16481.8
  bar.User(bar.value + 10);  // page: LargeChange
  EXPECT_EQ(s.Value(), 553);
  bar.User(bar.value - 10);
  EXPECT_EQ(s.Value(), 503);
  bar.User(16384);  // drag
  EXPECT_EQ(s.Value(), 500);
  EXPECT_EQ(bar.value, 16384);
  EXPECT_EQ(changes, 6);
  bar.User(0);
  EXPECT_EQ(s.Value(), 0);
}

TEST(LongScroll, BoundsMoveTheValue) {
  Bar bar;
  CLongScroll s;
  s.Client(&bar);
  s.Max(1000);
  s.Value(800);
  int changes = 0;
  s.Events.Change = [&] { ++changes; };
  s.Max(2000);  // raising Max leaves Value alone
  EXPECT_EQ(s.Value(), 800);
  EXPECT_EQ(changes, 0);
  s.Max(600);  // lowering it below Value moves Value
  EXPECT_EQ(s.Value(), 600);
  EXPECT_EQ(changes, 1);
  s.Min(700);  // Min above Max: reversed range 600..700, Value below Max moves to Max
  EXPECT_EQ(s.Value(), 600);
  s.Min(600);  // Min = Max
  EXPECT_EQ(s.Value(), 600);
}

TEST(LongScroll, ReversedRange) {
  Bar bar;
  CLongScroll s;
  s.Client(&bar);
  s.Max(0);
  s.Min(10);
  s.SmallChange(2);
  s.Value(10);
  EXPECT_EQ(bar.value, 0);  // Min (10) at the bar's Min end
  s.Value(0);
  EXPECT_EQ(bar.value, 32767);
  s.Value(10);
  const int16_t top = bar.value;
  bar.User(bar.value + 1);  // the thumb moves down: Value goes down by SmallChange
  EXPECT_EQ(s.Value(), 8);
  EXPECT_GT(bar.value, top);
}

TEST(LongScroll, WithoutABarTheValueIsKept) {
  CLongScroll s;
  int changes = 0;
  s.Events.Change = [&] { ++changes; };
  s.Max(100);
  s.Value(40);
  EXPECT_EQ(s.Value(), 40);
  s.Value(400);
  EXPECT_EQ(s.Value(), 100);
  s.Max(50);
  EXPECT_EQ(s.Value(), 50);
  EXPECT_EQ(changes, 0);
}

}  // namespace
