// Fixtures for the GDI+ tests: a live session and DIB sections in memory DCs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gdi/gdi.h"
#include "tests/support/gdi/dib_dc.h"
#include "platform/gdiplus/gdiplus.h"

namespace gptest {

using namespace plat;

class Session : public ::testing::Test {
 protected:
  void SetUp() override {
    GdiplusStartupInput in;
    ASSERT_EQ(GdiplusStartup(&token_, &in, nullptr), Ok);
  }
  void TearDown() override { GdiplusShutdown(token_); }
  ULONG_PTR token_ = 0;
};

// A DIB section of any depth in a memory DC; pixels addressed top-down.
struct Dib : testsupport::DibDC {
  Dib(int width, int height, int depth = 32, bool td = true, const std::vector<RGBQUAD>& table = {})
      : DibDC(width, height, depth, td, table) {}
};

// A graphics object over a DC, deleted at scope end.
struct Graphics {
  GpGraphics g;
  explicit Graphics(HDC dc) { EXPECT_EQ(GdipCreateFromHDC(dc, &g), Ok); }
  explicit Graphics(GpImage img) { EXPECT_EQ(GdipGetImageGraphicsContext(img, &g), Ok); }
  ~Graphics() { GdipDeleteGraphics(g); }
  operator GpGraphics() const { return g; }
};

inline GpBrush Solid(ARGB c) {
  GpBrush b;
  GdipCreateSolidFill(c, &b);
  return b;
}

}  // namespace gptest
