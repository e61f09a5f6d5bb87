/*
 * Runs a filter member, meaning any callable taking a cDIBFilter and a cDIB, over small one-row
 * images built from colour lists, and checks what comes back. Through builds a 24-bit row, while
 * ThroughPalette builds an 8-bit row in which pixel i uses palette entry i. Both return 0xRRGGBB
 * colours read afterwards. Sample supplies the shared input: a 216-colour cube, eight greys and
 * noise colours requested to bring the count to 256, the most that ThroughPalette accepts.
 * ExpectColours, ExpectPaletteMatchesPixels and ExpectTransparentPixels compare these paths.
 * TablesOf reads per-channel tables off a 256-level grey ramp.
 */
#include "tests/filters/colour/colour_test_util.h"

#include <gtest/gtest.h>

#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace ctest {

std::string Text(uint32_t c) {
  return "(" + std::to_string(c >> 16 & 0xFF) + ", " + std::to_string(c >> 8 & 0xFF) + ", " +
         std::to_string(c & 0xFF) + ")";
}

Colours Through(const Member& m, const Colours& in, bool* ok) {
  cDIB d;
  // An empty result on a failed build makes the callers' size assertions fail instead of reading
  // past the end.
  if (!imgtest::MakeImage(d, static_cast<int32_t>(in.size()), 1, 24, in)) return {};
  cDIBFilter f;
  const bool r = m(f, d);
  if (ok) *ok = r;
  return imgtest::ReadPixels(d);
}

Colours ThroughPalette(const Member& m, const Colours& in, bool* ok) {
  const int32_t n = static_cast<int32_t>(in.size());
  std::vector<uint32_t> idx(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) idx[static_cast<size_t>(i)] = static_cast<uint32_t>(i);
  cDIB d;
  // More than 256 colours cannot each have their own entry in an 8-bit palette, so the function
  // returns empty.
  if (n > 256 || !imgtest::MakeImage(d, n, 1, 8, idx, in)) return {};
  cDIBFilter f;
  const bool r = m(f, d);
  if (ok) *ok = r;
  // A palette-path member must change only colours; any change to the indexes is reported here.
  EXPECT_EQ(imgtest::ReadPixels(d), idx) << "indexes changed";
  // The section's colour table must hold the palette object's entries.
  std::vector<plat::RGBQUAD> table(static_cast<size_t>(n));
  // The section's colour table is read through its device context and compared entry by entry with
  // the palette object below.
  plat::GetDIBColorTable(d.hdc(), 0, static_cast<uint32_t>(n), table.data());
  Colours out;
  for (int32_t i = 0; i < n; ++i) {
    const uint8_t e = static_cast<uint8_t>(i);
    out.push_back(Rgb(d.PAL.rgbR(e), d.PAL.rgbG(e), d.PAL.rgbB(e)));
    const plat::RGBQUAD& q = table[static_cast<size_t>(i)];
    EXPECT_EQ(Rgb(q.rgbRed, q.rgbGreen, q.rgbBlue), out.back()) << "colour table entry " << i;
  }
  return out;
}

Colours Sample() {
  Colours s;
  const uint32_t lv[6] = {0, 51, 102, 153, 204, 255};
  for (uint32_t r : lv)
    for (uint32_t g : lv)
      for (uint32_t b : lv) s.push_back(Rgb(r, g, b));
  for (uint32_t v : {1u, 17u, 64u, 127u, 128u, 129u, 200u, 254u}) s.push_back(Rgb(v, v, v));
  // The noise values are masked to 24 bits, so no alpha byte reaches the 24-bit image.
  for (uint32_t v : ftest::Noise(256 - static_cast<int32_t>(s.size()), 1, 7)) s.push_back(v & 0xFFFFFF);
  return s;
}

Tables TablesOf(const Member& m) {
  Colours in;
  for (uint32_t v = 0; v < 256; ++v) in.push_back(Rgb(v, v, v));
  // Pixel v is grey level v, so output v becomes entry v of each table.
  const Colours out = Through(m, in);
  Tables t;
  for (uint32_t c : out) {
    t.r.push_back(c >> 16 & 0xFF);
    t.g.push_back(c >> 8 & 0xFF);
    t.b.push_back(c & 0xFF);
  }
  return t;
}

void ExpectEntries(const std::vector<int>& table, const std::vector<std::pair<int, int>>& entries,
                   const std::string& what) {
  ASSERT_EQ(table.size(), 256u) << what;
  for (const auto& [in, out] : entries) EXPECT_EQ(table[static_cast<size_t>(in)], out) << what << ": entry " << in;
}

void ExpectColours(const Member& m, const std::vector<ColourCase>& cases, const std::string& what) {
  Colours in;
  for (const ColourCase& c : cases) in.push_back(c.in);
  const Colours out = Through(m, in);
  // This assertion guards out[i] when Through returned empty.
  ASSERT_EQ(out.size(), in.size()) << what;
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(Text(out[i]), Text(cases[i].out)) << what << ": " << Text(cases[i].in);
}

void ExpectPaletteMatchesPixels(const Member& m, const std::string& what) {
  const Colours s = Sample();
  bool okPx = false, okPal = false;
  const Colours px = Through(m, s, &okPx);
  const Colours pal = ThroughPalette(m, s, &okPal);
  EXPECT_EQ(okPx, okPal) << what;
  ASSERT_EQ(px.size(), pal.size()) << what;
  int bad = 0;
  // Reporting stops after five mismatches. The loop condition ends the comparison there as well.
  for (size_t i = 0; i < s.size() && bad < 5; ++i)
    if (px[i] != pal[i]) {
      ++bad;
      ADD_FAILURE() << what << ": " << Text(s[i]) << " pixel " << Text(px[i]) << " palette "
                    << Text(pal[i]);
    }
}

void ExpectTransparentPixels(const Member& m, bool keepTransparent, const std::string& what) {
  const Colours s = Sample();
  const int32_t n = static_cast<int32_t>(s.size());
  std::vector<uint32_t> px32;
  // Odd pixels get alpha 0xFF and even pixels alpha 0. For example, pixel 0 is transparent and
  // pixel 1 is opaque.
  for (int32_t i = 0; i < n; ++i) px32.push_back(s[static_cast<size_t>(i)] | (i % 2 ? 0xFF000000u : 0u));
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, n, 1, 32, px32));
  cDIBFilter f;
  // The member's result is not checked here; only the pixels are compared.
  m(f, d);
  const std::vector<uint32_t> out = imgtest::ReadPixels(d);
  const Colours ref = Through(m, s);
  ASSERT_EQ(out.size(), ref.size());
  for (int32_t i = 0; i < n; ++i) {
    const size_t k = static_cast<size_t>(i);
    const uint32_t alpha = px32[k] & 0xFF000000u;
    // For example, an even pixel with keepTransparent must come back unchanged, alpha 0 included.
    // Pixel 1 must equal ref[1] with 0xFF000000 added back.
    const uint32_t want = (i % 2 == 0 && keepTransparent) ? px32[k] : (ref[k] | alpha);
    if (out[k] != want) {
      ADD_FAILURE() << what << ": pixel " << i << " " << Text(s[k]) << " alpha " << (alpha >> 24)
                    << " gave " << std::hex << out[k] << " want " << want;
      // Only the first mismatch is reported, since later ones usually repeat it.
      return;
    }
  }
}

}  // namespace ctest
