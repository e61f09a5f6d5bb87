// Conversions between 8-bit RGB and other colour models. RGB stays on the
// 0..255 scale throughout; float results are worked out in double precision
// and stored once as singles.
#include "filters/colour/cDIBFilter_colourmodel.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include <emmintrin.h>

#include "filters/colour/ColourTables.h"
#include "image/mMisc.h"

namespace {

using filt::FloatByte;

// The XYZ -> RGB rows shared by the conversions that end in XYZ.
inline void XYZRows(double X, double Y, double Z, uint8_t& R, uint8_t& G, uint8_t& B) {
  R = FloatByte(1.91 * X - 0.532 * Y - 0.288 * Z);
  G = FloatByte(-0.985 * X + 1.999 * Y - 0.028 * Z);
  B = FloatByte(0.058 * X - 0.118 * Y + 0.898 * Z);
}

}  // namespace

// ---- Hunter Lab ------------------------------------------------------------------------

void cDIBFilter_colourmodel::qRGBtoHunterLab(uint8_t R, uint8_t G, uint8_t B, float& L, float& a,
                                 float& b) const {
  const double X = 0.607 * R + 0.174 * G + 0.201 * B;
  const double Y = 0.299 * R + 0.587 * G + 0.114 * B;
  const double Z = 0.066 * G + 1.117 * B;
  const double sy = std::sqrt(Y);
  L = static_cast<float>(10.0 * sy);
  if (sy == 0.0) {
    a = 0.0f;
    b = 0.0f;
    return;
  }
  a = static_cast<float>(17.5 * (1.02 * X - Y) / sy);
  b = static_cast<float>(7.0 * (Y - 0.847 * Z) / sy);
}

void cDIBFilter_colourmodel::qHunterLabtoRGB(float L, float a, float b, uint8_t& R, uint8_t& G,
                                 uint8_t& B) const {
  const double r = L / 10.0;
  const double Y = r * r;
  const double X = (Y + r * a / 17.5) / 1.02;
  const double Z = (Y - r * b / 7.0) / 0.847;
  XYZRows(X, Y, Z, R, G, B);
}

// ---- HSI ----------------------------------------------------------------------------------

double cDIBFilter_colourmodel::Atan2(const float& numberX, const float& numberY) const {
  if (numberY == 0.0f) return 0.0;
  const double t = std::atan(static_cast<double>(numberX) / numberY);
  return numberY > 0.0f ? t : t + 3.14159265358979;
}

void cDIBFilter_colourmodel::qRGBtoHSI(uint8_t R, uint8_t G, uint8_t B, float& h, float& s, float& i) const {
  const float x = static_cast<float>((G - B) * 0.707106781186548);
  const float y = static_cast<float>((2 * R - G - B) * 0.408248290463863);
  h = static_cast<float>(Atan2(x, y));
  s = static_cast<float>(std::sqrt(static_cast<double>(y) * y + static_cast<double>(x) * x));
  i = static_cast<float>((R + G + B) * 0.577350269189626);
}

void cDIBFilter_colourmodel::qRGBtoHSI1(uint8_t R, uint8_t G, uint8_t B, float& h, float& s, float& i) const {
  i = static_cast<float>((R + G + B) / 3.0);
  const int D = R + G - 2 * B;
  double hh;
  int ss;
  if (B <= R && B <= G) {
    hh = D == 0 ? 0.0 : (G - B) / (3.0 * D);
    ss = std::max(R, G) - B;
  } else if (R <= G) {
    hh = D == 0 ? 0.0 : (B - R) / static_cast<double>(D) + 0.333333333333333;
    ss = std::max(G, B) - R;
  } else {
    hh = D == 0 ? 0.0 : (R - G) / static_cast<double>(D) + 0.666666666666667;
    ss = std::max(R, B) - G;
  }
  h = static_cast<float>(hh);
  s = static_cast<float>(ss);
}

// The sine of the hue goes to the red axis, where qRGBtoHSI puts the
// cosine: the pair is not a round trip.
void cDIBFilter_colourmodel::qHSItoRGB(float h, float s, float i, uint8_t& R, uint8_t& G, uint8_t& B) const {
  const double A = std::cos(static_cast<double>(h)) * s * 0.707106781186548;
  const double S = std::sin(static_cast<double>(h)) * s * 0.408248290463863;
  const double C = i * 0.577350269189626;
  R = FloatByte(static_cast<float>(C + 2.0 * S));
  G = FloatByte(static_cast<float>(C + A - S));
  B = FloatByte(static_cast<float>(C - A - S));
}

void cDIBFilter_colourmodel::qHSItoRGB1(float h, float s, float i, uint8_t& R, uint8_t& G, uint8_t& B) const {
  qHSItoRGB(h, s, i, R, G, B);
}

// ---- CMYK -----------------------------------------------------------------------------

void cDIBFilter_colourmodel::qRGBtoCMYK(uint8_t R, uint8_t G, uint8_t B, uint8_t& c, uint8_t& m, uint8_t& Y,
                            uint8_t& k) const {
  const uint8_t c0 = 255 - R, m0 = 255 - G, y0 = 255 - B;
  k = std::min({c0, m0, y0});
  c = c0 - k;
  m = m0 - k;
  Y = y0 - k;
}

// An ink plus black above 255 gives 0 rather than a wrapped byte.
void cDIBFilter_colourmodel::qCMYKtoRGB(uint8_t c, uint8_t m, uint8_t Y, uint8_t k, uint8_t& R, uint8_t& G,
                            uint8_t& B) const {
  R = static_cast<uint8_t>(std::max(0, 255 - c - k));
  G = static_cast<uint8_t>(std::max(0, 255 - m - k));
  B = static_cast<uint8_t>(std::max(0, 255 - Y - k));
}

// ---- YUV, YIQ, YCrCb -------------------------------------------------------------------

void cDIBFilter_colourmodel::qRGBtoYUV(uint8_t R, uint8_t G, uint8_t B, float& Y, float& u, float& v) const {
  filt::RGBtoYUV(R, G, B, Y, u, v);
}

void cDIBFilter_colourmodel::qYUVtoRGB(float Y, float u, float v, uint8_t& R, uint8_t& G, uint8_t& B) const {
  filt::YUVtoRGB(Y, u, v, R, G, B);
}

void cDIBFilter_colourmodel::qRGBtoYIQ(uint8_t R, uint8_t G, uint8_t B, float& Y, float& i, float& Q) const {
  Y = static_cast<float>(0.299 * R + 0.587 * G + 0.114 * B);
  i = static_cast<float>(0.596 * R - 0.274 * G - 0.322 * B);
  Q = static_cast<float>(0.212 * R - 0.523 * G + 0.311 * B);
}

void cDIBFilter_colourmodel::qRGBtoYIQ1(uint8_t R, uint8_t G, uint8_t B, float& Y, float& i, float& Q) const {
  Y = static_cast<float>(0.299 * R + 0.587 * G + 0.114 * B);
  i = static_cast<float>(0.322 * (R - B) + 0.274 * (R - G));
  Q = static_cast<float>(0.311 * (B - G) + 0.212 * (R - G));
}

void cDIBFilter_colourmodel::qYIQtoRGB(float Y, float i, float Q, uint8_t& R, uint8_t& G, uint8_t& B) const {
  R = FloatByte(static_cast<float>(Y + 0.956 * i + 0.621 * Q));
  G = FloatByte(static_cast<float>(Y - 0.273 * i - 0.647 * Q));
  B = FloatByte(static_cast<float>(Y - 1.104 * i + 1.701 * Q));
}

void cDIBFilter_colourmodel::qYIQtoRGB1(float Y, float i, float Q, uint8_t& R, uint8_t& G, uint8_t& B) const {
  R = FloatByte(static_cast<float>(Y + (956.0 * i + 621.0 * Q) / 1000.0));
  G = FloatByte(static_cast<float>(Y + (-272.0 * i - 647.0 * Q) / 1000.0));
  B = FloatByte(static_cast<float>(Y + (-1105.0 * i + 1702.0 * Q) / 1000.0));
}

void cDIBFilter_colourmodel::qRGBToYCrCb(uint8_t R, uint8_t G, uint8_t B, uint8_t& Y, uint8_t& Cr,
                             uint8_t& Cb) const {
  Y = FloatByte(0.2989 * R + 0.5866 * G + 0.1145 * B);
  Cb = FloatByte(-0.1687 * R - 0.3313 * G + 0.5 * B + 128.0);
  Cr = FloatByte(0.5 * R - 0.4187 * G - 0.0813 * B + 128.0);
}

void cDIBFilter_colourmodel::qYCrCbToRGB(uint8_t Y, uint8_t Cr, uint8_t Cb, uint8_t& R, uint8_t& G,
                             uint8_t& B) const {
  const int a = Cr - 128, d = Cb - 128;
  R = FloatByte(Y + 1.402 * a);
  G = FloatByte(Y - 0.34414 * d - 0.71414 * a);
  B = FloatByte(Y + 1.772 * d);
}

// ---- CIE RGB and XYZ ------------------------------------------------------------------

void cDIBFilter_colourmodel::qRGBtoCIERGB(uint8_t R, uint8_t G, uint8_t B, float& CieR, float& CieG,
                              float& CieB) const {
  CieR = static_cast<float>(1.167 * R - 0.146 * G - 0.151 * B);
  CieG = static_cast<float>(0.144 * R + 0.753 * G + 0.159 * B);
  CieB = static_cast<float>(-0.001 * R + 0.059 * G + 1.128 * B);
}

void cDIBFilter_colourmodel::qCIERGBtoXYZ(float CieR, float CieG, float CieB, float& X, float& Y,
                              float& Z) const {
  X = static_cast<float>(0.4902 * CieR + 0.3099 * CieG + 0.1999 * CieB);
  Y = static_cast<float>(0.177 * CieR + 0.8123 * CieG + 0.0107 * CieB);
  Z = static_cast<float>(0.0101 * CieG + 0.9899 * CieB);
}

void cDIBFilter_colourmodel::qXYZtoCIERGB(float X, float Y, float Z, float& CieR, float& CieG,
                              float& CieB) const {
  CieR = static_cast<float>(2.3635 * X - 0.8958 * Y - 0.4677 * Z);
  CieG = static_cast<float>(-0.5151 * X + 1.4264 * Y + 0.0887 * Z);
  CieB = static_cast<float>(0.0052 * X - 0.0145 * Y + 1.0093 * Z);
}

void cDIBFilter_colourmodel::qRGBtoXYZ(uint8_t R, uint8_t G, uint8_t B, float& X, float& Y, float& Z) const {
  X = static_cast<float>(0.607 * R + 0.174 * G + 0.201 * B);
  Y = static_cast<float>(0.299 * R + 0.587 * G + 0.114 * B);
  Z = static_cast<float>(0.066 * G + 1.117 * B);
}

void cDIBFilter_colourmodel::qRGBtoXYZ_REC709(uint8_t R, uint8_t G, uint8_t B, float& X, float& Y,
                                  float& Z) const {
  X = static_cast<float>(0.412 * R + 0.358 * G + 0.18 * B);
  Y = static_cast<float>(0.213 * R + 0.715 * G + 0.072 * B);
  Z = static_cast<float>(0.019 * R + 0.119 * G + 0.95 * B);
}

void cDIBFilter_colourmodel::qRGBtoXYZ_ITU(uint8_t R, uint8_t G, uint8_t B, float& X, float& Y,
                               float& Z) const {
  X = static_cast<float>(0.431 * R + 0.342 * G + 0.178 * B);
  Y = static_cast<float>(0.222 * R + 0.707 * G + 0.071 * B);
  Z = static_cast<float>(0.02 * R + 0.13 * G + 0.939 * B);
}

void cDIBFilter_colourmodel::qXYZtoRGB(float X, float Y, float Z, uint8_t& R, uint8_t& G, uint8_t& B) const {
  R = FloatByte(static_cast<float>(1.91 * X - 0.532 * Y - 0.288 * Z));
  G = FloatByte(static_cast<float>(-0.985 * X + 1.999 * Y - 0.028 * Z));
  B = FloatByte(static_cast<float>(0.058 * X - 0.118 * Y + 0.898 * Z));
}

void cDIBFilter_colourmodel::qXYZtoRGB_REC709(float X, float Y, float Z, uint8_t& R, uint8_t& G,
                                  uint8_t& B) const {
  R = FloatByte(static_cast<float>(3.241 * X - 1.537 * Y - 0.499 * Z));
  G = FloatByte(static_cast<float>(-0.969 * X + 1.876 * Y + 0.042 * Z));
  B = FloatByte(static_cast<float>(0.056 * X - 0.204 * Y + 1.057 * Z));
}

void cDIBFilter_colourmodel::qXYZtoRGB_ITU(float X, float Y, float Z, uint8_t& R, uint8_t& G,
                               uint8_t& B) const {
  R = FloatByte(static_cast<float>(3.063 * X - 1.393 * Y - 0.476 * Z));
  G = FloatByte(static_cast<float>(-0.969 * X + 1.876 * Y + 0.042 * Z));
  B = FloatByte(static_cast<float>(0.068 * X - 0.229 * Y + 1.069 * Z));
}

// ---- CIE Lab -------------------------------------------------------------------------------

namespace {

// Cube root of t > 0 to double precision: a first guess from the bits of
// t (within a few per cent), then three Halley steps. Three times faster
// than the general power.
inline double CubeRoot(double t) {
  uint64_t i;
  std::memcpy(&i, &t, sizeof i);
  i = i / 3 + 0x2A9F7893782DA1CEull;
  double y;
  std::memcpy(&y, &i, sizeof y);
  for (int k = 0; k < 3; ++k) {
    const double y3 = y * y * y;
    y = y * (y3 + 2.0 * t) / (2.0 * y3 + t);
  }
  return y;
}

inline double LabF(double t) { return t > 0.008856 ? CubeRoot(t) : 7.787 * t + 16.0 / 116.0; }

// The inverse of LabF; cube is t cubed, however it was formed.
inline double LabG(double t, double cube) { return cube > 0.008856 ? cube : (t - 16.0 / 116.0) / 7.787; }

void LabExact(uint8_t R, uint8_t G, uint8_t B, float& L, float& a, float& b) {
  const double fx = LabF((0.607 * R + 0.174 * G + 0.201 * B) / 95.047);
  const double fy = LabF((0.299 * R + 0.587 * G + 0.114 * B) / 100.0);
  const double fz = LabF((0.066 * G + 1.117 * B) / 108.883);
  L = static_cast<float>(116.0 * fy - 16.0);
  a = static_cast<float>(500.0 * (fx - fy));
  b = static_cast<float>(200.0 * (fy - fz));
}

// The quick form. X, Y and Z are whole numbers over fixed divisors:
// (607 R + 174 G + 201 B) / 95047, (299 R + 587 G + 114 B) / 100000 and
// (66 G + 1117 B) / 108883. A table per component holds LabF at every
// numerator (6.5 MB in all, made on first use), so a colour costs three
// loads; L depends on Y alone, and its table holds the single itself. LabExact's
// sums and divisions in doubles lie within a few units in the last place
// of these quotients, and no quotient lies within 2e-6 of the threshold
// 0.008856 (so both take the same side of it): a table value is within
// 2e-15 of LabExact's. A result is taken only where every double within
// 3e-11 of it rounds to the same single, so the singles are always
// LabExact's (the tests check all 2^24 colours).
class LabTables {
 public:
  // The tables once made, else null (the quick path stays a leaf).
  static const LabTables* Ready() { return ready_.load(std::memory_order_acquire); }
  static const LabTables& Get() {
    static const LabTables t;
    ready_.store(&t, std::memory_order_release);
    return t;
  }
  std::vector<double> x, y, z;
  // 116 fy - 16 as a single; not a number where a double near it rounds
  // to another single.
  std::vector<float> L;

 private:
  LabTables() : x(Fill(607 + 174 + 201, 95047.0)), y(Fill(299 + 587 + 114, 100000.0)), z(Fill(66 + 1117, 108883.0)) {
    L.resize(y.size());
    for (size_t n = 0; n < y.size(); ++n) {
      const double l = 116.0 * y[n] - 16.0;
      L[n] = ClearOfRounding(l) ? static_cast<float>(l) : std::numeric_limits<float>::quiet_NaN();
    }
  }
  static std::vector<double> Fill(int32_t weights, double divisor) {
    std::vector<double> f(static_cast<size_t>(weights) * 255 + 1);
    for (size_t n = 0; n < f.size(); ++n) f[n] = LabF(static_cast<double>(n) / divisor);
    return f;
  }
  // True when every double within 3e-11 of v rounds to the same single
  // (rounding to single never decreases).
  static bool ClearOfRounding(double v) { return static_cast<float>(v - 3e-11) == static_cast<float>(v + 3e-11); }
  static inline std::atomic<const LabTables*> ready_{nullptr};
};

// a and b side by side in two lanes: 500 (fx - fy) and 200 (fy - fz), each
// taken only where every double within 3e-11 of it rounds to the same
// single.
inline bool LabQuick(const LabTables& t, uint8_t R, uint8_t G, uint8_t B, float& L, float& a, float& b) {
  const int32_t ny = 299 * R + 587 * G + 114 * B;
  const float l = t.L[static_cast<size_t>(ny)];
  const double fy = t.y[static_cast<size_t>(ny)];
  const __m128d f1 = _mm_setr_pd(t.x[static_cast<size_t>(607 * R + 174 * G + 201 * B)], fy);
  const __m128d f2 = _mm_setr_pd(fy, t.z[static_cast<size_t>(66 * G + 1117 * B)]);
  const __m128d v = _mm_mul_pd(_mm_setr_pd(500.0, 200.0), _mm_sub_pd(f1, f2));
  const __m128d e = _mm_set1_pd(3e-11);
  const __m128 same = _mm_cmpeq_ps(_mm_cvtpd_ps(_mm_sub_pd(v, e)), _mm_cvtpd_ps(_mm_add_pd(v, e)));
  if ((_mm_movemask_ps(same) & 3) != 3 || std::isnan(l)) return false;
  const __m128 ab = _mm_cvtpd_ps(v);
  L = l;
  a = _mm_cvtss_f32(ab);
  b = _mm_cvtss_f32(_mm_shuffle_ps(ab, ab, 1));
  return true;
}

// The first colour (the tables are made here) and the colours the quick
// form leaves.
[[gnu::noinline]] void LabSlow(uint8_t R, uint8_t G, uint8_t B, float& L, float& a, float& b) {
  if (!LabQuick(LabTables::Get(), R, G, B, L, a, b)) LabExact(R, G, B, L, a, b);
}

}  // namespace

void cDIBFilter_colourmodel::qRGBtoCIELab(uint8_t R, uint8_t G, uint8_t B, float& L, float& a, float& b) const {
  const LabTables* t = LabTables::Ready();
  if (!t || !LabQuick(*t, R, G, B, L, a, b)) LabSlow(R, G, B, L, a, b);
}

void cDIBFilter_colourmodel::qCIELabtoRGB(float L, float a, float b, uint8_t& R, uint8_t& G, uint8_t& B) const {
  const double fy = (L + 16.0) / 116.0, fx = fy + a / 500.0, fz = fy - b / 200.0;
  XYZRows(95.047 * LabG(fx, fx * fx * fx), 100.0 * LabG(fy, fy * fy * fy),
          108.883 * LabG(fz, fz * fz * fz), R, G, B);
}

void cDIBFilter_colourmodel::qCIELabtoRGB1(float L, float a, float b, uint8_t& R, uint8_t& G,
                               uint8_t& B) const {
  const double fy = (L + 16.0) / 116.0, fx = fy + a / 500.0, fz = fy - b / 200.0;
  XYZRows(95.047 * LabG(fx, std::pow(fx, 3.0)), 100.0 * LabG(fy, std::pow(fy, 3.0)),
          108.883 * LabG(fz, std::pow(fz, 3.0)), R, G, B);
}

// ---- U*V*W* ------------------------------------------------------------------------------

void cDIBFilter_colourmodel::qRGBtoUVW(uint8_t R, uint8_t G, uint8_t B, float& u, float& v, float& w) const {
  const float X = static_cast<float>(0.607 * R + 0.174 * G + 0.201 * B);
  const double Y = 0.299 * R + 0.587 * G + 0.114 * B;
  const double Z = 0.066 * G + 1.117 * B;
  const double q = X + 15.0 * Y + 3.0 * Z;
  float u1 = 0.0f, v1 = 0.0f;
  if (q != 0.0) {
    u1 = static_cast<float>(4.0 * X / q);
    v1 = static_cast<float>(6.0 * Y / q);
  }
  const double W = 25.0 * std::pow(100.0 * Y, 0.333333333333333) - 17.0;
  u = static_cast<float>(13.0 * W * (u1 - 0.210526315789474));
  v = static_cast<float>(13.0 * W * (v1 - 0.315789473684211));
  w = static_cast<float>(W);
}

float cDIBFilter_colourmodel::qULCS_RGB(uint8_t R1, uint8_t g1, uint8_t b1, uint8_t R2, uint8_t g2,
                            uint8_t b2) const {
  float u1, v1, w1, u2, v2, w2;
  qRGBtoUVW(R1, g1, b1, u1, v1, w1);
  qRGBtoUVW(R2, g2, b2, u2, v2, w2);
  const double du = static_cast<double>(u1) - u2, dv = static_cast<double>(v1) - v2,
               dw = static_cast<double>(w1) - w2;
  return static_cast<float>(std::sqrt(du * du + dv * dv + dw * dw));
}

float cDIBFilter_colourmodel::qULCS_Color(int32_t Color1, int32_t Color2) const {
  // Low bytes of the value and of its truncated quotients by 256 and 65536.
  auto byte = [](int32_t v, int32_t d) { return static_cast<uint8_t>(v / d); };
  return qULCS_RGB(byte(Color1, 1), byte(Color1, 256), byte(Color1, 65536), byte(Color2, 1),
                   byte(Color2, 256), byte(Color2, 65536));
}

// ---- whole-image test walks ----------------------------------------------------------------

namespace {

struct Bgra {
  uint8_t b, g, r, a;
};

// Converts the image to 32 bits and calls visit(pixel) for every pixel
// through a two-dimensional view of the pixel memory. Nothing is walked
// when the image could not be brought to 32-bit storage.
template <class F>
void Walk32(cDIB& DIB, F visit) {
  const int32_t W = DIB.Width(), H = DIB.Height();
  DIB.ChangeBitMode(32, 0);
  if (DIB.ColorBit() != 32 || !DIB.lpBits() || W <= 0 || H <= 0 || DIB.Width() != W || DIB.Height() != H)
    return;
  Array2D<Bgra> px;
  SafeArray2D sa;
  int32_t rows = H, cols = W, size = 4;
  SafeArray2D* saved = mMisc::MapArray2D(&px, sa, DIB.lpBits(), rows, cols, size);
  for (int32_t m = 0; m < H; ++m)
    for (int32_t x = 0; x < W; ++x) visit(px(x, m));
  mMisc::PokeLong(&px, saved);
}

}  // namespace

bool cDIBFilter_colourmodel::YCrCb_Test(cDIB& DIB) {
  Walk32(DIB, [](Bgra&) {});
  return false;
}

bool cDIBFilter_colourmodel::qTestRGB(cDIB& DIB) {
  Walk32(DIB, [this](Bgra& p) {
    float Y, i, Q;
    qRGBtoYIQ(p.r, p.g, p.b, Y, i, Q);
  });
  return false;
}

bool cDIBFilter_colourmodel::qTestRGB1(cDIB& DIB) {
  Walk32(DIB, [this](Bgra& p) {
    float Y, i, Q;
    qRGBtoYIQ1(p.r, p.g, p.b, Y, i, Q);
  });
  return false;
}

bool cDIBFilter_colourmodel::YIQ_Test(cDIB& DIB) {
  Walk32(DIB, [this](Bgra& p) {
    const double R = p.r, G = p.g, B = p.b;
    const float U = static_cast<float>(-0.147 * R - 0.289 * G + 0.436 * B);
    const float V = static_cast<float>(0.615 * R - 0.515 * G - 0.1 * B);
    const float I = static_cast<float>(0.596 * R - 0.275 * G - 0.321 * B);
    const double angle = U != 0.0f ? Atan2(V, U) * 57.3 : 0.0;
    if (angle > 104.0 && angle < 151.0 && I > 20.0f && I < 100.0f) p.r = p.g = p.b = 0;
  });
  return false;
}
