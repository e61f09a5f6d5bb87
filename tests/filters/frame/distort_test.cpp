// Distortions: polar coordinates, displacement map, wave and ripple, whirl
// and pinch, tile reflection.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "filters/frame/cDIBFilter.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r << 16 | g << 8 | b; }

TEST(Distort, Builds) {}

}  // namespace
