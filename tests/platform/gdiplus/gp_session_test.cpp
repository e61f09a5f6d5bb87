// Startup and shutdown, status values, checked handles.
#include "tests/platform/gdiplus/gp_fixture.h"

namespace {

using namespace plat;

TEST(GdiplusSession, TokensAreCountedAndCallsFailWithoutOne) {
  GpBrush b;
  EXPECT_EQ(GdipCreateSolidFill(0xFF000000u, &b), GdiplusNotInitialized);
  GdiplusStartupInput in;
  ULONG_PTR t1 = 0, t2 = 0;
  ASSERT_EQ(GdiplusStartup(&t1, &in, nullptr), Ok);
  ASSERT_EQ(GdiplusStartup(&t2, &in, nullptr), Ok);
  EXPECT_NE(t1, t2);
  GdiplusShutdown(t1);
  ASSERT_EQ(GdipCreateSolidFill(0xFF000000u, &b), Ok);
  GdiplusShutdown(t2);
  EXPECT_EQ(GdipDeleteBrush(b), GdiplusNotInitialized);
  GdiplusShutdown(t2);  // a second shutdown of the same token does nothing
  ASSERT_EQ(GdiplusStartup(&t1, &in, nullptr), Ok);
  EXPECT_EQ(GdipDeleteBrush(b), Ok);
  GdiplusShutdown(t1);
  GdiplusStartupInput v2;
  v2.GdiplusVersion = 2;
  EXPECT_EQ(GdiplusStartup(&t1, &v2, nullptr), UnsupportedGdiplusVersion);
  EXPECT_EQ(GdipCreateSolidFill(0, &b), GdiplusNotInitialized);
}

TEST(GdiplusSession, StatusNames) {
  EXPECT_STREQ(GdipStatusName(Ok), "Ok");
  EXPECT_STREQ(GdipStatusName(FontFamilyNotFound), "FontFamilyNotFound");
  EXPECT_STREQ(GdipStatusName(GdiplusNotInitialized), "GdiplusNotInitialized");
  EXPECT_STREQ(GdipStatusName(PropertyNotSupported), "PropertyNotSupported");
  EXPECT_STREQ(GdipStatusName(21), "");
}

class GdiplusHandles : public gptest::Session {};

TEST_F(GdiplusHandles, StaleAndWrongKindHandlesFail) {
  GpBrush b;
  ASSERT_EQ(GdipCreateSolidFill(0xFF112233u, &b), Ok);
  GpPen p;
  ASSERT_EQ(GdipCreatePen1(0xFF000000u, 1, UnitPixel, &p), Ok);
  EXPECT_EQ(GdipDeletePen(GpPen(b.v)), InvalidParameter);  // a brush is not a pen
  EXPECT_EQ(GdipDeleteBrush(b), Ok);
  EXPECT_EQ(GdipDeleteBrush(b), InvalidParameter);
  EXPECT_EQ(GdipDeletePen(p), Ok);
  EXPECT_EQ(GdipDisposeImage(GpImage(0x7FFFFFF0u)), InvalidParameter);
  GpGraphics g;
  EXPECT_EQ(GdipCreateFromHDC(HDC(0x7FFFFFF0u), &g), OutOfMemory);
  EXPECT_EQ(GdipFillRectangleI(GpGraphics(p.v), b, 0, 0, 1, 1), InvalidParameter);
}

}  // namespace
