// The gradient model: tables built from stops (exact integers worked out by
// hand from the single-precision accumulation), sorting, and the setters'
// refusals.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "dialogs/adjust/colourmaps/clsGradient.h"

namespace {

struct Stop {
  int32_t colour;
  float position, mid;
};

clsGradient Make(std::initializer_list<Stop> stops) {
  clsGradient g;
  for (const Stop& s : stops) g.AddGradientColor(s.colour, s.position, s.mid, true);
  return g;
}

uint32_t Grey(uint32_t v) { return v | v << 8 | v << 16; }

TEST(GradientModel, BlackToWhiteGivesEveryGreyInOrder) {
  clsGradient g = Make({{0x000000, 0.0f, 0.5f}, {0xFFFFFF, 1.0f, 0.5f}});
  std::vector<uint32_t> t;
  ASSERT_TRUE(g.GetGradientColor(t, 256, 0));
  ASSERT_EQ(t.size(), 256u);
  for (uint32_t i = 0; i < 256; ++i) EXPECT_EQ(t[i], Grey(i)) << "entry " << i;
}

// Entries of tables worked out by hand: (entry, colour).
TEST(GradientModel, TablesOfExactEntries) {
  const uint32_t red = 0x0000FF, blue = 0xFF0000;
  const struct {
    const char* what;
    std::vector<Stop> stops;
    int32_t n;
    std::vector<std::pair<size_t, uint32_t>> entries;
  } cases[] = {
      // White's mid 0.25: m = 63, the average grey 127.5 reached at entry 63;
      // then 127.5 + 85/128 per entry (exact in single precision).
      {"mid 0.25", {{0x000000, 0, 0.5f}, {0xFFFFFF, 1, 0.25f}}, 256,
       {{0, Grey(0)}, {1, Grey(2)}, {63, Grey(128)}, {64, Grey(128)}, {191, Grey(212)}, {254, Grey(254)},
        {255, Grey(255)}}},
      // e(0) = round(63.75) = 64, e(1) = round(191.25) = 191; n = 127, m = 63,
      // red falls by 127.5 / 63 a step towards the average (127.5, 0, 127.5).
      {"stops at 0.25 and 0.75", {{int32_t(red), 0.25f, 0.5f}, {int32_t(blue), 0.75f, 0.5f}}, 256,
       {{0, red}, {64, red}, {65, 0x0200FD}, {191, blue}, {255, blue}}},
      // 127.5 rounds to the even index 128; n = 128, m = 64, steps of 1.9921875.
      {"position 0.5", {{0x000000, 0, 0.5f}, {0xFFFFFF, 0.5f, 0.5f}}, 256,
       {{64, Grey(128)}, {65, Grey(129)}, {127, Grey(253)}, {128, Grey(255)}, {129, Grey(255)}, {255, Grey(255)}}},
      // One entry: every stop maps to it; it holds the first colour.
      {"one entry", {{0x123456, 0, 0.5f}, {0xFFFFFF, 1, 0.5f}}, 1, {{0, 0x123456}}},
      // One stop fills the whole table with its colour.
      {"one stop", {{0x00FF00, 0.5f, 0.5f}}, 5, {{0, 0x00FF00}, {2, 0x00FF00}, {4, 0x00FF00}}},
      // A mid of 1: the first ramp takes every entry (12.75 a step), the
      // stop's own entry still holds its colour.
      {"mid 1", {{0x000000, 0, 0.5f}, {0xFFFFFF, 1, 1.0f}}, 11,
       {{1, Grey(13)}, {2, Grey(26)}, {9, Grey(115)}, {10, Grey(255)}}},
      // A mid of 0: no first ramp, 127.5 + 12.75 per entry from entry 1.
      {"mid 0", {{0x000000, 0, 0.5f}, {0xFFFFFF, 1, 0.0f}}, 11,
       {{0, Grey(0)}, {1, Grey(140)}, {2, Grey(153)}, {9, Grey(242)}, {10, Grey(255)}}},
      // Two stops on one entry: that segment writes nothing, so the entry
      // keeps the colour the segment before it ended on.
      {"shared entry", {{0x000000, 0, 0.5f}, {0x0000FF, 0.5f, 0.5f}, {0x00FF00, 0.51f, 0.5f}, {0xFF0000, 1, 0.5f}}, 3,
       {{0, 0x000000}, {1, 0x0000FF}, {2, 0xFF0000}}},
  };
  for (const auto& c : cases) {
    clsGradient g;
    for (const Stop& s : c.stops) g.AddGradientColor(s.colour, s.position, s.mid, true);
    std::vector<uint32_t> t;
    ASSERT_TRUE(g.GetGradientColor(t, c.n, 0)) << c.what;
    ASSERT_EQ(t.size(), static_cast<size_t>(c.n)) << c.what;
    for (const auto& [i, want] : c.entries) EXPECT_EQ(t[i], want) << c.what << ", entry " << i;
  }
}

TEST(GradientModel, EmptyGradientLeavesTheTableAlone) {
  clsGradient g;
  std::vector<uint32_t> t = {7, 8, 9};
  EXPECT_FALSE(g.GetGradientColor(t, 256, 0));
  EXPECT_EQ(t, (std::vector<uint32_t>{7, 8, 9}));
}

TEST(GradientModel, SortingKeepsStopsWholeAndEqualPositionsInOrder) {
  clsGradient g;
  const std::vector<int32_t> colours = {1, 2, 3, 4};
  const std::vector<float> positions = {0.5f, 0.2f, 0.5f, 0.0f}, mids = {0.1f, 0.2f, 0.3f, 0.4f};
  g.SetGradientData(colours, positions, mids, 4);
  g.SortColors();
  EXPECT_EQ(std::vector<int32_t>(g.GradientColorPtr().begin(), g.GradientColorPtr().end()),
            (std::vector<int32_t>{4, 2, 1, 3}));
  EXPECT_EQ(std::vector<float>(g.GradientColorMidPtr().begin(), g.GradientColorMidPtr().end()),
            (std::vector<float>{0.4f, 0.2f, 0.1f, 0.3f}));
  // AutoSort sorts on every position change.
  g.AutoSort(true);
  g.GradientColorPosition(0, 0.9f);
  EXPECT_EQ(g.GradientColor(3), 4);
  EXPECT_EQ(g.GradientPositionIndex(0.9f), 3);
}

TEST(GradientModel, RefusedArgumentsChangeNothing) {
  clsGradient g = Make({{0x000000, 0, 0.5f}, {0xFFFFFF, 1, 0.5f}});
  const auto same = [&] {
    return g.GradientColorCount() == 2 && g.GradientColor(0) == 0 && g.GradientColor(1) == 0xFFFFFF &&
           g.GradientColorMid(0) == 0.5f && g.GradientColorMid(1) == 0.5f;
  };
  g.AddGradientColor(0x1000000, 0.5f, 0.5f, true);
  g.AddGradientColor(-1, 0.5f, 0.5f, true);
  g.AddGradientColor(0x808080, -0.1f, 0.5f, true);
  g.AddGradientColor(0x808080, 1.5f, 0.5f, true);
  g.AddGradientColor(0x808080, 0.5f, 1.01f, true);
  g.AddGradientColor(0x808080, 1.0f, 0.3f, false);  // position taken, no replace
  g.GradientColor(0, 0x1000000);
  g.GradientColorPosition(1, 1.5f);
  g.GradientColorMid(1, -0.5f);
  g.GradientColor(2, 0x123456);
  const std::vector<int32_t> three = {1, 2, 3};
  g.SetGradientColor(three);  // length differs from the count
  g.SetGradientColor({});
  g.SetGradientData(three, std::vector<float>{0, 0.5f, 1}, std::vector<float>{0.5f, 0.5f, 0.5f}, 0);
  EXPECT_TRUE(same());
  EXPECT_EQ(g.GradientColor(5), 0);
  EXPECT_EQ(g.GradientColorPosition(-1), 0.0f);
  EXPECT_EQ(g.GradientPositionIndex(1.5f), -1);
  EXPECT_EQ(g.GradientPositionIndex(0.25f), -1);

  // Replace at a taken position: colour and mid change, the count does not.
  g.AddGradientColor(0x808080, 1.0f, 0.3f, true);
  EXPECT_EQ(g.GradientColorCount(), 2);
  EXPECT_EQ(g.GradientColor(1), 0x808080);
  EXPECT_EQ(g.GradientColorMid(1), 0.3f);
  // SetOneColor does not test the range.
  g.SetOneColor(0x1000000, 0);
  EXPECT_EQ(g.GetOneColor(0), 0x1000000);
  g.SetOneColor(5, 2);
  EXPECT_EQ(g.GradientColorCount(), 2);
}

// The bulk setters take any position and mid: a stop outside 0 .. 1 is held
// at the table's end it lies beyond, a mid outside 0 .. 1 at 0 or 1. Red to
// blue over 5 entries; the average is (127.5, 0, 127.5), steps of 63.75 or
// 31.875 a channel, halves to even.
TEST(GradientModel, BulkPositionsAndMidsOutsideTheRangeStayInTheTable) {
  const std::vector<int32_t> redBlue = {0x0000FF, 0xFF0000};
  const struct {
    const char* what;
    std::vector<float> positions, mids;
    std::vector<uint32_t> want;
  } rows[] = {
      {"positions -0.5 and 1.5", {-0.5f, 1.5f}, {0.5f, 0.5f},
       {0x0000FF, 0x4000BF, 0x800080, 0xBF0040, 0xFF0000}},
      {"positions -3 and 7", {-3.0f, 7.0f}, {0.5f, 0.5f}, {0x0000FF, 0x4000BF, 0x800080, 0xBF0040, 0xFF0000}},
      // Both on one entry: that segment writes nothing.
      {"both past the end", {1.5f, 2.5f}, {0.5f, 0.5f}, {0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF, 0x0000FF}},
      {"both before the start", {-1.5f, -0.5f}, {0.5f, 0.5f}, {0x0000FF, 0xFF0000, 0xFF0000, 0xFF0000, 0xFF0000}},
      {"mid 1.5", {0.0f, 1.0f}, {0.5f, 1.5f}, {0x0000FF, 0x2000DF, 0x4000BF, 0x60009F, 0xFF0000}},
      {"mid -0.5", {0.0f, 1.0f}, {0.5f, -0.5f}, {0x0000FF, 0x9F0060, 0xBF0040, 0xDF0020, 0xFF0000}},
  };
  for (const auto& r : rows) {
    for (const bool data : {true, false}) {
      clsGradient g;
      if (data) {
        g.SetGradientData(redBlue, r.positions, r.mids, 2);
      } else {
        g = Make({{0x0000FF, 0.0f, 0.5f}, {0xFF0000, 1.0f, 0.5f}});
        g.SetGradientPositionColor(r.positions);
        g.SetGradientMidColor(r.mids);
      }
      std::vector<uint32_t> t;
      ASSERT_TRUE(g.GetGradientColor(t, 5, 0)) << r.what;
      EXPECT_EQ(t, r.want) << r.what << (data ? " (SetGradientData)" : " (list setters)");
    }
  }
}

TEST(GradientModel, RemovingStops) {
  clsGradient g = Make({{1, 0, 0.5f}, {2, 0.5f, 0.5f}, {3, 1, 0.5f}});
  g.RemoveGradientColor(5, 0);       // no such index
  g.RemoveGradientColor(-1, 0.25f);  // no stop there
  g.RemoveGradientColor(-1, 2.0f);   // outside 0..1
  EXPECT_EQ(g.GradientColorCount(), 3);
  g.RemoveGradientColor(-1, 0.5f);
  EXPECT_EQ(g.GradientColorCount(), 2);
  EXPECT_EQ(g.GradientColor(1), 3);
  g.RemoveGradientColor(0, 0);
  EXPECT_EQ(g.GradientColorCount(), 1);
  g.RemoveGradientColor(0, 0);
  EXPECT_EQ(g.GradientColorCount(), 0);
  EXPECT_TRUE(g.GradientColorPtr().empty());
}

TEST(GradientModel, CopyToTakesStopsAndAutoSort) {
  clsGradient three = Make({{1, 0, 0.5f}, {2, 0.5f, 0.5f}, {3, 1, 0.5f}});
  clsGradient empty;
  empty.AutoSort(true);
  empty.CopyTo(three);  // an empty source changes only AutoSort
  EXPECT_EQ(three.GradientColorCount(), 3);
  EXPECT_TRUE(three.AutoSort());
  clsGradient copy;
  three.CopyTo(copy);
  EXPECT_EQ(copy.GradientColorCount(), 3);
  EXPECT_EQ(copy.GradientColor(1), 2);
  EXPECT_EQ(copy.GradientColorPosition(1), 0.5f);
  // A copy, not a view: changing it leaves the source.
  copy.GradientColor(1, 9);
  EXPECT_EQ(three.GradientColor(1), 2);
  // A gradient copied onto itself keeps its stops.
  three.CopyTo(three);
  EXPECT_EQ(three.GradientColor(2), 3);
}

}  // namespace
