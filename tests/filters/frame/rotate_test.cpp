// Rotation by quarter and half turns, any angle, and the older members.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "filters/frame/cDIBFilter.h"
#include "platform/base/vbmath.h"
#include "tests/filters/frame/filter_test_util.h"
#include "tests/support/image/dib_fixtures.h"

namespace {

using Px = std::vector<uint32_t>;

// Each turn of the 3 x 2 picture can be checked by eye. Clockwise, the new top row is the left
// column read upwards (4 1). Anticlockwise, it is the right column read downwards (3 6). A half
// turn reverses the storage order.
TEST(Rotate, QuarterTurnsByHand) {
  // 3 x 2 picture:  1 2 3 / 4 5 6
  for (int bits : {24, 32}) {
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 3, 2, bits, {1, 2, 3, 4, 5, 6}));
    cDIBFilter f;
    ASSERT_TRUE(f.DIBRotate90(d, false));  // clockwise: left column read upwards is the top row
    ASSERT_EQ(d.Width(), 2);
    ASSERT_EQ(d.Height(), 3);
    EXPECT_EQ(imgtest::ReadPixels(d), (Px{4, 1, 5, 2, 6, 3}));
    // The picture is rebuilt because the clockwise turn changed both size and content.
    // Anticlockwise, the right column read from the top becomes the top row, so the result is 3 6
    // / 2 5 / 1 4.
    ASSERT_TRUE(imgtest::MakeImage(d, 3, 2, bits, {1, 2, 3, 4, 5, 6}));
    ASSERT_TRUE(f.DIBRotate90(d, true));
    EXPECT_EQ(imgtest::ReadPixels(d), (Px{3, 6, 2, 5, 1, 4}));
    // The half turn uses a square picture. The whole order reverses: 9 8 7 / 6 5 4 / 3 2 1.
    ASSERT_TRUE(imgtest::MakeImage(d, 3, 3, bits, {1, 2, 3, 4, 5, 6, 7, 8, 9}));
    ASSERT_TRUE(f.DIBRotate180Self(d));
    EXPECT_EQ(imgtest::ReadPixels(d), (Px{9, 8, 7, 6, 5, 4, 3, 2, 1}));
  }
}

// The 37 x 53 size is not square, so every quarter turn must swap width and height. After four
// turns in the same direction the pixels must match exactly. The two half turns at the end must
// also give the identity.
TEST(Rotate, FourQuarterTurnsAreIdentity) {
  for (int bits : {24, 32}) {
    for (bool ccw : {false, true}) {
      cDIB d;
      const Px px = ftest::Noise(37, 53, 7, bits == 32);
      ASSERT_TRUE(imgtest::MakeImage(d, 37, 53, bits, px));
      cDIBFilter f;
      for (int i = 0; i < 4; ++i) ASSERT_TRUE(f.DIBRotate90(d, ccw));
      EXPECT_EQ(d.Width(), 37);
      EXPECT_EQ(imgtest::ReadPixels(d), px);
      ASSERT_TRUE(f.DIBRotate180Self(d));
      ASSERT_TRUE(f.DIBRotate180Self(d));
      EXPECT_EQ(imgtest::ReadPixels(d), px);
    }
  }
}

// A square keeps its size under a 90-degree turn, and DIBRotate keeps the same bitmap handle. The
// pixels are rotated in the existing bitmap rather than in a new image.
TEST(Rotate, SquareKeepsItsBitmap) {
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 4, 4, 24, ftest::Noise(4, 4, 3)));
  const auto bmp = d.hDib();
  cDIBFilter f;
  ASSERT_TRUE(f.DIBRotate(d, false, 90, 0));
  EXPECT_EQ(d.hDib(), bmp);
}

// The expected picture comes from the convert tool on a 7 x 5 picture. Both sampling modes must
// equal it exactly, so these angles allow no blending. The 0xFF background never shows, because a
// quarter or half turn leaves no pixel uncovered. Both -180 and 180 use "-rotate 180".
TEST(Rotate, MatchesImageMagickForQuarterAndHalfTurns) {
  if (!ftest::HaveConvert()) GTEST_SKIP() << "convert not installed";
  const Px px = ftest::Noise(7, 5, 11);
  struct Case {
    float angle;
    const char* args;
  };
  for (const Case& c : {Case{90, "-rotate 90"}, Case{-90, "-rotate -90"}, Case{270, "-rotate 270"},
                        Case{180, "-rotate 180"}, Case{-180, "-rotate 180"}}) {
    for (bool bilinear : {false, true}) {
      cDIB d, ref;
      ASSERT_TRUE(imgtest::MakeImage(d, 7, 5, 24, px));
      ASSERT_TRUE(ftest::ConvertPPM(d, c.args, ref));
      cDIBFilter f;
      ASSERT_TRUE(f.DIBRotate(d, bilinear, c.angle, 0xFF));
      ASSERT_EQ(d.Width(), ref.Width()) << c.args;
      ASSERT_EQ(d.Height(), ref.Height()) << c.args;
      EXPECT_EQ(imgtest::ReadPixels(d), imgtest::ReadPixels(ref)) << c.args;
    }
  }
}

// Whole turns and the tiny 0.005 degrees return true with the pixels untouched. No progress event
// is recorded, so nothing is processed.
TEST(Rotate, NoChangeNearZero) {
  for (float a : {0.0f, 360.0f, -360.0f, 0.005f}) {
    cDIB d;
    const Px px = ftest::Noise(5, 4, 2);
    ASSERT_TRUE(imgtest::MakeImage(d, 5, 4, 24, px));
    cDIBFilter f;
    ftest::Recorder rec(f);
    EXPECT_TRUE(f.DIBRotate(d, true, a, 0));
    EXPECT_EQ(imgtest::ReadPixels(d), px);
    EXPECT_TRUE(rec.log.empty());
  }
}

// At 45 degrees sin and cos are both about 0.7071. The new width is floor(0.7071 x 50 + 0.7071 x
// 100 + 0.5) = floor(106.57) = 106, and the height works out the same.
TEST(Rotate, AnyAngleSizeAndCorners) {
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 100, 50, 24, Px(5000, 0x00FF00)));
  cDIBFilter f;
  ASSERT_TRUE(f.DIBRotate(d, false, 45, 0x0000FF));
  EXPECT_EQ(d.Width(), 106);
  EXPECT_EQ(d.Height(), 106);

  // 30 degrees, bilinear: red corners and a blended edge (24 bits);
  // transparent corners (32 bits).
  for (int bits : {24, 32}) {
    // The 32-bit picture is opaque green, so the only alpha values other than 255 come from the
    // transparent background.
    ASSERT_TRUE(imgtest::MakeImage(d, 40, 30, bits, Px(1200, bits == 32 ? 0xFF00FF00 : 0x00FF00)));
    ASSERT_TRUE(f.DIBRotate(d, true, 30, 0x0000FF));
    const Px out = imgtest::ReadPixels(d);
    const int32_t W = d.Width(), H = d.Height();
    EXPECT_EQ(W, 50);  // floor(0.5*30 + 0.866*40 + 0.5)
    EXPECT_EQ(H, 46);  // floor(0.866*30 + 0.5*40 + 0.5)
    // The background is given as 0x0000FF, with its low byte as red. ReadPixels returns 0xRRGGBB,
    // so the 24-bit corners read 0xFF0000. At 32 bits the background is transparent black instead.
    const uint32_t corner = bits == 24 ? 0xFF0000 : 0;
    EXPECT_EQ(out[0], corner);
    EXPECT_EQ(out[W - 1], corner);
    EXPECT_EQ(out[static_cast<size_t>(W) * (H - 1)], corner);
    // The centre lies deep inside the rotated picture, so it keeps the unmixed source colour,
    // including full alpha at 32 bits.
    EXPECT_EQ(out[static_cast<size_t>(W) * H / 2 + W / 2], bits == 24 ? 0x00FF00u : 0xFF00FF00u);
    // Bilinear sampling blends pixels along the tilted edges with the background. At 24 bits these
    // pixels show as neither pure red nor pure green. At 32 bits they have partial alpha, and more
    // than 50 of them are expected.
    int blended = 0;
    for (uint32_t v : out) {
      const uint32_t rgb = v & 0xFFFFFF, a = v >> 24;
      if (bits == 24 && rgb != 0xFF0000 && rgb != 0x00FF00) ++blended;
      if (bits == 32 && a != 0 && a != 255) ++blended;
    }
    EXPECT_GT(blended, 50);
  }
}

// DIBRotate refuses 8-bit and 16-bit images at 30, 90 and 180 degrees, and 旋转 refuses them too.
// Each call returns false, leaves size and pixels alone and records no event.
TEST(Rotate, RefusedImages) {
  for (int bits : {8, 16}) {
    cDIB d;
    ASSERT_TRUE(imgtest::MakeImage(d, 4, 3, bits, Px(12, 1), bits == 8 ? Px{0, 0xFFFFFF} : Px{}));
    cDIBFilter f;
    ftest::Recorder rec(f);
    EXPECT_FALSE(f.DIBRotate(d, true, 30, 0));
    EXPECT_FALSE(f.DIBRotate(d, true, 90, 0));
    EXPECT_FALSE(f.DIBRotate(d, true, 180, 0));
    EXPECT_FALSE(f.旋转(d, 30, 0));
    EXPECT_EQ(d.Width(), 4);
    EXPECT_EQ(imgtest::ReadPixels(d), Px(12, 1));
    EXPECT_TRUE(rec.log.empty());
  }
}

// NaN and the infinities return false. The image is unchanged and no progress event is recorded.
TEST(Rotate, AngleThatIsNoNumberIsRefused) {
  for (float a : {NAN, INFINITY, -INFINITY}) {
    cDIB d;
    const Px px = ftest::Noise(5, 4, 3);
    ASSERT_TRUE(imgtest::MakeImage(d, 5, 4, 24, px));
    cDIBFilter f;
    ftest::Recorder rec(f);
    EXPECT_FALSE(f.DIBRotate(d, true, a, 0));
    EXPECT_EQ(d.Width(), 5);
    EXPECT_EQ(imgtest::ReadPixels(d), px);
    EXPECT_TRUE(rec.log.empty());
  }
}

TEST(Rotate, TooLargeLeavesTheImage) {
  // 40000 x 1 at 45 degrees needs about 28000 x 28000 x 4 bytes: refused.
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 40000, 1, 32, Px(40000, 0xFF123456)));
  cDIBFilter f;
  ftest::Recorder rec(f);
  // The call returns false, width and last pixel are kept, and no progress event is recorded.
  EXPECT_FALSE(f.DIBRotate(d, false, 45, 0));
  EXPECT_EQ(d.Width(), 40000);
  EXPECT_EQ(imgtest::ReadPixels(d)[39999], 0xFF123456u);
  EXPECT_TRUE(rec.log.empty());
}

// picRotate takes 270 as clockwise and 90 as anticlockwise, so the pair cancels. 180 reverses the
// order, and any other value is ignored.
TEST(Rotate, OlderMembers) {
  cDIB d;
  ASSERT_TRUE(imgtest::MakeImage(d, 3, 2, 24, {1, 2, 3, 4, 5, 6}));
  cDIBFilter f;
  f.picRotate(d, 270);  // clockwise
  EXPECT_EQ(imgtest::ReadPixels(d), (Px{4, 1, 5, 2, 6, 3}));
  f.picRotate(d, 90);  // anticlockwise back
  EXPECT_EQ(imgtest::ReadPixels(d), (Px{1, 2, 3, 4, 5, 6}));
  f.picRotate(d, 180);
  EXPECT_EQ(imgtest::ReadPixels(d), (Px{6, 5, 4, 3, 2, 1}));
  f.picRotate(d, 45);  // other values change nothing
  EXPECT_EQ(imgtest::ReadPixels(d), (Px{6, 5, 4, 3, 2, 1}));
  for (int bits : {4, 8}) {  // indexed images keep their palette
    Px pal;
    for (uint32_t i = 0; i < 16; ++i) pal.push_back(i * 0x111111);
    // Palette entry i is i x 0x111111, so entry 5 reads 0x555555 after the turn.
    ASSERT_TRUE(imgtest::MakeImage(d, 3, 2, bits, {1, 2, 3, 4, 5, 6}, pal));
    f.picRotate(d, 270);
    EXPECT_EQ(imgtest::ReadPixels(d), (Px{4, 1, 5, 2, 6, 3})) << bits;
    EXPECT_EQ(d.PAL.GetRGB(5), 0x555555) << bits;
  }

  // 旋转 at 0 degrees copies a 4 x 2 image (its size rule rounds 3.5 to 4
  // and 1.5 to 2); at 90 it turns anticlockwise.
  const Px eight = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_TRUE(imgtest::MakeImage(d, 4, 2, 24, eight));
  ASSERT_TRUE(f.旋转(d, 0, 0xFFFFFF));
  EXPECT_EQ(imgtest::ReadPixels(d), eight);
  ASSERT_TRUE(imgtest::MakeImage(d, 3, 2, 24, {1, 2, 3, 4, 5, 6}));
  ASSERT_TRUE(f.旋转(d, 90, 0xFFFFFF));
  ASSERT_EQ(d.Width(), 2);
  EXPECT_EQ(imgtest::ReadPixels(d), (Px{3, 6, 2, 5, 1, 4}));
  ASSERT_TRUE(imgtest::MakeImage(d, 4, 2, 24, eight));
  ASSERT_TRUE(f.旋转_双线性插值(d, 0, 0xFFFFFF));
  EXPECT_EQ(imgtest::ReadPixels(d), eight);
  // Max works for both int and double arguments and returns the larger value.
  EXPECT_EQ(cDIBFilter::Max(3, 2), 3);
  EXPECT_EQ(cDIBFilter::Max(2.0, 3.5), 3.5);
}

}  // namespace

namespace {

// DIBRotate worked out pixel by pixel: positions carried in single
// precision from the row starts, every column tested (no early end).
// At 32 bits the background is transparent black and all four bytes are
// sampled.
Px RotateReference(const Px& px, int32_t W, int32_t H, float angle, bool bilinear, uint32_t bk,
                   int32_t& W2, int32_t& H2, int bits = 24) {
  // The angle goes to radians in double, but sine and cosine are kept as floats. This makes
  // positions drift the same way as single-precision stepping.
  const double t = static_cast<double>(angle) * plat::kPi14 / 180.0;
  const float s = static_cast<float>(std::sin(t)), c = static_cast<float>(std::cos(t));
  // For the 13 x 8 picture at 30 degrees (s = 0.5, c = 0.866), W2 = floor(4 + 11.26 + 0.5) = 15.
  // H2 = floor(6.93 + 6.5 + 0.5) = 13.
  W2 = static_cast<int32_t>(std::floor(std::fabs(double(s)) * H + std::fabs(double(c)) * W + 0.5));
  H2 = static_cast<int32_t>(std::floor(std::fabs(double(c)) * H + std::fabs(double(s)) * W + 0.5));
  // The background's low byte becomes red, so 0x0080FF becomes 0xFF8000. At 32 bits the background
  // is 0 and the given value is ignored.
  const uint32_t bg = bits == 32 ? 0 : (bk & 0xFF) << 16 | (bk & 0xFF00) | (bk >> 16 & 0xFF);  // as 0xRRGGBB
  Px out(static_cast<size_t>(W2) * H2, bg);
  // Storage row 0 is the bottom row, while px lists the top row first, hence the H - 1 - y index.
  // Any position off the picture yields the background, and bilinear neighbours use this to blend
  // with it.
  auto pix = [&](int32_t x, int32_t y) -> uint32_t {  // storage coordinates
    if (x < 0 || y < 0 || x >= W || y >= H) return bg;
    return px[static_cast<size_t>(H - 1 - y) * W + x];
  };
  const float cx = (W - 1) * 0.5f, cy = (H - 1) * 0.5f, cx2 = (W2 - 1) * 0.5f, cy2 = (H2 - 1) * 0.5f;
  // The starting position is the source point for destination (0, 0). It comes from rotating (0 -
  // cx2, 0 - cy2) about the two centres.
  float rx = cx + c * (0.0f - cx2) - s * (0.0f - cy2), ry = cy + s * (0.0f - cx2) + c * (0.0f - cy2);
  // The positions are accumulated, not recomputed. Each destination row moves the row start by
  // (-s, c), and each column moves the position by (c, s).
  for (int32_t y2 = 0; y2 < H2; ++y2, rx -= s, ry += c) {
    float x = rx, y = ry;
    for (int32_t x2 = 0; x2 < W2; ++x2, x += c, y += s) {
      uint32_t v;
      if (!bilinear) {
        // Adding 0.5 and flooring rounds to the nearest pixel. The strict bounds accept x only in
        // (-0.5, W - 0.5); a pixel outside keeps the background.
        const float u = x + 0.5f, w = y + 0.5f;
        if (!(u > 0 && w > 0 && u < W && w < H)) continue;
        v = pix(static_cast<int32_t>(std::floor(u)), static_cast<int32_t>(std::floor(w)));
      } else {
        // Bilinear sampling accepts positions in (-1, W), so edge pixels mix with the background.
        // For example, x = -0.25 gives x0 = -1 and fx = 0.75, which is a quarter background and
        // three quarters pixel 0.
        if (!(x > -1 && y > -1 && x < W && y < H)) continue;
        const int32_t x0 = static_cast<int32_t>(std::floor(x)), y0 = static_cast<int32_t>(std::floor(y));
        const float fx = x - x0, fy = y - y0;
        v = 0;
        // There are 3 channels at 24 bits and 4 at 32. Alpha is interpolated like a colour, with
        // no premultiplication.
        for (int ch = 0; ch < bits / 8; ++ch) {
          auto p = [&](int32_t a, int32_t b) { return static_cast<float>(pix(a, b) >> (8 * ch) & 0xFF); };
          const float r = (1 - fy) * ((1 - fx) * p(x0, y0) + fx * p(x0 + 1, y0)) +
                          fy * ((1 - fx) * p(x0, y0 + 1) + fx * p(x0 + 1, y0 + 1));
          // nearbyint rounds halves to even under the default rounding mode, so 127.5 becomes 128
          // and 126.5 becomes 126.
          v |= static_cast<uint32_t>(std::clamp(std::nearbyint(r), 0.0f, 255.0f)) << (8 * ch);
        }
      }
      // y2 counts storage rows from the bottom. ReadPixels lists the top row first, so the result
      // goes to row H2 - 1 - y2.
      out[static_cast<size_t>(H2 - 1 - y2) * W2 + x2] = v;
    }
  }
  return out;
}

TEST(Rotate, AnyAngleFollowsThePositions) {
  for (float angle : {30.0f, -17.5f, 135.0f, 200.0f}) {
    for (bool bilinear : {false, true}) {
      cDIB d;
      const Px px = ftest::Noise(13, 8, 3);
      ASSERT_TRUE(imgtest::MakeImage(d, 13, 8, 24, px));
      cDIBFilter f;
      ASSERT_TRUE(f.DIBRotate(d, bilinear, angle, 0x0080FF));
      int32_t W2 = 0, H2 = 0;
      const Px want = RotateReference(px, 13, 8, angle, bilinear, 0x0080FF, W2, H2);
      ASSERT_EQ(d.Width(), W2);
      ASSERT_EQ(d.Height(), H2);
      EXPECT_EQ(imgtest::ReadPixels(d), want) << angle << (bilinear ? " bilinear" : " nearest");
    }
  }
}

TEST(Rotate, AnyAngleAt32BitsKeepsAlphaAsAChannel) {
  // Alpha-0 pixels keep their colour bytes when copied (nearest); bilinear
  // sampling weighs alpha like the colours, against a transparent black
  // background, with no premultiplication.
  Px px = ftest::Noise(11, 9, 8, true);
  for (size_t i = 0; i < px.size(); i += 3) px[i] &= 0x00FFFFFF;              // alpha 0, colour bytes kept
  for (size_t i = 1; i < px.size(); i += 3) px[i] = (px[i] & 0x00FFFFFF) | 0x80000000;  // half
  for (float angle : {30.0f, -62.0f}) {
    for (bool bilinear : {false, true}) {
      cDIB d;
      ASSERT_TRUE(imgtest::MakeImage(d, 11, 9, 32, px));
      cDIBFilter f;
      ASSERT_TRUE(f.DIBRotate(d, bilinear, angle, 0x0080FF));
      int32_t W2 = 0, H2 = 0;
      // At 32 bits the reference uses a transparent black background and samples all four bytes,
      // so the 0x0080FF argument is ignored.
      const Px want = RotateReference(px, 11, 9, angle, bilinear, 0x0080FF, W2, H2, 32);
      ASSERT_EQ(d.Width(), W2);
      ASSERT_EQ(d.Height(), H2);
      EXPECT_EQ(imgtest::ReadPixels(d), want) << angle << (bilinear ? " bilinear" : " nearest");
    }
  }
}

TEST(Rotate, OldBilinearInterpolationCases) {
  // At 0 degrees a 3 x 3 picture gives 2 x 2 (2.5 rounds to 2), sampled at
  // X = i + 0.5, Y = j + 0.5 (storage coordinates): E, F round halves to
  // even, so the four new pixels hit the four cases. Storage rows of P:
  //   F = 0: 10 21 40,  F = 1: 30 50 71,  F = 2: 100 1 200.
  //  (0,0) inside: a = [15.5] = 16, b = [40] = 40, [28] = 28
  //  (1,0) E = 2 is the last column: [(71 - 40) x 0.5 + 40] = [55.5] = 56
  //  (0,1) F = 2 is the last row: [0.5 x (1 - 100) + 100] = [50.5] = 50
  //  (1,1) the last column and row: P(2, 2) = 200
  auto g = [](uint32_t v) { return v * 0x010101u; };
  // The list starts with the top row, so storage row F = 0 is the last listed row: 10 21 40.
  const Px pic = {g(100), g(1), g(200), g(30), g(50), g(71), g(10), g(21), g(40)};  // top row first
  for (int bits : {24, 32}) {
    cDIB d;
    Px px = pic;
    if (bits == 32)
      for (uint32_t& v : px) v |= 0x7F000000;
    ASSERT_TRUE(imgtest::MakeImage(d, 3, 3, bits, px));
    cDIBFilter f;
    ftest::Recorder rec(f);
    ASSERT_TRUE(f.旋转_双线性插值(d, 0, 0xFFFFFF));
    ASSERT_EQ(d.Width(), 2);
    ASSERT_EQ(d.Height(), 2);
    Px out = imgtest::ReadPixels(d);
    for (uint32_t& v : out) v &= 0xFFFFFF;  // the alpha byte keeps the fill
    EXPECT_EQ(out, (Px{g(50), g(200), g(28), g(56)})) << bits;
    // This member records a single progress report and an end, with no begin event.
    EXPECT_EQ(rec.Text(), "P(0) E");
    // The nearest member takes P(E, F): 10, 40, 100, 200.
    ASSERT_TRUE(imgtest::MakeImage(d, 3, 3, bits, px));
    ASSERT_TRUE(f.旋转(d, 0, 0xFFFFFF));
    out = imgtest::ReadPixels(d);
    for (uint32_t& v : out) v &= 0xFFFFFF;
    // Output is top row first. The top-left pixel is destination (0, 1), where X = 0.5 rounds to E
    // = 0 and Y = 1.5 rounds to F = 2, which gives P(0, 2) = 100.
    EXPECT_EQ(out, (Px{g(100), g(200), g(10), g(40)})) << bits;
  }
}


// 旋转_双线性插值 against its formula worked pixel by pixel in doubles,
// each rounding by nearbyint, on random pictures at several angles: the
// size rule, the positions (X, Y) rounded to (E, F), and the four cases of
// the last column and row.
TEST(Rotate, OldBilinearIsItsFormula) {
  for (const int bits : {24, 32}) {
    for (const int16_t angle : {30, -73, 135, 211}) {
      const int32_t W = 37, H = 23;
      const Px px = ftest::Noise(W, H, 9 + angle, bits == 32);
      cDIB d;
      ASSERT_TRUE(imgtest::MakeImage(d, W, H, bits, px));
      cDIBFilter f;
      ASSERT_TRUE(f.旋转_双线性插值(d, angle, 0x123456));
      // This test works in double throughout, unlike the single-precision reference used for
      // DIBRotate.
      const double t = angle * plat::kPi7 / 180.0, sn = std::sin(t), cs = std::cos(t);
      const double a = cs * (W - 1), b = sn * (H - 1), e = sn * (W - 1), g = cs * (H - 1);
      // The size is rounded with nearbyint after adding 0.5. At 0 degrees with W = 3, a = 2 gives
      // nearbyint(2.5) = 2; with W = 4 it gives nearbyint(3.5) = 4.
      const int32_t W2 = static_cast<int32_t>(std::nearbyint(0.5 + std::max(std::fabs(a - b), std::fabs(a + b))));
      const int32_t H2 = static_cast<int32_t>(std::nearbyint(0.5 + std::max(std::fabs(e + g), std::fabs(e - g))));
      ASSERT_EQ(d.Width(), W2);
      ASSERT_EQ(d.Height(), H2);
      // (x0, y0) is the source position for destination (0, 0), chosen so that the centres of both
      // pictures coincide.
      const double x0 = (W - 1) / 2.0 - 0.5 * (W2 - 1) * cs - 0.5 * (H2 - 1) * sn;
      const double y0 = (H - 1) / 2.0 + 0.5 * (W2 - 1) * sn - 0.5 * (H2 - 1) * cs;
      auto P = [&](int32_t x, int32_t y, int ch) -> double {  // storage coordinates
        return px[static_cast<size_t>(H - 1 - y) * W + x] >> (8 * ch) & 0xFF;
      };
      auto R = [](double v) { return std::nearbyint(v); };
      const Px got = imgtest::ReadPixels(d);
      int sampled = 0;
      for (int32_t j = 0; j < H2; ++j)
        for (int32_t i = 0; i < W2; ++i) {
          // Each position is computed directly from (i, j) rather than accumulated.
          const double X = cs * i + sn * j + x0, Y = cs * j - sn * i + y0;
          const int32_t E = static_cast<int32_t>(R(X)), F = static_cast<int32_t>(R(Y));
          // Positions that round outside the picture hold the fill, and those pixels are not
          // checked.
          if (E < 0 || F < 0 || E >= W || F >= H) continue;
          ++sampled;
          const double p = X - E, q = Y - F;
          uint32_t want = 0;
          // Only the three colour bytes are compared, and the alpha byte is masked at the assert.
          for (int ch = 0; ch < 3; ++ch) {
            double v;
            // Each interpolation step is rounded on its own. The last column interpolates only
            // vertically and the last row only horizontally. The corner pixel is copied unchanged.
            if (E == W - 1 && F == H - 1) v = P(E, F, ch);
            else if (E == W - 1) v = R((P(E, F + 1, ch) - P(E, F, ch)) * q + P(E, F, ch));
            else if (F == H - 1) v = R(p * (P(E + 1, F, ch) - P(E, F, ch)) + P(E, F, ch));
            else {
              const double top = R(p * (P(E + 1, F, ch) - P(E, F, ch)) + P(E, F, ch));
              const double bot = R(p * (P(E + 1, F + 1, ch) - P(E, F + 1, ch)) + P(E, F + 1, ch));
              v = R((bot - top) * q + top);
            }
            want |= static_cast<uint32_t>(std::clamp(v, 0.0, 255.0)) << (8 * ch);
          }
          ASSERT_EQ(got[static_cast<size_t>(H2 - 1 - j) * W2 + i] & 0xFFFFFF, want)
              << bits << " " << angle << " at " << i << "," << j;
        }
      // At least 425 of the pixels (37 x 23 / 2) must fall inside the source, so the comparison
      // cannot pass on the fill alone.
      EXPECT_GT(sampled, W * H / 2) << angle;
    }
  }
}
}  // namespace
