// The named colour looks: seven direct per-pixel formulas and eleven rules
// made of byte tables built at every call.
#include "filters/looks/cDIBFilter_colourlooks.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "filters/looks/LookFrame.h"

using looks::ColourLook;
using looks::RoundI;

namespace {

using u8 = uint8_t;

// Only values above 255 are held; every caller in this file passes a value of 0 or more.
inline u8 Cap(int32_t v) { return static_cast<u8>(v > 255 ? 255 : v); }

// A 256 x 256 byte table, T(i, j) at i * 256 + j.
struct Table2 {
  std::vector<u8> v = std::vector<u8>(65536);
  // Valid only for i and j in 0..255, so each pair has its own byte; for example, (2, 3) maps to 2
  // * 256 + 3 = 515.
  u8& operator()(int32_t i, int32_t j) { return v[static_cast<size_t>(i << 8 | j)]; }
  u8 operator()(int32_t i, int32_t j) const { return v[static_cast<size_t>(i << 8 | j)]; }
};

// D[v] = |v - 64|.
std::vector<u8> OffsetTable() {
  std::vector<u8> d(256);
  // v = 0 gives 64 and v = 255 gives 191, so every entry fits a byte.
  for (int32_t v = 0; v < 256; ++v) d[static_cast<size_t>(v)] = static_cast<u8>(std::abs(v - 64));
  return d;
}

// S[v] = nearest(v v / 125) up to 177, 255 from 178 to 510.
std::vector<u8> SquareTable() {
  // The table has 511 entries so Yellow can index it with a sum of two channels, up to 255 + 255 =
  // 510; entries from 178 up keep the fill value 255.
  std::vector<u8> s(511, 255);
  // For example, v = 100 gives 10000 / 125 = 80.
  for (int32_t v = 0; v <= 177; ++v) s[static_cast<size_t>(v)] = static_cast<u8>(RoundI(v * v / 125.0));
  return s;
}

// H(v, w) = min(v + nearest(w / 2), 255).
Table2 HalfSumTable() {
  Table2 h;
  for (int32_t w = 0; w < 256; ++w) {
    // The half of w is worked out once per column and reused for all 256 values of v; the largest
    // sum, 255 + 128, is held to 255.
    const int32_t n = RoundI(w / 2.0);
    for (int32_t v = 0; v < 256; ++v) h(v, w) = Cap(v + n);
  }
  return h;
}

}  // namespace

// ---- direct formulas -----------------------------------------------------------------------

bool cDIBFilter_colourlooks::Afrika(cDIB& DIB) {
  return ColourLook(fr, DIB, true, true, [] {
    return [](u8& R, u8& G, u8& B) {
      // Each product here is below 256, so the casts never wrap; for example, G = B = 128 gives e
      // = 64, f = 32 and g = 8.
      const int32_t e = RoundI(G * B / 256.0);
      const int32_t f = RoundI(B * e / 256.0);
      const int32_t g = RoundI(e * f / 256.0);
      R = static_cast<u8>(e), G = static_cast<u8>(f), B = static_cast<u8>(g);
    };
  });
}

bool cDIBFilter_colourlooks::Aquarel(cDIB& DIB) {
  return ColourLook(fr, DIB, true, true, [] {
    return [](u8& R, u8& G, u8& B) {
      // If any channel is 128 or more, all three are halved; otherwise each is below 128, so
      // doubling gives at most 254.
      if (R >= 128 || G >= 128 || B >= 128) {
        R = static_cast<u8>(RoundI(R * 0.5)), G = static_cast<u8>(RoundI(G * 0.5)), B = static_cast<u8>(RoundI(B * 0.5));
      } else {
        R = static_cast<u8>(2 * R), G = static_cast<u8>(2 * G), B = static_cast<u8>(2 * B);
      }
    };
  });
}

bool cDIBFilter_colourlooks::Comic(cDIB& DIB) {
  // close is false, so this look sends no closing Progress call.
  return ColourLook(fr, DIB, true, false, [] {
    return [](u8& R, u8& G, u8& B) {
      const int32_t c = RoundI(2 * G * R / 256.0);
      // e takes c before it is capped, and f takes e before it is capped; only the mean of the
      // three is held to 0..255.
      const int32_t e = RoundI(std::abs((2 * B - G + c) * c) / 256.0);
      const int32_t f = RoundI(std::abs((2 * B - e + c) * e) / 256.0);
      const u8 y = static_cast<u8>(RoundI((std::min(c, 255) + std::min(e, 255) + std::min(f, 255)) / 3.0));
      R = G = B = y;
    };
  });
}

bool cDIBFilter_colourlooks::Exposal(cDIB& DIB) {
  return ColourLook(fr, DIB, true, true, [] {
    return [](u8& R, u8& G, u8& B) {
      // Values up to 128 are mirrored and larger ones kept, so every output channel is at least
      // 127; for example, 128 becomes 127 and 129 stays 129.
      auto x = [](u8 v) { return static_cast<u8>(v <= 128 ? 255 - v : v); };
      R = x(R), G = x(G), B = x(B);
    };
  });
}

bool cDIBFilter_colourlooks::Flame(cDIB& DIB) {
  // keepTransparent is false, so pixels whose alpha is 0 change too; only pixels with more red
  // than blue change, and green is never touched.
  return ColourLook(fr, DIB, false, true, [] {
    return [](u8& R, u8& G, u8& B) {
      if (R <= B) return;
      const int32_t m = RoundI((R + G + B) / 3.0);
      R = Cap(R + m);
      B = static_cast<u8>(std::abs(B - m));
    };
  });
}

bool cDIBFilter_colourlooks::Heat(cDIB& DIB) {
  return ColourLook(fr, DIB, true, true, [] {
    return [](u8& R, u8& G, u8& B) {
      // The +10 keeps each divisor at 10 or more. b1 uses the uncapped r1, and g1 uses both r1 and
      // b1, so the three lines must run in this order.
      const int32_t r1 = RoundI(R * R / static_cast<double>(G + B + 10) * 128);
      const int32_t b1 = RoundI(B * B / static_cast<double>(G + r1 + 10) * 128);
      const int32_t g1 = RoundI(G * G / static_cast<double>(r1 + b1 + 10) * 128);
      R = Cap(r1), G = Cap(g1), B = Cap(b1);
    };
  });
}

bool cDIBFilter_colourlooks::Ice(cDIB& DIB) {
  return ColourLook(fr, DIB, true, true, [] {
    return [](u8& R, u8& G, u8& B) {
      // As in Heat, each channel uses the uncapped results before it.
      const int32_t r1 = RoundI(std::abs(R - G - B) * 1.5);
      const int32_t g1 = RoundI(std::abs(G - r1 - B) * 1.5);
      const int32_t b1 = RoundI(std::abs(B - g1 - r1) * 1.5);
      R = Cap(r1), G = Cap(g1), B = Cap(b1);
    };
  });
}

// ---- looks on value tables ------------------------------------------------------------------

bool cDIBFilter_colourlooks::Brown(cDIB& DIB, int32_t& pStyle) {
  if (!filt::HasImage(DIB)) return false;
  // When HasImage fails, pStyle is left as it is. A zero style would divide by zero, so it is
  // replaced by 1, and the caller's variable sees the change.
  if (pStyle == 0) pStyle = 1;
  const double q = pStyle;
  return ColourLook(fr, DIB, true, true, [q] {
    Table2 p1, p2;
    for (int32_t i = 0; i < 256; ++i)
      for (int32_t j = 0; j < 256; ++j) {
        const int32_t v = RoundI(i * j / q);
        p1(i, j) = v > 255 ? 255 : static_cast<u8>(v);  // a negative quotient keeps its low byte
        p2(i, j) = static_cast<u8>(RoundI(i * j / 256.0));
      }
    return [p1 = std::move(p1), p2 = std::move(p2)](u8& R, u8& G, u8& B) {
      // The rules chain: green uses the new red, and blue uses the new red and green.
      R = p1(G, B);
      G = p2(B, R);
      B = p2(R, G);
    };
  });
}

bool cDIBFilter_colourlooks::DarkMoon(cDIB& DIB) {
  return ColourLook(fr, DIB, true, true, [] {
    return [d = OffsetTable()](u8& R, u8& G, u8& B) { R = d[R], G = d[G], B = d[B]; };
  });
}

bool cDIBFilter_colourlooks::Liquid(cDIB& DIB) {
  return ColourLook(fr, DIB, false, true, [] {
    return [s = SquareTable()](u8& R, u8& G, u8& B) {
      // Green is worked out from the red just written.
      R = s[static_cast<size_t>(std::abs(G - B))];
      G = s[static_cast<size_t>(std::abs(R - B))];
      B = G;  // the same index: |R' - B| with the old blue
    };
  });
}

bool cDIBFilter_colourlooks::PurpleRain(cDIB& DIB) {
  return ColourLook(fr, DIB, true, true, [] {
    return [h = HalfSumTable()](u8& R, u8& G, u8& B) {
      // The new red is G plus half the old red, held to 255; the new blue uses that new red, while
      // green uses the old blue.
      const u8 r = h(G, R);
      G = h(B, G);
      B = h(r, B);
      R = r;
    };
  });
}

bool cDIBFilter_colourlooks::Retro(cDIB& DIB) {
  return ColourLook(fr, DIB, true, true, [] {
    // K(j, n) = min(n + j + 1, 255), n from 0 to 64.
    std::vector<u8> k(65 * 256);
    for (int32_t n = 0; n <= 64; ++n)
      for (int32_t j = 0; j < 256; ++j) k[static_cast<size_t>(n * 256 + j)] = Cap(n + j + 1);
    return [k = std::move(k)](u8& R, u8& G, u8& B) {
      // (R + G + B) / 12 is at most 765 / 12, which rounds to 64, so the 65 rows of the table
      // cover every pixel.
      const u8* t = k.data() + RoundI((R + G + B) / 12.0) * 256;
      // Each step adds n + 1 to the channel before it; for example, R = G = B = 120 gives n = 30,
      // then B = 151, R = 182 and G = 213.
      B = t[G];
      R = t[B];
      G = t[R];
    };
  });
}

bool cDIBFilter_colourlooks::Spooky(cDIB& DIB) {
  return ColourLook(fr, DIB, true, true, [] {
    return [h = HalfSumTable()](u8& R, u8& G, u8& B) {
      // Red is left as it is, and green and blue each gain half their own value on top of red.
      G = h(R, G);
      B = h(R, B);
    };
  });
}

bool cDIBFilter_colourlooks::Spotted(cDIB& DIB) {
  return ColourLook(fr, DIB, true, true, [] {
    std::vector<u8> n(256);
    for (int32_t v = 0; v < 256; ++v)
      n[static_cast<size_t>(v)] = static_cast<u8>(RoundI(std::max(std::sin(static_cast<double>(v)), 0.0) * v));
    return [n = std::move(n)](u8& R, u8& G, u8& B) { R = n[R], G = n[G], B = n[B]; };
  });
}

bool cDIBFilter_colourlooks::TotalEclipse(cDIB& DIB) {
  return ColourLook(fr, DIB, true, true, [] {
    return [d = OffsetTable()](u8& R, u8& G, u8& B) {
      // All three channels come from green, so the result is grey.
      R = d[G];
      G = d[G];
      B = d[G];
    };
  });
}

bool cDIBFilter_colourlooks::UnReal(cDIB& DIB) {
  return ColourLook(fr, DIB, true, true, [] {
    Table2 u;
    for (int32_t i = 0; i < 256; ++i) {
      // j starts at 1 to avoid dividing by zero, and column 0 copies column 1; for example, i = j
      // gives 125 * sin(pi / 4) + 20, about 108.
      for (int32_t j = 1; j < 256; ++j)
        u(i, j) = static_cast<u8>(RoundI(std::abs(125 * std::sin(std::atan(i / static_cast<double>(j))) + 20)));
      u(i, 0) = u(i, 1);
    }
    return [u = std::move(u)](u8& R, u8& G, u8& B) {
      R = u(G, B);
      G = u(R, B);
      B = u(R, G);
    };
  });
}

bool cDIBFilter_colourlooks::WetPaper(cDIB& DIB) {
  return ColourLook(fr, DIB, true, true, [] {
    std::vector<u8> w(256);
    for (int32_t v = 0; v < 256; ++v)
      w[static_cast<size_t>(v)] = Cap(RoundI(std::abs(64 * std::sin(static_cast<double>(v))) + v));
    return [w = std::move(w)](u8& R, u8& G, u8& B) { R = w[R], G = w[G], B = w[B]; };
  });
}

bool cDIBFilter_colourlooks::Yellow(cDIB& DIB) {
  return ColourLook(fr, DIB, true, true, [] {
    return [s = SquareTable()](u8& R, u8& G, u8& B) {
      B = s[static_cast<size_t>(std::abs(G - R))];
      R = s[static_cast<size_t>(std::abs(G - B))];
      // R + B can reach 510, which is the last entry of the table.
      G = s[static_cast<size_t>(R + B)];
    };
  });
}
