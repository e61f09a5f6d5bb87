// The table of operations: a row of a later id says how it previews, no id
// is answered by two rows (the second would never run), and each row's
// fixed arguments reach its call. How each id previews is shown by its
// preview in preview_distance_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "canvas/mOperations.h"
#include "canvas/preview_filters.h"
#include "filters/frame/cDIBFilter.h"
#include "filters/frame/cDIBFilterBase.h"
#include "image/cDIB.h"

namespace {

using mOperations::Preview;

// Ids after the table's design numbers (a new operation's) say how they
// preview.
TEST(OperationsTableTest, ALaterRowSaysHowItPreviews) {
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

// 64 x 48, ramps in two channels and noise in the third.
void Paint(cDIB& d) {
  ASSERT_TRUE(d.Create(64, 48, 24));
  const PixelRows rows = d.Rows();
  uint32_t seed = 99;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      seed = seed * 1103515245u + 12345u;
      uint8_t* p = rows.Row(y) + x * 3;
      p[0] = static_cast<uint8_t>(x * 4);
      p[1] = static_cast<uint8_t>(y * 5);
      p[2] = static_cast<uint8_t>(seed >> 24);
    }
}

bool Same(const cDIB& a, const cDIB& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  const PixelRows ra = a.Rows(), rb = b.Rows();
  for (int y = 0; y < a.Height(); ++y)
    if (std::memcmp(ra.Row(y), rb.Row(y), static_cast<size_t>(a.Width()) * 3) != 0) return false;
  return true;
}

// Runs the call of op on work with picture's pixels; work keeps its device
// context, from which fog and rain draw their numbers, and random looks
// draw the same numbers each time. With given, values is the whole list the
// call reads.
bool RunRow(const mOperations::Operation& op, const cDIB& picture, const std::vector<mOperations::Value>& values,
            cDIB& work, bool given = false) {
  if (work.Width() == picture.Width() && work.Height() == picture.Height() && work.ColorBit() == 24)
    std::memcpy(work.lpBits(), picture.lpBits(), static_cast<size_t>(picture.widthBytes()) * picture.Height());
  else
    EXPECT_TRUE(picture.CloneDIB(work));  // first, or after a rotation changed its size
  cDIBFilter e;
  cDIBFilterBase::Of(e).NoiseSeed = 7;
  return given ? op.run(e, work, values.data()) : op.Call(e, work, values.data());
}

// Another number of a fixed argument's type.
double Other(const mOperations::FixedArg& f) {
  if (f.letter == 'T') return f.v != 0 ? 0 : 1;
  if (f.letter == 'S') return f.v + 0.25;
  return f.v == 0 ? 1 : static_cast<double>(static_cast<int64_t>(f.v / 2));
}

// A row's call reads its values and then its fixed arguments as the row
// declares them, and nothing after them: a fixed argument changed in the
// row changes the result (a call writing the number itself, or reading
// another place, ignores it), and numbers put after the fixed arguments
// change nothing; the preview runs the declared ones.
TEST(OperationsTableTest, EachFixedArgumentReachesItsCall) {
  cDIB picture;
  Paint(picture);
  for (const mOperations::Operation& op : mOperations::All()) {
    if (!op.run) continue;
    SCOPED_TRACE(std::string(op.member) + " (id " + std::to_string(op.first) + ")");
    // A slider's start (half its maximum when it starts at 0), else a
    // middling value of the letter.
    std::vector<mOperations::Value> v;
    std::vector<plat::rt::Variant> list;
    for (const mOperations::Param& p : op.Values()) {
      const double x = p.max > p.min ? p.Of(p.start != 0 ? p.start : p.max / 2) : p.letter == 'B' ? 128 : 5;
      v.push_back({x});
      list.emplace_back(x);
    }
    cDIB work, declared;
    const bool ran = RunRow(op, picture, v, work);
    ASSERT_TRUE(work.CloneDIB(declared));
    std::vector<mOperations::Value> past = v;
    for (const mOperations::FixedArg& f : op.Fixed()) past.push_back({f.v});
    past.resize(mOperations::kMaxValues + mOperations::kMaxFixed, {7});
    EXPECT_EQ(RunRow(op, picture, past, work, true), ran);
    EXPECT_TRUE(Same(work, declared)) << "the call reads past its fixed arguments";
    if (op.fixedCount == 0) continue;
    EXPECT_TRUE(ran);
    EXPECT_FALSE(Same(declared, picture)) << "the row changes nothing on the picture";
    for (size_t k = 0; k < op.fixedCount; ++k) {
      mOperations::Operation other = op;
      other.fixed[k].v = Other(op.fixed[k]);
      RunRow(other, picture, v, work);
      EXPECT_FALSE(Same(work, declared))
          << "fixed argument " << k << " (" << op.fixed[k].v << ", then " << other.fixed[k].v
          << ") does not reach the call";
    }
    if (op.first <= op.last) {
      cDIB shown;
      ASSERT_TRUE(picture.CloneDIB(shown));
      cDIBFilter e;
      cDIBFilterBase::Of(e).NoiseSeed = 7;
      ASSERT_TRUE(ApplyPreviewFilter(op.first, list, e, shown));
      EXPECT_TRUE(Same(shown, declared)) << "the preview runs other fixed arguments";
    }
  }
}

}  // namespace
