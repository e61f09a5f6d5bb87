// The histogram engine: counts against ImageMagick, the rectangle rules, the
// statistics, peak clipping, the levels preview and the drawing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/adjust/cDibSectionHistgram.h"
#include "image/cDIB.h"
#include "platform/gdi/gdi_core.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using Counts = cDibSectionHistgram::Counts;

std::string Shell(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

std::string TempName(const std::string& stem) {
  return "/tmp/lumora_hist_" + std::to_string(getpid()) + "_" + stem;
}

// A deterministic picture with repeated levels: 0xAARRGGBB per pixel, top row first.
std::vector<uint32_t> Fixture(int w, int h, bool withAlpha) {
  std::vector<uint32_t> px;
  uint32_t s = 12345;
  for (int i = 0; i < w * h; ++i) {
    s = s * 1103515245u + 12345u;
    const uint32_t r = (s >> 8) % 7 * 37, g = (s >> 12) % 5 * 60 + 3, b = (s >> 16) % 9 * 30;
    uint32_t a = 255;
    if (withAlpha) a = (s >> 20) % 4 == 0 ? 0 : 128;
    px.push_back(a << 24 | r << 16 | g << 8 | b);
  }
  return px;
}

// Writes the pixels as a PAM file with alpha for ImageMagick.
std::string WritePam(const std::vector<uint32_t>& px, int w, int h, const std::string& stem) {
  const std::string path = TempName(stem + ".pam");
  std::ofstream f(path, std::ios::binary);
  f << "P7\nWIDTH " << w << "\nHEIGHT " << h << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
  for (uint32_t p : px) {
    const char c[4] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p),
                       static_cast<char>(p >> 24)};
    f.write(c, 4);
  }
  return path;
}

struct Expected {
  Counts r{}, g{}, b{}, all{}, grey{};
  int64_t counted = 0;
};

// ImageMagick's colour list of a crop (alpha-0 colours left out); the grey of
// each colour by exact integer arithmetic (the fixture has no colour whose
// grey lies on a half).
Expected FromImageMagick(const std::string& file, int x, int y, int w, int h) {
  Expected e;
  std::ostringstream cmd;
  cmd << "convert '" << file << "' -crop " << w << "x" << h << "+" << x << "+" << y
      << " +repage -format %c histogram:info:- 2>/dev/null";
  std::istringstream in(Shell(cmd.str()));
  std::string line;
  while (std::getline(in, line)) {
    long n = 0;
    int R = 0, G = 0, B = 0, A = 255;
    const int got = std::sscanf(line.c_str(), " %ld: ( %d, %d, %d, %d)", &n, &R, &G, &B, &A);
    if (got < 4) continue;
    if (got == 5 && A == 0) continue;
    const int v = 587 * G + 299 * R + 114 * B;
    EXPECT_NE(v % 1000, 500) << "fixture colour on a half";
    const int Y = (v + 500) / 1000;
    e.r[R] += n, e.g[G] += n, e.b[B] += n, e.grey[Y] += n;
    e.counted += n;
  }
  for (int i = 0; i < 256; ++i) e.all[i] = e.r[i] + e.g[i] + e.b[i];
  return e;
}

void ExpectCounts(const cDibSectionHistgram& h, const Expected& e) {
  EXPECT_EQ(h.PtrR(), e.r);
  EXPECT_EQ(h.PtrG(), e.g);
  EXPECT_EQ(h.PtrB(), e.b);
  EXPECT_EQ(h.PtrAll(), e.all);
  EXPECT_EQ(h.PtrGrey(), e.grey);
  EXPECT_EQ(h.TotalColor(), e.counted);
}

std::vector<uint32_t> Opaque(const std::vector<uint32_t>& px) {
  std::vector<uint32_t> out;
  for (uint32_t p : px) out.push_back(p & 0xFFFFFF);
  return out;
}

TEST(HistogramEngine, CountsOfEachDepthAgreeWithImageMagick) {
  const int W = 23, H = 17;
  const auto rgba = Fixture(W, H, true);
  const auto rgb = Opaque(rgba);
  const std::string pam24 = WritePam(Fixture(W, H, false), W, H, "24");
  const std::string pam32 = WritePam(rgba, W, H, "32");
  // Rectangles as given to SetProcessArea (left, right, top, bottom) and the crop they stand for.
  struct Case {
    int l, r, t, b;
    int x, y, w, h;
  } cases[] = {
      {-1, -1, -1, -1, 0, 0, W, H},      // whole image
      {3, 11, 2, 9, 3, 2, 9, 8},         // inside
      {11, 3, 9, 2, 3, 2, 9, 8},         // reversed edges are swapped
      {-5, 40, 4, 0, 0, 0, W, 5},        // bottom 0 is row 0; 4 and 0 swap
      {22, 22, 16, 16, 22, 16, 1, 1},    // the bottom-right pixel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.l) + "," + std::to_string(c.r) + "," + std::to_string(c.t) + "," +
                 std::to_string(c.b));
    cDIB d24, d32;
    ASSERT_TRUE(imgtest::MakeImage(d24, W, H, 24, rgb));
    ASSERT_TRUE(imgtest::MakeImage(d32, W, H, 32, rgba));
    cDibSectionHistgram h;
    h.SetProcessArea(c.l, c.r, c.t, c.b);
    ASSERT_TRUE(h.GetHistgramData(d24));
    EXPECT_EQ(h.PointCount(), c.w * c.h);
    ExpectCounts(h, FromImageMagick(pam24, c.x, c.y, c.w, c.h));
    h.SetProcessArea(c.l, c.r, c.t, c.b);
    ASSERT_TRUE(h.GetHistgramData(d32));
    EXPECT_EQ(h.PointCount(), c.w * c.h);
    ExpectCounts(h, FromImageMagick(pam32, c.x, c.y, c.w, c.h));
  }
}

TEST(HistogramEngine, EightBitImagesAreCountedThroughTheirPalette) {
  const int W = 9, H = 5;
  // Palette of 6 entries, two of them the same colour; index 7 lies beyond it.
  const std::vector<uint32_t> pal = {0x102030, 0xFF0000, 0x00FF00, 0x102030, 0x808080, 0xFFFFFF};
  std::vector<uint32_t> idx, rgb;
  for (int i = 0; i < W * H; ++i) {
    const uint32_t k = (i * 7 + i / 3) % 6;
    idx.push_back(i == 5 ? 7 : k);
    if (i != 5) rgb.push_back(0xFF000000u | pal[k]);
    else rgb.push_back(0);  // left out by ImageMagick below (alpha 0)
  }
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, W, H, 8, idx, pal));
  cDibSectionHistgram h;
  h.SetProcessArea(-1, -1, -1, -1);
  ASSERT_TRUE(h.GetHistgramData(d));
  EXPECT_EQ(h.PointCount(), W * H);
  const Expected e = FromImageMagick(WritePam(rgb, W, H, "8"), 0, 0, W, H);
  EXPECT_EQ(h.PtrR(), e.r);
  EXPECT_EQ(h.PtrGrey(), e.grey);
  EXPECT_EQ(h.PtrAll(), e.all);
  // The pixel whose index is beyond the palette stays in the totals only.
  EXPECT_EQ(h.TotalColor(), W * H);
  EXPECT_EQ(e.counted, W * H - 1);
}

TEST(HistogramEngine, GreyRoundsHalvesToEvenInDoublePrecision) {
  // 0.587 G + 0.299 R + 0.114 B: 72.5 -> 72, 141.5 -> 142, 58.4999... -> 58, 0.57 -> 1, 1.495 -> 1.
  struct {
    uint32_t rgb;
    int grey;
  } cases[] = {{0x017B00, 72}, {0x06EE00, 142}, {0x115B00, 58}, {0x000005, 1}, {0x050000, 1}, {0x808080, 128}};
  for (const auto& c : cases) {
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 1, 1, 24, {c.rgb}));
    cDibSectionHistgram h;
    ASSERT_TRUE(h.GetHistgramData(d));
    EXPECT_EQ(h.PtrGrey()[c.grey], 1) << std::hex << c.rgb;
  }
}

TEST(HistogramEngine, GreyOfEveryRedGreenPairFollowsTheFormula) {
  // 0.587 G + 0.299 R + 0.114 B in double precision, halves to even, for all
  // red and green levels at a few blues; rows start at odd columns so every
  // lane and tail of the row loops is used; some alpha-0 pixels at 32 bits.
  for (int bits : {24, 32}) {
    for (int blue : {0, 1, 57, 200, 255}) {
      std::vector<uint32_t> px;
      for (int r = 0; r < 256; ++r)
        for (int g = 0; g < 256; ++g) {
          const uint32_t a = (bits == 32 && (r * 7 + g) % 11 == 0) ? 0 : 0xFF;
          px.push_back(a << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
                       static_cast<uint32_t>(blue));
        }
      cDIB d;
      ASSERT_TRUE(imgtest::MakeImage(d, 256, 256, bits, px));
      for (int left : {0, 3}) {
        Counts expect{};
        int32_t counted = 0;
        for (int r = 0; r < 256; ++r)
          for (int g = left; g < 256; ++g) {
            if (bits == 32 && (r * 7 + g) % 11 == 0) continue;
            ++expect[static_cast<int>(std::nearbyint(0.587 * g + 0.299 * r + 0.114 * blue))];
            ++counted;
          }
        cDibSectionHistgram h;
        h.SetProcessArea(left, -1, -1, -1);
        ASSERT_TRUE(h.GetHistgramData(d));
        EXPECT_EQ(h.PtrGrey(), expect) << bits << " bits, blue " << blue << ", left " << left;
        EXPECT_EQ(h.TotalColor(), counted);
        EXPECT_EQ(h.PtrB()[blue], counted);
      }
    }
  }
}

// Counts of a pixel list (top row first, as MakeImage takes it) over the
// inclusive rectangle, pixel by pixel from the formula: alpha 0 is left out
// at 32 bits, an index beyond the palette at 8 bits.
Expected Reference(const std::vector<uint32_t>& px, int w, int bits, int l, int r, int t, int b,
                   const std::vector<uint32_t>& pal) {
  Expected e;
  for (int y = t; y <= b; ++y)
    for (int x = l; x <= r; ++x) {
      uint32_t c = px[static_cast<size_t>(y) * w + x];
      if (bits == 32 && c >> 24 == 0) continue;
      if (bits == 8) {
        if (c >= pal.size()) continue;
        c = pal[c];
      }
      const int R = c >> 16 & 0xFF, G = c >> 8 & 0xFF, B = c & 0xFF;
      ++e.r[R], ++e.g[G], ++e.b[B];
      ++e.grey[static_cast<int>(std::nearbyint(0.587 * G + 0.299 * R + 0.114 * B))];
      ++e.counted;
    }
  for (int i = 0; i < 256; ++i) e.all[i] = e.r[i] + e.g[i] + e.b[i];
  return e;
}

TEST(HistogramEngine, RandomPicturesAgreeWithAPixelByPixelCount) {
  // Random colours, with runs of one colour (the same counter hit again and
  // again) and colours whose 1000 x grey ends in 500 (rounded by the double
  // computation); at 32 bits random alpha, a fifth of it 0. Widths and
  // rectangles put the row start at odd offsets and leave every kind of tail
  // after whole groups of 4, 8 and 256 pixels.
  std::mt19937 rng(20261214);
  auto next = [&rng](uint32_t n) { return static_cast<uint32_t>(rng() % n); };
  std::vector<uint32_t> halves;
  while (halves.size() < 64) {
    const uint32_t c = next(0x1000000);
    if ((587 * (c >> 8 & 0xFF) + 299 * (c >> 16) + 114 * (c & 0xFF)) % 1000 == 500) halves.push_back(c);
  }
  struct Case {
    int w, h, bits, l, r, t, b;
  } cases[] = {
      {1, 1, 24, -1, -1, -1, -1},     {1, 3, 32, 0, 0, 1, 2},          {7, 5, 24, 2, 6, 1, 3},
      {13, 9, 32, 3, 11, 2, 7},       {259, 7, 24, 1, 258, 2, 6},      {259, 6, 32, 0, 257, 0, 5},
      {517, 5, 32, 5, 515, 1, 3},     {517, 4, 24, 3, 513, 3, 3},      {1031, 4, 24, -1, -1, -1, -1},
      {1031, 3, 32, 9, 1030, -1, -1}, {33, 11, 8, 4, 30, 3, 9},        {999, 3, 8, -1, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " + std::to_string(c.bits) + ", " +
                 std::to_string(c.l) + "," + std::to_string(c.r) + "," + std::to_string(c.t) + "," +
                 std::to_string(c.b));
    std::vector<uint32_t> pal, px;
    if (c.bits == 8) {
      // 200 entries, some of them the same colour; indexes from 200 on lie beyond.
      for (int i = 0; i < 200; ++i) pal.push_back(i % 9 == 0 ? halves[i % 64] : i % 13 == 0 ? 0x405060 : next(0x1000000));
    }
    for (int i = 0; i < c.w * c.h; ++i) {
      uint32_t v;
      if (c.bits == 8) {
        v = next(256);
      } else {
        const uint32_t kind = next(8);
        if (kind < 2 && !px.empty()) {
          v = px.back() & 0xFFFFFF;
        } else if (kind < 4) {
          v = halves[next(64)];
        } else {
          v = next(0x1000000);
        }
        if (c.bits == 32) v |= (next(5) == 0 ? 0u : 1 + next(255)) << 24;
      }
      px.push_back(v);
    }
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, c.w, c.h, c.bits, px, pal));
    // Every pixel code this processor runs, the widest last (where it stays).
    const int32_t widest = cDibSectionHistgram::PixelWidth(2);
    for (int32_t width = 0; width <= widest; ++width) {
      SCOPED_TRACE("pixel code width " + std::to_string(width));
      ASSERT_EQ(cDibSectionHistgram::PixelWidth(width), width);
      cDibSectionHistgram h;
      h.SetProcessArea(c.l, c.r, c.t, c.b);
      ASSERT_TRUE(h.GetHistgramData(d));
      const int l = h.RectLeft(), r = h.RectRight(), t = h.RectTop(), b = h.RectBottom();
      const Expected e = Reference(px, c.w, c.bits, l, r, t, b, pal);
      EXPECT_EQ(h.PointCount(), (r - l + 1) * (b - t + 1));
      if (c.bits == 8) {
        // Pixels beyond the palette stay in the total.
        EXPECT_EQ(h.TotalColor(), h.PointCount());
        EXPECT_LT(e.counted, h.PointCount());
        ExpectCounts(h, Expected{e.r, e.g, e.b, e.all, e.grey, h.TotalColor()});
      } else {
        ExpectCounts(h, e);
      }
    }
  }
}

TEST(HistogramEngine, RectangleIsNormalisedByEachCount) {
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 10, 6, 24, std::vector<uint32_t>(60, 0x112233)));
  struct {
    int l, r, t, b;
    int nl, nr, nt, nb;
  } cases[] = {
      {0, 0, 0, 0, 0, 0, 0, 0},         // never set: the top-left pixel
      {-1, -1, -1, -1, 0, 9, 0, 5},     // whole image
      {7, 2, 4, 1, 2, 7, 1, 4},         // swapped
      {-3, 99, -2, 50, 0, 9, 0, 5},     // clamped
      {12, -4, 8, 3, 9, 9, 3, 5},       // right -4 is the last column; 12 and 9 swap, then 12 is clamped
  };
  for (const auto& c : cases) {
    cDibSectionHistgram h;
    h.SetProcessArea(c.l, c.r, c.t, c.b);
    ASSERT_TRUE(h.GetHistgramData(d));
    EXPECT_EQ((std::vector<int>{h.RectLeft(), h.RectRight(), h.RectTop(), h.RectBottom()}),
              (std::vector<int>{c.nl, c.nr, c.nt, c.nb}))
        << c.l << "," << c.r << "," << c.t << "," << c.b;
    EXPECT_EQ(h.PointCount(), (c.nr - c.nl + 1) * (c.nb - c.nt + 1));
  }
}

TEST(HistogramEngine, StatisticsOfSmallImages) {
  cDibSectionHistgram h;
  cDIB white;
  ASSERT_TRUE(imgtest::MakeImage(white, 1, 1, 24, {0xFFFFFF}));
  ASSERT_TRUE(h.GetHistgramData(white));
  for (const Counts* t : {&h.PtrR(), &h.PtrG(), &h.PtrB(), &h.PtrGrey()}) EXPECT_EQ((*t)[255], 1);
  EXPECT_EQ(h.PtrAll()[255], 3);
  EXPECT_EQ(h.ToTal(0), 765);
  EXPECT_FLOAT_EQ(h.Average(0), 255.0f);
  EXPECT_EQ(h.Middle(0), 255);
  EXPECT_FLOAT_EQ(h.StandardDeviation(0), 0.0f);

  // Red levels 10 and 200: threshold 1, so the median is 10.
  cDIB two;
  ASSERT_TRUE(imgtest::MakeImage(two, 2, 1, 24, {0x0A0000, 0xC80000}));
  h.SetProcessArea(-1, -1, -1, -1);
  ASSERT_TRUE(h.GetHistgramData(two));
  EXPECT_EQ(h.Middle(1), 10);
  EXPECT_EQ(h.ToTal(1), 210);
  EXPECT_FLOAT_EQ(h.Average(1), 105.0f);
  EXPECT_FLOAT_EQ(h.StandardDeviation(1), 95.0f);
  // Channel 5 takes the sum like channel 0: levels 0 (x4), 10, 200.
  EXPECT_EQ(h.ToTal(5), h.ToTal(0));
  EXPECT_FLOAT_EQ(h.Average(5), 35.0f);
  EXPECT_EQ(h.Middle(5), 0);  // threshold 3 reached at level 0
  for (int ch : {-1, 6, 7}) {
    EXPECT_EQ(h.ToTal(ch), 0);
    EXPECT_EQ(h.Average(ch), 0.0f);
    EXPECT_EQ(h.Middle(ch), 0);
    EXPECT_EQ(h.StandardDeviation(ch), 0.0f);
    EXPECT_EQ(h.CurrentLevel(ch, 10), 0);
  }
}

TEST(HistogramEngine, FullyTransparentImageCountsNothingAndStatisticsGiveZero) {
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 4, 3, 32, std::vector<uint32_t>(12, 0x00FF8040)));
  cDibSectionHistgram h;
  h.SetProcessArea(-1, -1, -1, -1);
  ASSERT_TRUE(h.GetHistgramData(d));
  EXPECT_EQ(h.PointCount(), 12);
  EXPECT_EQ(h.TotalColor(), 0);
  EXPECT_EQ(h.PtrAll(), Counts{});
  EXPECT_EQ(h.PtrGrey(), Counts{});
  // No counted pixel: average and deviation are 0, not a division by zero.
  for (int ch = 0; ch <= 5; ++ch) {
    EXPECT_EQ(h.Average(ch), 0.0f);
    EXPECT_EQ(h.StandardDeviation(ch), 0.0f);
    EXPECT_EQ(h.Middle(ch), 0);
  }
}

TEST(HistogramEngine, FailedCountKeepsThePreviousCounts) {
  cDIB good;
  ASSERT_TRUE(imgtest::MakeImage(good, 2, 2, 24, {0x010203, 0x010203, 0x040506, 0x070809}));
  cDibSectionHistgram h;
  h.SetProcessArea(-1, -1, -1, -1);
  h.OutWidth(40);
  h.OutHeight(20);
  ASSERT_TRUE(h.GetHistgramData(good));
  const Counts before = h.PtrAll();
  cDIB four, empty;
  ASSERT_TRUE(imgtest::MakeImage(four, 3, 3, 4, std::vector<uint32_t>(9, 1), std::vector<uint32_t>(16, 0xFF0000)));
  h.OutWidth(0);
  h.SetProcessArea(-1, -1, -1, -1);
  EXPECT_FALSE(h.Process(four));
  EXPECT_FALSE(h.Process(empty));
  EXPECT_EQ(h.PtrAll(), before);
  EXPECT_EQ(h.PointCount(), 4);
  EXPECT_EQ(h.OutWidth(), 0);  // not taken from the DC on failure
  EXPECT_EQ(h.OutHeight(), 20);
  // The 4-bit image's facts were recorded and the rectangle normalised against it.
  EXPECT_EQ(h.ImageBits(), 0);  // the empty image came last
  EXPECT_EQ(h.RectRight(), 2);
}

TEST(HistogramEngine, OutputSizeFromTheBitmapOfTheDcWhenUnset) {
  cDIB target, img;
  ASSERT_TRUE(target.Create(120, 45, 24, 0xFFFFFF));
  ASSERT_TRUE(imgtest::MakeImage(img, 1, 1, 24, {0}));
  cDibSectionHistgram h;
  h.OutputHdc(target.hdc());
  h.OutHeight(30);  // width unset: both are replaced
  ASSERT_TRUE(h.GetHistgramData(img));
  EXPECT_EQ(h.OutWidth(), 120);
  EXPECT_EQ(h.OutHeight(), 45);
  cDibSectionHistgram none;
  ASSERT_TRUE(none.GetHistgramData(img));
  EXPECT_EQ(none.OutWidth(), 0);
  EXPECT_EQ(none.OutHeight(), 0);
}

TEST(HistogramEngine, CurrentLevelMapsTheColumnToALevel) {
  Counts r{};
  for (int i = 0; i < 256; ++i) r[i] = 1000 + i;
  cDibSectionHistgram h;
  EXPECT_EQ(h.CurrentLevel(1, 5), 0);  // no width yet
  h.CopyHistData(true, true, false, r, r, r, r, r, 10);
  EXPECT_EQ(h.CurrentLevel(1, 5), 0);  // still no width
  h.OutWidth(-3);
  EXPECT_EQ(h.CurrentLevel(1, 5), 0);
  h.OutWidth(256);
  struct {
    int x, level;
  } cases[] = {{0, 0}, {77, 77}, {255, 255}, {256, 255}, {100000, 255}, {-1, 0}, {-2147483647, 0}};
  for (const auto& c : cases) EXPECT_EQ(h.CurrentLevel(1, c.x), 1000 + c.level) << c.x;
  h.OutWidth(100);  // X / 100 x 256: 10 -> 25.6 -> 26; 1 -> 2.56 -> 3
  EXPECT_EQ(h.CurrentLevel(2, 10), 1026);
  EXPECT_EQ(h.CurrentLevel(2, 1), 1003);
}

TEST(HistogramEngine, CopyTakesTablesModesAndCountAndRecomputesMaxima) {
  Counts r{}, g{}, b{}, all{}, grey{};
  r[3] = 5, g[4] = 7, b[5] = 2, all[9] = 99, grey[1] = 4;
  cDibSectionHistgram h;
  h.CopyHistData(true, false, true, r, g, b, all, grey, 77);
  EXPECT_TRUE(h.Pro_Mode());
  EXPECT_FALSE(h.ColorFulLine());
  EXPECT_TRUE(h.Line_Mode());
  EXPECT_EQ(h.PointCount(), 77);
  EXPECT_EQ(h.TotalColor(), 77);
  EXPECT_EQ(h.PtrAll(), all);  // copied, not the sum of r, g, b
  EXPECT_EQ((std::vector<int>{h.Maximum(0), h.Maximum(1), h.Maximum(2), h.Maximum(3), h.Maximum(4)}),
            (std::vector<int>{99, 5, 7, 2, 4}));
  // Copying an engine's own tables into itself keeps them.
  h.CopyHistData(false, false, false, h.PtrR(), h.PtrG(), h.PtrB(), h.PtrAll(), h.PtrGrey(), 5);
  EXPECT_EQ(h.PtrR(), r);
  EXPECT_EQ(h.OutputPtr(0), &h.PtrAll());
  EXPECT_EQ(h.OutputPtr(3), &h.PtrB());
  EXPECT_EQ(h.OutputPtr(4), nullptr);
}

TEST(HistogramEngine, LevelsPreviewRebuildsTheSumOnly) {
  cDIB d;
  std::vector<uint32_t> px;
  for (int i = 0; i < 12; ++i) px.push_back(static_cast<uint32_t>(i * 20) << 16 | (i * 7) << 8 | (255 - i * 9));
  ASSERT_TRUE(imgtest::MakeImage(d, 4, 3, 24, px));
  cDibSectionHistgram h;
  h.SetProcessArea(-1, -1, -1, -1);
  ASSERT_TRUE(h.GetHistgramData(d));
  const Counts r = h.PtrR(), grey = h.PtrGrey();
  const int32_t maxAll = h.Maximum(0);
  // Outputs collapsed to one level: everything lands there.
  EXPECT_EQ(h.调整色阶(0, 128, 255, 77, 77, 10, 20, 30, 77, 77, 0, 1, 255, 77, 77), 0);
  Counts expect{};
  expect[77] = 3 * 12;
  EXPECT_EQ(h.PtrAll(), expect);
  EXPECT_EQ(h.PtrR(), r);
  EXPECT_EQ(h.PtrGrey(), grey);
  EXPECT_EQ(h.Maximum(0), maxAll);
  EXPECT_EQ(h.PointCount(), 12);

  // Red at levels 0, 20 .. 220; L 50, C 150, H 250, outputs 0..200 (half 100):
  // 0, 20, 40 -> 0; 60 -> 10; 80 -> 30; 100 -> 50; 120 -> 70; 140 -> 90;
  // 160 -> 110; 180 -> 130; 200 -> 150; 220 -> 170. Green and blue pushed to 255.
  h.调整色阶(50, 150, 250, 0, 200, 0, 1, 2, 255, 255, 0, 1, 2, 255, 255);
  Counts e{};
  for (int lv : {0, 0, 0, 10, 30, 50, 70, 90, 110, 130, 150, 170}) ++e[lv];
  e[255] += 24;
  EXPECT_EQ(h.PtrAll(), e);
  // A second call starts again from the unchanged red, green and blue counts.
  h.调整色阶(0, 128, 255, 0, 255, 0, 128, 255, 0, 255, 0, 128, 255, 0, 255);
  Counts id{};
  // L 0, C 128, H 255 onto 0..255 (half 127.5): level v maps to 127.5 v / 128
  // below 128 and 127.5 (v - 128) / 127 + 127.5 from 128 on.
  for (int i = 0; i < 12; ++i) {
    for (int v : {i * 20, i * 7, 255 - i * 9}) {
      const double t = v < 128 ? 127.5 * v / 128 : 127.5 * (v - 128) / 127 + 127.5;
      ++id[v == 255 ? 255 : static_cast<int>(std::nearbyint(t))];
    }
  }
  EXPECT_EQ(h.PtrAll(), id);
}

// ---- drawing -----------------------------------------------------------------

// The colour of (x, y) of a 24-bit target as 0xRRGGBB.
uint32_t At(const cDIB& d, int x, int y) { return imgtest::ReadPixels(d)[y * d.Width() + x]; }

void SavePng(const cDIB& d, const std::string& name) {
  const std::string ppm = "/tmp/" + name + ".ppm";
  {
    std::ofstream f(ppm, std::ios::binary);
    f << "P6\n" << d.Width() << " " << d.Height() << "\n255\n";
    for (uint32_t p : imgtest::ReadPixels(d)) {
      const char c[3] = {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p)};
      f.write(c, 3);
    }
  }
  Shell("convert " + ppm + " /tmp/" + name + ".png && rm -f " + ppm);
}

struct DrawFixture {
  cDIB target;
  cDibSectionHistgram h;
  static constexpr uint32_t kBk = 0x00FAFAFA;  // 0x00BBGGRR as SetBkColor takes it
  DrawFixture(int w = 256, int h = 100) {
    EXPECT_TRUE(target.Create(w, h, 24, 0x123456));
    plat::SetBkColor(target.hdc(), kBk);
    this->h.OutputHdc(target.hdc());
    this->h.OutWidth(w);
    this->h.OutHeight(h);
  }
  // Top row of the drawn run in column x (the height of the bar), -1 when none.
  int BarTop(int x, uint32_t colour) const {
    for (int y = 0; y < target.Height(); ++y)
      if (At(target, x, y) == colour) return y;
    return -1;
  }
};

TEST(HistogramDrawing, BarsPerLevelScaledToTheMaximum) {
  DrawFixture f;
  Counts r{}, g{}, b{}, all{}, grey{};
  r[0] = 10, r[100] = 40, r[255] = 20, r[7] = 1;  // max 40: sy 2.5
  f.h.CopyHistData(false, true, false, r, g, b, all, grey, 71);
  f.h.OutChanel(1);
  f.h.DrawHistgram();
  SavePng(f.target, "lumora_hist_bars_red");
  // Level i at column i; the bar runs from 100 - count x 2.5 to the bottom.
  EXPECT_EQ(f.BarTop(0, 0xFF0000), 75);
  EXPECT_EQ(f.BarTop(100, 0xFF0000), 0);
  EXPECT_EQ(f.BarTop(255, 0xFF0000), 50);
  EXPECT_EQ(f.BarTop(7, 0xFF0000), 98);  // 97.5 -> 98 (halves to even)
  EXPECT_EQ(At(f.target, 100, 99), 0xFF0000u);
  // A zero count is a line from the bottom edge to itself: nothing.
  EXPECT_EQ(f.BarTop(50, 0xFF0000), -1);
  EXPECT_EQ(At(f.target, 50, 99), 0xFAFAFAu);
}

TEST(HistogramDrawing, ChannelColoursAndBlackWithoutColourfulLines) {
  Counts a{};
  a[128] = 50;
  struct {
    int ch;
    bool colourful;
    uint32_t rgb;
  } cases[] = {{0, true, 0x000000}, {1, true, 0xFF0000}, {2, true, 0x00FF00}, {3, true, 0x0000FF},
               {4, true, 0x808080}, {1, false, 0x000000}, {4, false, 0x000000}};
  for (const auto& c : cases) {
    DrawFixture f;
    f.h.CopyHistData(false, c.colourful, false, a, a, a, a, a, 50);
    f.h.OutChanel(c.ch);
    f.h.DrawHistgram();
    EXPECT_EQ(f.BarTop(128, c.rgb), 0) << c.ch;
    EXPECT_EQ(At(f.target, 127, 50), 0xFAFAFAu);
  }
}

TEST(HistogramDrawing, NothingButTheBackgroundWhenThereIsNothingToDraw) {
  Counts a{};
  a[10] = 5;
  struct {
    const char* what;
    int ch;
    bool copy;
    int count;
  } cases[] = {{"never counted, channel 0", 0, false, 0}, {"never counted, channel 5", 5, false, 0},
               {"channel 7", 7, true, 5},               {"channel -1", -1, true, 5},
               {"sum with PointCount 0", 0, true, 0}};
  for (const auto& c : cases) {
    DrawFixture f(64, 20);
    if (c.copy) f.h.CopyHistData(false, true, false, a, a, a, a, a, c.count);
    f.h.OutChanel(c.ch);
    f.h.DrawHistgram();
    for (uint32_t p : imgtest::ReadPixels(f.target)) ASSERT_EQ(p, 0xFAFAFAu) << c.what;
  }
}

TEST(HistogramDrawing, ProModeCapsTheScaleAndKeepsTheLoweredMaximum) {
  // A 20 x 10 rectangle of one colour: 200 pixels, caps 3 (channels 1..4) and 9 (sum).
  cDIB img;
  ASSERT_TRUE(imgtest::MakeImage(img, 20, 10, 24, std::vector<uint32_t>(200, 0x204060)));
  DrawFixture f;
  f.h.Pro_Mode(true);
  f.h.ColorFulLine(true);
  f.h.SetProcessArea(-1, -1, -1, -1);
  f.h.OutChanel(1);
  ASSERT_TRUE(f.h.Process(img));
  EXPECT_EQ(f.h.Maximum(1), 3);
  EXPECT_EQ(f.BarTop(0x20, 0xFF0000), 0);  // clipped at the top
  f.h.OutChanel(0);
  f.h.DrawHistgram();
  EXPECT_EQ(f.h.Maximum(0), 9);
  EXPECT_EQ(f.h.Maximum(2), 200);  // not drawn yet
  // 5 x 5: caps 0.375 -> 0 (channels 1..5 show the background) and 1.125 -> 1 for the sum.
  f.h.SetProcessArea(0, 4, 0, 4);
  for (int ch : {1, 2, 3, 4, 5}) {
    ASSERT_TRUE(f.h.GetHistgramData(img));
    f.h.OutChanel(ch);
    f.h.DrawHistgram();
    for (uint32_t p : imgtest::ReadPixels(f.target)) ASSERT_EQ(p, 0xFAFAFAu) << ch;
  }
  ASSERT_TRUE(f.h.GetHistgramData(img));
  f.h.OutChanel(0);
  f.h.DrawHistgram();
  EXPECT_EQ(f.h.Maximum(0), 1);
  EXPECT_EQ(f.BarTop(0x40, 0x000000), 0);
  // Without Pro_Mode the maxima stay.
  ASSERT_TRUE(f.h.GetHistgramData(img));
  f.h.Pro_Mode(false);
  f.h.DrawHistgram();
  EXPECT_EQ(f.h.Maximum(0), 25);
}

TEST(HistogramDrawing, LineModeDrawsOnePolylineFromTheBottomLeft) {
  DrawFixture f(256, 100);
  Counts a{};
  for (int i = 0; i < 256; ++i) a[i] = i < 128 ? i : 255 - i;  // a tent, max 127
  f.h.CopyHistData(false, true, true, a, a, a, a, a, 1000);
  f.h.OutChanel(3);
  f.h.DrawHistgram();
  SavePng(f.target, "lumora_hist_line_blue");
  // Level i at column i, y = 100 - a[i] x 100 / 127.
  for (int i : {1, 10, 64, 127, 200, 254}) {
    const int y = static_cast<int>(std::nearbyint(100 - a[i] * (100.0 / 127)));
    EXPECT_EQ(At(f.target, i, std::min(y, 99)), 0x0000FFu) << i;
  }
  // No bar below the curve.
  EXPECT_EQ(At(f.target, 64, 90), 0xFAFAFAu);
}

TEST(HistogramDrawing, ColourCompositeMixesTheChannels) {
  DrawFixture f(256, 100);
  Counts r{}, g{}, b{}, all{}, grey{};
  // Level 10: red alone; 20: red and green; 30: all three; 40: green and blue (half height).
  r[10] = 100, r[20] = 100, g[20] = 100, r[30] = 100, g[30] = 100, b[30] = 100, g[40] = 50, b[40] = 50;
  f.h.CopyHistData(false, false, false, r, g, b, all, grey, 1000);
  f.h.OutChanel(5);
  f.h.DrawHistgram();
  SavePng(f.target, "lumora_hist_colour");
  EXPECT_EQ(At(f.target, 10, 0), 0xFF0000u);
  EXPECT_EQ(At(f.target, 20, 0), 0xFFFF00u);
  EXPECT_EQ(At(f.target, 30, 0), 0x969696u);  // white becomes grey 150
  EXPECT_EQ(At(f.target, 40, 49), 0xFAFAFAu);
  EXPECT_EQ(At(f.target, 40, 50), 0x00FFFFu);
  EXPECT_EQ(At(f.target, 11, 0), 0xFAFAFAu);  // black becomes the background
}

TEST(HistogramDrawing, DrawingOfAPhotoLikeImage) {
  // A smooth picture: for the eye (the PNGs), and the bars' totals checked.
  cDIB img;
  std::vector<uint32_t> px;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x)
      px.push_back(static_cast<uint32_t>(x * 3) << 16 | static_cast<uint32_t>(40 + y * 2 + x) << 8 |
                   static_cast<uint32_t>(200 - x - y));
  ASSERT_TRUE(imgtest::MakeImage(img, 80, 60, 24, px));
  for (int ch = 0; ch <= 5; ++ch) {
    DrawFixture f(256, 100);
    f.h.Pro_Mode(true);
    f.h.ColorFulLine(true);
    f.h.SetProcessArea(-1, -1, -1, -1);
    f.h.OutChanel(ch);
    ASSERT_TRUE(f.h.Process(img));
    SavePng(f.target, "lumora_hist_photo_ch" + std::to_string(ch));
    int drawn = 0;
    for (uint32_t p : imgtest::ReadPixels(f.target)) drawn += p != 0xFAFAFAu;
    EXPECT_GT(drawn, 100) << ch;
  }
}

}  // namespace
