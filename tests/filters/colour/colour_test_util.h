// Helpers of the colour member tests: colours through a member on a small
// image, and the palette path against the pixel path.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "filters/frame/cDIBFilter.h"
#include "image/cDIB.h"
#include "tests/filters/frame/filter_test_util.h"

namespace ctest {

using Member = std::function<bool(cDIBFilter&, cDIB&)>;
using Colours = std::vector<uint32_t>;  // 0xRRGGBB

using ftest::Rgb;
std::string Text(uint32_t rgb);  // "(r, g, b)"

// The colours as one row of a 24-bit image, run through the member (whole
// image); the member's result in *ok when given.
Colours Through(const Member& m, const Colours& in, bool* ok = nullptr);
// The same colours as an 8-bit palette (pixels using every entry), run
// through the member: the palette afterwards.
Colours ThroughPalette(const Member& m, const Colours& in, bool* ok = nullptr);
// Every colour of a spread sample (a 6-level cube plus greys and noise).
Colours Sample();

// The tables of a member that maps each channel on its own: grey level v
// through the member gives entry v of the red, green and blue tables.
struct Tables {
  std::vector<int> r, g, b;
};
Tables TablesOf(const Member& m);
// Expects entries of a table: {input, output} pairs.
void ExpectEntries(const std::vector<int>& table, const std::vector<std::pair<int, int>>& entries,
                   const std::string& what);

// Expectations about a member on one colour each.
struct ColourCase {
  uint32_t in, out;
};
void ExpectColours(const Member& m, const std::vector<ColourCase>& cases, const std::string& what);

// Palette path = pixel path over Sample(), and alpha-0 pixels of a 32-bit
// image left alone (when keepTransparent) or changed like the others.
void ExpectPaletteMatchesPixels(const Member& m, const std::string& what);
void ExpectTransparentPixels(const Member& m, bool keepTransparent, const std::string& what);

}  // namespace ctest
