// Photo looks made of fixed tone tables and one pass over the pixels:
// reversal film, alternative tone, European style and old photo.
#include "filters/looks/cDIBFilter_tonelooks.h"

#include <array>
#include <cmath>
#include <vector>

#include "filters/colour/ColourWide.h"
#include "filters/looks/LookFrame.h"

using looks::Clamp;
using looks::PhotoLook;
using looks::RoundI;

namespace {

using u8 = uint8_t;
using Table = std::array<u8, 256>;

// A piecewise-linear curve: 0 below the black point, rising to 127.5 at the
// middle point and on towards 255, which it is from the white point on.
Table Curve(int32_t black, int32_t mid, int32_t white) {
  Table t{};
  for (int32_t v = 0; v < 256; ++v) {
    double y;
    if (v < black) y = 0;
    else if (v < mid) y = (v - black) / static_cast<double>(mid - black) * 127.5;
    else if (v < white) y = (v - mid) / static_cast<double>(white - mid) * 127.5 + 127.5;
    else y = 255;
    t[static_cast<size_t>(v)] = Clamp(y);
  }
  return t;
}

// Colour burn by a constant c over the whole range; entry 0 is 0.
Table BurnTable(int32_t c) {
  Table t{};
  for (int32_t v = 1; v < 256; ++v) t[static_cast<size_t>(v)] = Clamp(looks::Burn(v, c));
  return t;
}

}  // namespace

bool cDIBFilter_tonelooks::反转片(cDIB& DIB) {
  return looks::PhotoLookRows(fr, DIB, [this] {
    Table burnSelf{}, mix02{}, mix05{}, con{};
    for (int32_t v = 0; v < 256; ++v) {
      const size_t i = static_cast<size_t>(v);
      if (v > 0) burnSelf[i] = Clamp(255 - ((255 - v) * 255) / static_cast<double>(v));
      mix02[i] = Clamp(((255 - v) * v) / 255.0 * 0.2 + v * 0.8);
      mix05[i] = Clamp(((255 - v) * v) / 255.0 * 0.5 + v * 0.5);
      const double k = 127 * 0.2;  // 25.400000000000002
      con[i] = Clamp(v * 1.2 - 5 - k);
    }
    const Table cr = Curve(50, 140, 255), cg = Curve(40, 122, 222), cb = Curve(25, 97, 150);
    filt::ChannelTables t;
    for (size_t v = 0; v < 256; ++v) {
      t.r[v] = con[cr[burnSelf[v]]];
      t.g[v] = con[cg[mix02[v]]];
      t.b[v] = con[cb[mix05[v]]];
    }
    // The tables, then HLS with the saturation raised by 0.15 (at most 1).
    auto one = [this, t](u8& R, u8& G, u8& B) {
      float h, s, l;
      fr.qRGBtoHLS(t.r[R], t.g[G], t.b[B], h, s, l);
      const double s1 = static_cast<double>(s) + 0.15;
      s = s1 > 1 ? 1.0f : static_cast<float>(s1);
      fr.qHLStoRGB(h, s, l, R, G, B);
    };
    // The same steps in vector lanes on the leading pixels of each row.
    return [one, hls = filt::wide::HlsTables(t.r, t.g, t.b)](u8* px, int32_t n, int32_t P) {
      filt::wide::HlsAdjust adj;
      adj.tables = &hls;
      adj.raise = true;
      adj.plus = 0.15;
      int32_t k = filt::wide::HlsRow(px, n, P, true, adj);
      for (u8* p = px + static_cast<ptrdiff_t>(k) * P; k < n; ++k, p += P)
        if (P != 4 || p[3] != 0) one(p[2], p[1], p[0]);
    };
  });
}

bool cDIBFilter_tonelooks::非主流色调(cDIB& DIB) {
  return PhotoLook(fr, DIB, true, [] {
    Table tone{};
    for (int32_t v = 0; v < 256; ++v) {
      double y;
      if (v < 20) y = 0;
      else if (v <= 115) y = (v - 20) / 96.0 * 117.5;
      else if (v <= 219) y = (v - 116) / 104.0 * 117.5 + 117.5;
      else y = 235;
      tone[static_cast<size_t>(v)] = Clamp(y);
    }
    return [tone](u8& R, u8& G, u8& B) {
      R = tone[R];
      G = tone[G];
      B = G;
    };
  });
}

bool cDIBFilter_tonelooks::欧式风格效果(cDIB& DIB) {
  return PhotoLook(fr, DIB, true, [] {
    filt::ChannelTables t;
    for (int32_t v = 0; v < 256; ++v) {
      const int32_t s = Clamp(looks::SoftLight(v, v));
      t.r[v] = Clamp(looks::Diff(s, 4));
      t.g[v] = Clamp(looks::Diff(s, 14));
      t.b[v] = Clamp(looks::Diff(s, 53));
    }
    return [t](u8& R, u8& G, u8& B) { R = t.r[R], G = t.g[G], B = t.b[B]; };
  });
}

bool cDIBFilter_tonelooks::旧照片(cDIB& DIB, uint8_t Alpha) {
  return PhotoLook(fr, DIB, true, [Alpha] {
    const double a = Alpha / 100.0;
    const Table burn204 = BurnTable(204), burn214 = BurnTable(214), burn216 = BurnTable(216);
    Table curve[3];
    for (int32_t v = 0; v < 256; ++v) {
      const size_t i = static_cast<size_t>(v);
      curve[0][i] = burn204[i];
      curve[1][i] = burn214[Clamp(looks::Lev(v, 24))];
      curve[2][i] = burn216[Clamp(looks::Lev(v, 72))];
    }
    // Mix[X][m]: the screen of m and X faded towards m (held to 0..255 for
    // strengths above 100).
    std::vector<u8> mix(65536);
    for (int32_t X = 0; X < 256; ++X)
      for (int32_t m = 0; m < 256; ++m)
        mix[static_cast<size_t>(X << 8 | m)] = Clamp(((m + X) - (m * X) / 255.0) * (1 - a) + a * m);
    // Out[c][L][X] = Mix[X][Curve_c[Soft2[L][X]]], Soft2[L][X] = SL(X, L).
    std::vector<u8> out(3 * 65536);
    for (int32_t L = 0; L < 256; ++L)
      for (int32_t X = 0; X < 256; ++X) {
        const u8 soft = Clamp(looks::SoftLight(X, L));
        for (size_t c = 0; c < 3; ++c)
          out[c * 65536 + static_cast<size_t>(L << 8 | X)] = mix[static_cast<size_t>(X << 8) | curve[c][soft]];
      }
    return [out = std::move(out)](u8& R, u8& G, u8& B) {
      const int32_t mx = std::max({R, G, B}), mn = std::min({R, G, B});
      const size_t L = static_cast<size_t>(RoundI((mx + mn) / 2.0)) << 8;
      const u8* o = out.data();
      R = o[L | R];
      G = o[65536 + (L | G)];
      B = o[131072 + (L | B)];
    };
  });
}
