// OK of the one-parameter effect dialog for each filter id: the bytes of
// the member called directly; an id without a member changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "dialogs/effects/frmStyle.h"
#include "filters/frame/cDIBFilter.h"
#include "tests/dialogs/effects/style_fixture.h"

using namespace plat;
using namespace plat::rt;
using Log = std::vector<std::string>;

namespace dlgtest {
namespace {

// OK's table: each filter id with a value and the member it runs, in groups.
using Member = bool (*)(cDIBFilter&, cDIB&);
struct OkRow {
  const char* group;
  int32_t id, value;
  Member member;
  bool sameImage = false;  // the member seeds its noise from the image's device context
};
const OkRow kOkRows[] = {
    {"blurs", 79, 1, [](cDIBFilter& e, cDIB& d) { return e.模糊ONE2(d, 1); }},
    {"blurs", 79, 2, [](cDIBFilter& e, cDIB& d) { return e.模糊(d, 2); }},
    {"blurs", 79, 3, [](cDIBFilter& e, cDIB& d) { return e.模糊(d, 3); }},
    {"blurs", 81, 10, [](cDIBFilter& e, cDIB& d) { return e.运动模糊(d, 10, 1); }},
    {"blurs", 82, 6, [](cDIBFilter& e, cDIB& d) { return e.BlurZoom(d, 6); }},
    {"blurs", 83, 8, [](cDIBFilter& e, cDIB& d) { return e.BlurRadian(d, 8); }},
    {"tones", 27, 3, [](cDIBFilter& e, cDIB& d) { return e.RepairChannel(d, 3); }},
    {"tones", 75, 4, [](cDIBFilter& e, cDIB& d) { return e.色调分离(d, 4); }},
    {"tones", 86, 5, [](cDIBFilter& e, cDIB& d) { return e.锐化(d, 5.0f); }},
    {"tones", 93, 10, [](cDIBFilter& e, cDIB& d) { return e.素描(d, 10); }},
    {"noise", 88, 20, [](cDIBFilter& e, cDIB& d) { return e.斑点(d, 20, false); }},
    {"noise", 89, 20, [](cDIBFilter& e, cDIB& d) { return e.斑点(d, 20, true); }},
    {"noise", 90, 4, [](cDIBFilter& e, cDIB& d) { return e.点化(d, 4); }},
    {"noise", 105, 40, [](cDIBFilter& e, cDIB& d) { return e.FogPic(d, 40); }, true},
    {"noise", 106, 40, [](cDIBFilter& e, cDIB& d) { return e.RainPic(d, 40); }, true},
    {"outlines", 94, 10, [](cDIBFilter& e, cDIB& d) { return e.轮廓线_水彩(d, 10, 1); }},
    {"outlines", 95, 10, [](cDIBFilter& e, cDIB& d) { return e.轮廓线_炭笔画(d, 10, 1); }},
    {"outlines", 96, 10, [](cDIBFilter& e, cDIB& d) { return e.轮廓线_水彩(d, 10, 0); }},
    {"outlines", 97, 10, [](cDIBFilter& e, cDIB& d) { return e.轮廓线_炭笔画(d, 10, 0); }},
    {"morphology", 101, 50, [](cDIBFilter& e, cDIB& d) { return e.ErodePic(d, 50); }},
    {"morphology", 102, 4, [](cDIBFilter& e, cDIB& d) { return e.BlowPic(d, 4); }},
    {"morphology", 103, 2, [](cDIBFilter& e, cDIB& d) { return e.Erode(d, 2); }},
    {"morphology", 104, 2, [](cDIBFilter& e, cDIB& d) { return e.Dilate(d, 2); }},
    {"looks", 121, 30, [](cDIBFilter& e, cDIB& d) { return e.LOMO图效(d, 30); }},
    {"looks", 122, 70, [](cDIBFilter& e, cDIB& d) { return e.旧照片(d, 70); }},
    {"looks", 125, 50, [](cDIBFilter& e, cDIB& d) { return e.柔软的淡色调(d, 50); }},
};

class StyleOkTest : public StyleTest, public ::testing::WithParamInterface<std::string> {};

// The document after OK holds the bytes of the member called directly with
// the same value. Fog and rain seed their noise from the image's device
// context, so their direct call runs on the document itself, put back to the
// bytes it had; the other noisy members take the engines' common seed.
TEST_P(StyleOkTest, OkRunsTheMemberOfTheFilterId) {
  if (!OpenPhoto(120, 90)) GTEST_SKIP() << "ImageMagick is not installed";
  Engine().NoiseSeed = 7;
  cDIBFilter e;
  e.NoiseSeed = 7;
  const size_t bytes = static_cast<size_t>(Document().widthBytes()) * static_cast<size_t>(Document().Height());
  for (const OkRow& r : kOkRows) {
    if (GetParam() != r.group) continue;
    const std::string what = std::to_string(r.id) + " at " + std::to_string(r.value);
    cDIB before;
    ASSERT_TRUE(Document().CloneDIB(before));
    RunOk(Command(r.id, r.value));
    cDIB got, want;
    ASSERT_TRUE(Document().CloneDIB(got));
    if (r.sameImage) {
      std::memcpy(Document().lpBits(), before.lpBits(), bytes);
      EXPECT_TRUE(r.member(e, Document())) << what;
      ASSERT_TRUE(Document().CloneDIB(want));
    } else {
      ASSERT_TRUE(before.CloneDIB(want));
      EXPECT_TRUE(r.member(e, want)) << what;
    }
    EXPECT_FALSE(SameBytes(want, before)) << what << ": the member leaves the photo as it was";
    EXPECT_TRUE(SameBytes(got, want)) << what;
    std::memcpy(Document().lpBits(), before.lpBits(), bytes);
  }
  if (GetParam() == "blurs") {
    // Blur 1 is not the radius-1 blur: the rows 79 at 1 and at 2 tell them apart.
    cDIB one, radius1;
    ASSERT_TRUE(Document().CloneDIB(one));
    ASSERT_TRUE(Document().CloneDIB(radius1));
    ASSERT_TRUE(e.模糊ONE2(one, 1));
    ASSERT_TRUE(e.模糊(radius1, 1));
    EXPECT_FALSE(SameBytes(one, radius1));
  }
}

INSTANTIATE_TEST_SUITE_P(Groups, StyleOkTest,
                         ::testing::Values("blurs", "tones", "noise", "outlines", "morphology", "looks"),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

// An id without a member (80 previews a motion blur, 87 is the unsharp
// mask's) changes nothing on OK, and still closes the dialog and gives the
// main window back.
TEST_F(StyleTest, AnIdWithoutAMemberLeavesTheImage) {
  if (!OpenPhoto(120, 90)) GTEST_SKIP() << "ImageMagick is not installed";
  cDIB before;
  ASSERT_TRUE(Document().CloneDIB(before));
  for (const int32_t id : {0, 80, 87, 200}) {
    RunOk(Command(id, 5));
    EXPECT_TRUE(SameBytes(Document(), before)) << id;
  }
  // A value the member's parameter cannot hold (a look takes 0 .. 255) runs nothing.
  StyleSettings big = Command(121, 300);
  big.max = 1000;
  RunOk(big);
  EXPECT_TRUE(SameBytes(Document(), before));
}

}  // namespace
}  // namespace dlgtest
