// cDIB: storage depth conversion, dithering onto a palette, colour counting.
// The colour-mode conversion, on the luminance the engine's binarization
// uses, is cDIB_colormode.cpp.
//
// Every conversion builds the new picture in an image of its own and swaps
// it in only when it is complete, so a conversion that cannot be made leaves
// the image, its depth and its palette exactly as they were.
#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <vector>

#include "image/cDIB.h"
#include "image/cDIB_depth.h"
#include "image/mdlRes.h"
#include "platform/gdi/gdi.h"
#include "platform/runtime/core/resources.h"

namespace {

// The three 256-byte tables (red, green, blue) of a 16-bit layout.
bool Load16BitTables(int32_t layout, std::array<uint8_t, 768>& t) {
  std::span<const uint8_t> data;
  if (layout < 0 || layout > 2 || !plat::FindResData(200 + layout, "16BIT", &data) || data.size() < 768)
    return false;
  std::memcpy(t.data(), data.data(), 768);
  return true;
}

// 2^24 flags, one per colour.
class ColourSet {
 public:
  ColourSet() : bits_(new (std::nothrow) uint64_t[kWords]()) {}
  explicit operator bool() const { return bits_ != nullptr; }
  void Add(uint32_t c) { bits_[c >> 6] |= uint64_t{1} << (c & 63); }
  int32_t Count() const {
    int64_t n = 0;
    for (size_t i = 0; i < kWords; ++i) n += std::popcount(bits_[i]);
    return static_cast<int32_t>(n);
  }

 private:
  static constexpr size_t kWords = (size_t{1} << 24) / 64;
  std::unique_ptr<uint64_t[]> bits_;
};

// Adds a weighted share of an error to three channels of a pixel.
inline void Spread(uint8_t* d, int eb, int eg, int er, int weight) {
  d[0] = static_cast<uint8_t>(std::clamp(d[0] + eb * weight / 16, 0, 255));
  d[1] = static_cast<uint8_t>(std::clamp(d[1] + eg * weight / 16, 0, 255));
  d[2] = static_cast<uint8_t>(std::clamp(d[2] + er * weight / 16, 0, 255));
}

// Error diffusion of pixel x of a row to its neighbours: 7/16 to the next
// pixel, 5/16 below it in the next memory row, 1/16 after and 3/16 before
// that one (shares truncated toward zero, channels clamped), when the
// errors add up to more than 3.
inline void DiffuseError(uint8_t* p, uint8_t* next, int32_t x, int32_t W, int32_t s, int eb, int eg, int er) {
  if (std::abs(eb) + std::abs(eg) + std::abs(er) <= 3) return;
  if (x + 1 < W) Spread(p + s, eb, eg, er, 7);
  if (next) {
    uint8_t* d = next + static_cast<ptrdiff_t>(x) * s;
    Spread(d, eb, eg, er, 5);
    if (x + 1 < W) Spread(d + s, eb, eg, er, 1);
    if (x > 0) Spread(d - s, eb, eg, er, 3);
  }
}

// Grey 0.587 G + 0.299 R + 0.114 B, in this order, rounded half to even.
struct GreyTable {
  double g[256], r[256], b[256];
  GreyTable() {
    for (int v = 0; v < 256; ++v) {
      g[v] = 0.587 * v;
      r[v] = 0.299 * v;
      b[v] = 0.114 * v;
    }
  }
  uint8_t operator()(uint8_t R, uint8_t G, uint8_t B) const {
    return static_cast<uint8_t>(_mm_cvtsd_si32(_mm_set_sd(g[G] + r[R] + b[B])));
  }
};

}  // namespace

// Builds n as src re-created at PicBpp (1, 4, 8, 16, 24, 32) bits, raising
// src's PaintFinish where src is drawn; n keeps no palette of its own (src's
// is lent to it while its colour table is made). False when a new image
// cannot be made.
bool BuildDepth(cDIB& src, int32_t PicBpp, int32_t Pic16BitMode, cDIB& n) {
  const int32_t W = src.Width(), H = src.Height();
  if (PicBpp <= 8) {
    // The platform maps every drawn true-colour pixel to the nearest entry
    // of the colour table. A 24-bit picture is drawn from itself: its
    // 24-bit drawing would be an exact copy.
    cDIB tmp;
    cDIB* from = &src;
    if (src.ColorBit() != 24) {
      if (!tmp.Create(W, H, 24) || !tmp.lpBits()) return false;
      src.Paint(tmp.hdc());
      from = &tmp;
    } else if (src.events.PaintFinish) {
      src.events.PaintFinish();
    }
    n.PAL.SwapPal(src.PAL);
    bool ok = n.Create(W, H, PicBpp == 1 ? 1 : 8) && n.lpBits();
    if (ok) {
      plat::HDC dc = n.hdc();
      n.PAL.SetToHDC(dc);
      plat::BitBlt(dc, 0, 0, W, H, from->hdc(), 0, 0, plat::SRCCOPY);
    }
    n.PAL.SwapPal(src.PAL);
    return ok;
  }
  if (PicBpp == 16) {
    std::array<uint8_t, 768> t;
    if (!Load16BitTables(Pic16BitMode, t) || !n.Create(W, H, 32) || !n.lpBits()) return false;
    const bool from32 = src.ColorBit() == 32;
    if (!from32) plat::BitBlt(n.hdc(), 0, 0, W, H, src.hdc(), 0, 0, plat::SRCCOPY);
    const PixelRows s = from32 ? src.Rows() : n.Rows(), d = n.Rows();
    const uint8_t *tr = t.data(), *tg = tr + 256, *tb = tg + 256;
    for (int32_t j = 0; j < H; ++j) {
      const uint8_t* p = s.Row(j);
      uint8_t* q = d.Row(j);
      for (int32_t x = 0; x < W; ++x, p += 4, q += 4) {
        const uint8_t b = p[0], g = p[1], r = p[2];
        q[0] = tb[b];
        q[1] = tg[g];
        q[2] = tr[r];
        q[3] = 255;
      }
    }
    return true;
  }
  // 24 and 32 bits: the picture drawn into the new storage (a 32-bit one
  // composited over black), 32-bit storage made opaque.
  if (!n.Create(W, H, PicBpp) || !n.lpBits()) return false;
  src.Paint(n.hdc());
  if (PicBpp == 32) n.Set32Alpha(0, 255);
  return true;
}

int32_t cDIB::ChangeBitMode(int32_t PicBpp, int32_t Pic16BitMode) {
  if (PicBpp == ColorBit()) return 0;
  switch (PicBpp) {
    case 1: case 4: case 8: case 16: case 24: case 32: break;
    default: return PicBpp;
  }
  if (!hdc_ || !lpBits_ || Width() < 1 || Height() < 1) return -1;
  cDIB n;
  if (!BuildDepth(*this, PicBpp, Pic16BitMode, n)) return -1;
  n.PAL.SwapPal(PAL);  // the palette stays with this image
  SwapImage(n);
  PicIndex = 0;
  PixelBit_ = PicBpp;
  if (events.CreateFinish) events.CreateFinish();
  return PicBpp;
}

void cDIB::DitherToColorPalette(bool Diffuse) {
  const int32_t bits = ColorBit();
  if (!hdc_ || !lpBits_ || (bits != 24 && bits != 32)) return;
  // Without a logical palette there is nothing to find the nearest entry in.
  if (!PAL.hPal()) return;
  const int32_t count = PAL.Count();
  std::vector<plat::RGBQUAD> ents(256);
  if (const plat::RGBQUAD* e = PAL.PalettePtr())
    std::memcpy(ents.data(), e, sizeof(plat::RGBQUAD) * static_cast<size_t>(std::clamp(count, 0, 256)));

  // Levels q(v) = (v + 8) \ 17 and the nearest entry of every level triple
  // (red, green, blue levels at bits 8, 4, 0); the logical palette holds red
  // and blue exchanged, so the colour is asked for exchanged too. 0xFFFF: no
  // entry.
  uint8_t q[256];
  for (int v = 0; v < 256; ++v) q[v] = static_cast<uint8_t>((v + 8) / 17);
  std::vector<uint16_t> lut(4096);
  for (int r = 0; r < 16; ++r)
    for (int g = 0; g < 16; ++g)
      for (int b = 0; b < 16; ++b) {
        const plat::UINT k = plat::GetNearestPaletteIndex(PAL.hPal(), plat::RGB(17 * b, 17 * g, 17 * r));
        lut[static_cast<size_t>(r << 8 | g << 4 | b)] =
            (k == plat::CLR_INVALID || static_cast<int64_t>(k) > count - 1) ? 0xFFFF : static_cast<uint16_t>(k);
      }

  const int32_t W = Width(), H = Height(), s = bits / 8;
  const PixelRows rows = Rows();
  for (int32_t m = 0; m < H; ++m) {
    uint8_t* row = rows.Row(m);
    uint8_t* next = m + 1 < H ? rows.Row(m + 1) : nullptr;
    uint8_t* p = row;
    for (int32_t x = 0; x < W; ++x, p += s) {
      const int b = p[0], g = p[1], r = p[2];
      const uint16_t k = lut[static_cast<size_t>(q[r] << 8 | q[g] << 4 | q[b])];
      if (k == 0xFFFF) continue;
      const plat::RGBQUAD& e = ents[k];
      p[0] = e.rgbBlue;
      p[1] = e.rgbGreen;
      p[2] = e.rgbRed;
      if (Diffuse) DiffuseError(p, next, x, W, s, b - e.rgbBlue, g - e.rgbGreen, r - e.rgbRed);
    }
    if (events.DitherRow) events.DitherRow(m);
  }
  if (events.DitherFinish) events.DitherFinish();
}

void cDIB::DitherToGreyPalette(bool Diffuse) {
  if (!hdc_ || !lpBits_) return;
  const int32_t bits = ColorBit(), W = Width(), H = Height();
  static const GreyTable grey;
  const PixelRows rows = Rows();
  if (bits == 8) {
    uint8_t map[256];
    for (int i = 0; i < 256; ++i) {
      const uint8_t e = static_cast<uint8_t>(i);
      map[i] = grey(PAL.rgbR(e), PAL.rgbG(e), PAL.rgbB(e));
    }
    PAL.CreateGreys_256();
    PAL.SetToHDC(hdc_);
    for (int32_t m = 0; m < H; ++m) {
      uint8_t* p = rows.Row(m);
      for (int32_t x = 0; x < W; ++x) p[x] = map[p[x]];
    }
    if (events.DitherFinish) events.DitherFinish();
    return;
  }
  if (bits != 24 && bits != 32) return;
  const int32_t s = bits / 8;
  for (int32_t m = 0; m < H; ++m) {
    uint8_t* next = m + 1 < H ? rows.Row(m + 1) : nullptr;
    uint8_t* p = rows.Row(m);
    for (int32_t x = 0; x < W; ++x, p += s) {
      const int b = p[0], g = p[1], r = p[2];
      const uint8_t v = grey(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
      p[0] = p[1] = p[2] = v;
      if (Diffuse) DiffuseError(p, next, x, W, s, b - v, g - v, r - v);
    }
    if (events.DitherRow) events.DitherRow(m);
  }
  if (events.DitherFinish) events.DitherFinish();
}

int32_t cDIB::CountColors() const {
  if (!hdc_ || !hDib_ || !lpBits_) return 0;
  const int32_t W = Width(), H = Height();
  const PixelRows rows = Rows();
  switch (ColorBit()) {
    case 1: {
      const uint8_t first = rows.Row(0)[0] >> 7;
      for (int32_t m = 0; m < H; ++m) {
        const uint8_t* p = rows.Row(m);
        for (int32_t x = 0; x < W; ++x)
          if (((p[x >> 3] >> (7 - (x & 7))) & 1) != first) return 2;
      }
      return 1;
    }
    case 8: {
      bool used[256] = {};
      int32_t n = 0;
      for (int32_t m = 0; m < H; ++m) {
        const uint8_t* p = rows.Row(m);
        for (int32_t x = 0; x < W; ++x)
          if (!used[p[x]]) {
            used[p[x]] = true;
            ++n;
          }
        if (n == 256) return 256;
      }
      return n;
    }
    case 24:
    case 32: {
      ColourSet set;
      if (!set) return 0;
      const bool alpha = ColorBit() == 32;
      for (int32_t m = 0; m < H; ++m) {
        const uint8_t* p = rows.Row(m);
        if (alpha) {
          for (int32_t x = 0; x < W; ++x, p += 4)
            if (p[3] != 0) set.Add(uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0]);
        } else {
          for (int32_t x = 0; x < W; ++x, p += 3) set.Add(uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0]);
        }
      }
      return set.Count();
    }
    default:
      return 0;
  }
}
