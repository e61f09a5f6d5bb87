// The table of operations: how each preview id 0..163 previews, as the
// preview canvas's description lists the identifiers of each strategy (an id
// of no list keeps the strategy the canvas had), that a row of a later id
// says how it previews, and no id answered by two rows (the second would
// never run).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "canvas/mOperations.h"

namespace {

using mOperations::Preview;

// The ids of inclusive ranges.
std::set<int32_t> IdRanges(std::initializer_list<std::pair<int32_t, int32_t>> ranges) {
  std::set<int32_t> ids;
  for (const auto& [from, to] : ranges)
    for (int32_t id = from; id <= to; ++id) ids.insert(id);
  return ids;
}

TEST(OperationsTableTest, EachPreviewIdPreviewsAsListed) {
  const std::set<int32_t> whole = IdRanges({{5, 5},     {21, 25},   {27, 27},   {68, 73},   {76, 77},   {79, 80},
                                            {82, 83},   {86, 87},   {90, 91},   {93, 97},   {100, 100}, {103, 104},
                                            {107, 119}, {123, 123}, {151, 155}, {158, 158}});
  const std::set<int32_t> visible = IdRanges({{88, 89}, {99, 99}, {105, 106}, {121, 121}});
  const std::set<int32_t> screen = IdRanges({{0, 4},     {9, 13},    {15, 17},   {26, 26},   {28, 28},
                                             {43, 67},   {74, 75},   {101, 101}, {120, 120}, {122, 122},
                                             {124, 125}, {127, 129}, {163, 163}});
  for (int32_t id = -2; id <= 163; ++id) {
    const Preview want = whole.count(id)     ? Preview::Whole
                         : visible.count(id) ? Preview::Visible
                         : screen.count(id)  ? Preview::Screen
                                             : Preview::Keep;
    EXPECT_EQ(mOperations::PreviewOf(id), want) << id;
  }
  for (const mOperations::Operation& op : mOperations::All())
    for (int32_t id = std::max(op.first, 164); id <= op.last; ++id)
      EXPECT_NE(op.PreviewOf(id), Preview::Keep) << "id " << id << " does not say how it previews";
}

TEST(OperationsTableTest, NoTwoRowsAnswerOneId) {
  std::map<int32_t, int> rows;
  for (const mOperations::Operation& op : mOperations::All()) {
    EXPECT_LE(op.last - op.first + 1, static_cast<int32_t>(mOperations::kMaxIds)) << op.member;
    for (int32_t id = op.first; id <= op.last; ++id) ++rows[id];
  }
  for (const auto& [id, n] : rows) EXPECT_EQ(n, 1) << "id " << id;
}

}  // namespace
