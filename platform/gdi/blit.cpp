// The ROP3 transfer engine behind BitBlt, StretchBlt, PatBlt and the DIB
// transfers. A transfer takes two steps:
//  1. MapTransfer: which destination pixels are visible (rectangle, clip,
//     source bounds) and which source pixel each one reads (mapping M and
//     mirroring, D6); a source sharing pixels with the destination is read
//     into a copy first.
//  2. One row kernel per destination row, the first that applies:
//       CopyRow     SRCCOPY, equal formats, no stretch or mirror: memcpy;
//       GatherRow   SRCCOPY, equal 24/32-bit formats, stretched or mirrored;
//       ConvertRow  SRCCOPY of a 16/24/32-bit source into 24/32 bits;
//       RopRows     everything else: the source in destination values
//                   (mapping M or HALFTONE), the pattern, any ROP3.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/base/trace.h"
#include "platform/gdi/blit_internal.h"
#include "platform/gdi/gdi_core.h"

namespace plat::gdi {
namespace {

constexpr uint32_t kSrcCopy = RopUses(SRCCOPY).index, kPatCopy = RopUses(PATCOPY).index;

inline uint32_t Rop3(uint32_t idx, uint32_t P, uint32_t S, uint32_t D) {
  switch (idx) {
    case 0xCC: return S;
    case 0xF0: return P;
    case 0xAA: return D;
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFFFFu;
    case 0xEE: return S | D;
    case 0x88: return S & D;
    case 0x66: return S ^ D;
    case 0x33: return ~S;
    case 0x55: return ~D;
    case 0x5A: return P ^ D;
    case 0x22: return D & ~S;
    case 0xA0: return P & D;
    case 0xC0: return P & S;
    case 0xBB: return ~S | D;
    case 0x44: return S & ~D;
    case 0x11: return ~(S | D);
    case 0xFB: return P | ~S | D;
    default: {
      uint32_t r = 0;
      for (int i = 0; i < 8; ++i) {
        if (!(idx & (1u << i))) continue;
        r |= ((i & 4) ? P : ~P) & ((i & 2) ? S : ~S) & ((i & 1) ? D : ~D);
      }
      return r;
    }
  }
}

uint32_t ValueMask(const Surface& s) {
  switch (s.bpp) {
    case 32: return s.hasAlpha ? 0xFFFFFFFFu : 0x00FFFFFFu;
    case 24: return 0xFFFFFFu;
    case 16: return 0x7FFFu;
    default: return (1u << s.bpp) - 1;
  }
}

// ---- step 1: the mapping ---------------------------------------------------------------

// The visible destination of a transfer and the source pixel each reads.
struct Mapping {
  int64_t dx0 = 0, dy0 = 0, dw = 0, dh = 0;  // destination rectangle, extents made positive
  int64_t sx0 = 0, sy0 = 0, sw = 0, sh = 0;  // source rectangle, likewise
  bool mirrorX = false, mirrorY = false, stretched = false;
  int rowLo = 0, rowHi = 0, colLo = 0, colHi = 0;  // visible destination (surface coordinates)
  int cmBase = 0;                  // colMap[x - cmBase]
  std::vector<int> colMap, rowMap;  // source column / row, -1 outside the source
  const Surface* src = nullptr;    // the source, or the copy of its rows
  Surface snap;
  std::vector<uint8_t> snapshot;
  int snapLo = 0;                  // source row of the copy's first row

  const int* Cols(int x) const { return colMap.data() + (x - cmBase); }
  int SourceRow(int y) const { return rowMap[static_cast<size_t>(y - rowLo)]; }
};

// Maps a transfer into d (rectangles in surface coordinates, negative extents
// mirror); ss is null when the ROP reads no source. False when no
// destination pixel is to be touched.
bool MapTransfer(const BlitDest& d, int64_t x, int64_t y, int w, int h, const Surface* ss, int64_t xs, int64_t ys,
                 int ws, int hs, int mode, Mapping& m) {
  // All rectangle arithmetic in 64 bits: extents may be anything.
  m.dx0 = w < 0 ? x + w : x;
  m.dy0 = h < 0 ? y + h : y;
  m.dw = w < 0 ? -int64_t{w} : w;
  m.dh = h < 0 ? -int64_t{h} : h;
  RECT vis;
  if (m.dw == 0 || m.dh == 0 || !d.clip || !VisibleRect(*d.clip, m.dx0, m.dy0, m.dx0 + m.dw, m.dy0 + m.dh, vis))
    return false;
  m.colLo = vis.left, m.colHi = vis.right, m.rowLo = vis.top, m.rowHi = vis.bottom;
  m.cmBase = m.colLo;
  if (!ss) return true;

  m.sx0 = ws < 0 ? xs + ws : xs;
  m.sy0 = hs < 0 ? ys + hs : ys;
  m.sw = ws < 0 ? -int64_t{ws} : ws;
  m.sh = hs < 0 ? -int64_t{hs} : hs;
  if (m.sw == 0 || m.sh == 0) return false;
  m.mirrorX = (w < 0) != (ws < 0);
  m.mirrorY = (h < 0) != (hs < 0);
  m.stretched = m.sw != m.dw || m.sh != m.dh;
  m.colMap.resize(static_cast<size_t>(m.colHi - m.colLo));
  m.rowMap.resize(static_cast<size_t>(m.rowHi - m.rowLo));
  for (int xx = m.colLo; xx < m.colHi; ++xx) {
    int64_t k = xx - m.dx0, kk = m.mirrorX ? m.dw - 1 - k : k;
    int64_t c = m.sx0 + (m.sw == m.dw ? kk : MapM(kk, m.sw, m.dw));
    m.colMap[static_cast<size_t>(xx - m.cmBase)] = (c >= 0 && c < ss->width) ? static_cast<int>(c) : -1;
  }
  for (int yy = m.rowLo; yy < m.rowHi; ++yy) {
    int64_t k = yy - m.dy0, kk = m.mirrorY ? m.dh - 1 - k : k;
    int64_t r = m.sy0 + (m.sh == m.dh ? kk : MapM(kk, m.sh, m.dh));
    m.rowMap[static_cast<size_t>(yy - m.rowLo)] = (r >= 0 && r < ss->height) ? static_cast<int>(r) : -1;
  }
  m.src = ss;
  // Overlapping source and destination: read the source completely first.
  if (ss->bits == d.s->bits) {
    int lo = ss->height, hi = -1;
    for (int r : m.rowMap)
      if (r >= 0) lo = std::min(lo, r), hi = std::max(hi, r);
    if (hi < lo) return false;
    if (mode == HALFTONE) {  // the box filter reads the whole source rectangle
      lo = static_cast<int>(std::min<int64_t>(lo, std::max<int64_t>(m.sy0, 0)));
      hi = static_cast<int>(std::max<int64_t>(hi, std::min<int64_t>(m.sy0 + m.sh, ss->height) - 1));
    }
    m.snap = *ss;
    m.snap.topDown = true;
    m.snap.height = hi - lo + 1;
    m.snapshot.resize(static_cast<size_t>(m.snap.stride) * static_cast<size_t>(m.snap.height));
    for (int r = lo; r <= hi; ++r)
      std::memcpy(m.snapshot.data() + static_cast<size_t>(r - lo) * static_cast<size_t>(m.snap.stride), ss->Row(r),
                  static_cast<size_t>(m.snap.stride));
    m.snap.bits = m.snapshot.data();
    for (int& r : m.rowMap)
      if (r >= 0) r -= lo;
    m.snapLo = lo;
    m.src = &m.snap;
  }
  // Columns with a source form one run (the mapping is monotonic).
  int vlo = m.colHi, vhi = m.colLo - 1;
  for (int xx = m.colLo; xx < m.colHi; ++xx)
    if (m.colMap[static_cast<size_t>(xx - m.cmBase)] >= 0) vlo = std::min(vlo, xx), vhi = std::max(vhi, xx);
  if (vhi < vlo) return false;
  m.colLo = vlo;
  m.colHi = vhi + 1;
  return true;
}

// HALFTONE applies on a shrinking axis when the whole source rectangle lies
// inside the source; otherwise the transfer samples with mapping M.
bool UsesHalftone(const Mapping& m, int mode) {
  const int64_t syIn = m.sy0 - m.snapLo;
  return m.src && mode == HALFTONE && (m.sw > m.dw || m.sh > m.dh) && m.sx0 >= 0 && syIn >= 0 &&
         m.sx0 + m.sw <= m.src->width && syIn + m.sh <= m.src->height;
}

// ---- step 2: row kernels -----------------------------------------------------------------

// The kernels are called once per row and kept out of line, so that each
// loop has the registers to itself.

// SRCCOPY between equal formats of 8 bits and more, no stretch or mirror.
[[gnu::noinline]] void CopyRow(const Surface& ds, const RegionData& clip, const Mapping& m, int yy, int sr) {
  const uint8_t* srow = m.src->Row(sr);
  uint8_t* drow = ds.Row(yy);
  const int bytes = ds.bpp / 8;
  ForEachSpan(clip, yy, m.colLo, m.colHi, [&](int a, int b) {
    std::memcpy(drow + static_cast<ptrdiff_t>(a) * bytes, srow + static_cast<ptrdiff_t>(*m.Cols(a)) * bytes,
                static_cast<size_t>(b - a) * static_cast<size_t>(bytes));
  });
}

// SRCCOPY between equal 24/32-bit formats, stretched or mirrored.
[[gnu::noinline]] void GatherRow(const Surface& ds, const RegionData& clip, const Mapping& m, int yy, int sr) {
  const uint8_t* srow = m.src->Row(sr);
  uint8_t* drow = ds.Row(yy);
  ForEachSpan(clip, yy, m.colLo, m.colHi, [&](int a, int b) {
    const int* cm = m.Cols(a);
    if (ds.bpp == 32) {
      const uint32_t* s32 = reinterpret_cast<const uint32_t*>(srow);
      uint32_t* d32 = reinterpret_cast<uint32_t*>(drow) + a;
      for (int i = 0; i < b - a; ++i) d32[i] = s32[cm[i]];
    } else {
      uint8_t* dp = drow + static_cast<ptrdiff_t>(a) * 3;
      for (int i = 0; i < b - a; ++i, dp += 3) {
        const uint8_t* sp = srow + static_cast<ptrdiff_t>(cm[i]) * 3;
        dp[0] = sp[0];
        dp[1] = sp[1];
        dp[2] = sp[2];
      }
    }
  });
}

// SRCCOPY of a 16/24/32-bit source into 24/32 bits: only the pixels used are
// converted. buf holds a row of the visible width.
[[gnu::noinline]] void ConvertRow(const Surface& ds, const RegionData& clip, const Mapping& m, int yy, int sr, uint32_t* buf) {
  const Surface& ss = *m.src;
  const uint8_t* srow = ss.Row(sr);
  uint8_t* drow = ds.Row(yy);
  const int sbpp = ss.bpp, dbpp = ds.bpp;
  const uint32_t amask = (sbpp == 32 && ss.hasAlpha) ? 0xFFFFFFFFu : 0x00FFFFFFu;
  const bool straight = sbpp == 24 && m.sw == m.dw && !m.mirrorX && dbpp == 32;
  ForEachSpan(clip, yy, m.colLo, m.colHi, [&](int a, int b) {
    const int* cm = m.Cols(a);
    const int n = b - a;
    const uint8_t* const src = srow;
    uint32_t* const out = buf;
    if (straight) {
      // Unscaled 24 -> 32: a straight run.
      const uint8_t* p = src + static_cast<ptrdiff_t>(cm[0]) * 3;
      uint32_t* d32 = reinterpret_cast<uint32_t*>(drow) + a;
      for (int i = 0; i < n; ++i, p += 3) d32[i] = pixel::Load24(p);
      return;
    }
    if (sbpp == 24) {
      for (int i = 0; i < n; ++i) out[i] = pixel::Load24(src + static_cast<ptrdiff_t>(cm[i]) * 3);
    } else if (sbpp == 32) {
      const uint32_t* s32 = reinterpret_cast<const uint32_t*>(src);
      for (int i = 0; i < n; ++i) out[i] = s32[cm[i]] & amask;
    } else {
      for (int i = 0; i < n; ++i) {
        const uint8_t* p = src + static_cast<ptrdiff_t>(cm[i]) * 2;
        out[i] = pixel::Expand555(p[0] | (p[1] << 8));
      }
    }
    if (dbpp == 32) {
      std::memcpy(drow + static_cast<ptrdiff_t>(a) * 4, buf, static_cast<size_t>(b - a) * 4);
    } else {
      uint8_t* dp = drow + static_cast<ptrdiff_t>(a) * 3;
      for (int i = 0; i < b - a; ++i, dp += 3) pixel::Store24(dp, buf[i]);
    }
  });
}

// The general kernel: S in destination values (mapping M, or HALFTONE box
// averages), P from the DC's brush (D11), D read back, combined by any ROP3
// on the bits a destination value holds.
class RopRows {
 public:
  RopRows(const BlitDest& d, const Mapping& m, RopUse use, const BrushObj* brush, const Converter& conv,
          PixelPacker& pack, bool halftone)
      : d_(d), ds_(*d.s), m_(m), use_(use), brush_(brush), conv_(conv), pack_(pack), n_(m.colHi - m.colLo) {
    sbuf_.resize(use.source ? static_cast<size_t>(n_) : 0);
    pbuf_.resize(use.pattern ? static_cast<size_t>(n_) : 0);
    obuf_.resize(use.pattern ? static_cast<size_t>(n_) : 0);
    dbuf_.resize(static_cast<size_t>(n_));
    mask_ = ValueMask(ds_);
    if (halftone) {
      // Unmirrored destination positions of the visible columns and rows.
      int64_t a = m.colLo - m.dx0, b = m.colHi - 1 - m.dx0;
      if (m.mirrorX) a = m.dw - 1 - a, b = m.dw - 1 - b;
      kxLo_ = std::min(a, b);
      const int64_t kxN = std::max(a, b) - kxLo_ + 1;
      int64_t c = m.rowLo - m.dy0, e = m.rowHi - 1 - m.dy0;
      if (m.mirrorY) c = m.dh - 1 - c, e = m.dh - 1 - e;
      const int64_t kyLo = std::min(c, e), kyN = std::max(c, e) - kyLo + 1;
      ht_ = std::make_unique<HalftoneSampler>(*m.src, conv.direct ? nullptr : conv.colors, m.sx0, m.sy0 - m.snapLo,
                                              m.sw, m.sh, m.dw, m.dh, kxLo_, kxN, kyLo, kyN);
      htRow_.resize(static_cast<size_t>(kxN));
    }
  }

  [[gnu::noinline]] void Row(int yy, int sr) {
    if (use_.source) SourceRow(yy, sr);
    if (use_.pattern) BrushRow(*brush_, *d_.dc, ds_, yy, m_.colLo, m_.colHi, pbuf_.data(), obuf_.data());
    const bool usesS = use_.source, usesP = use_.pattern;
    const uint32_t idx = use_.index, mask = mask_;
    const uint32_t* sb = sbuf_.data();
    const uint32_t* pb = pbuf_.data();
    const uint8_t* ob = obuf_.data();
    const int colLo = m_.colLo;
    ForEachSpan(*d_.clip, yy, colLo, m_.colHi, [&](int a, int b) {
      const int off = a - colLo, cnt = b - a;
      if (idx == kSrcCopy) {
        StoreRow(ds_, yy, a, cnt, sb + off);
        return;
      }
      uint32_t* db = dbuf_.data() + off;
      LoadRow(ds_, yy, a, cnt, db);
      for (int i = 0; i < cnt; ++i) {
        const int k = off + i;
        const uint32_t P = usesP ? pb[k] : 0;
        const uint32_t S = usesS ? sb[k] : 0;
        if (usesP && !ob[k]) continue;  // transparent hatch gap
        db[i] = (db[i] & ~mask) | (Rop3(idx, P, S, db[i]) & mask);
      }
      StoreRow(ds_, yy, a, cnt, db);
    });
  }

 private:
  // Fills sbuf_ with the source of destination row yy (source row sr).
  [[gnu::noinline]] void SourceRow(int yy, int sr) {
    const int n = n_;
    uint32_t* sb = sbuf_.data();
    if (ht_) {
      const int64_t ry = yy - m_.dy0;
      ht_->Row(m_.mirrorY ? m_.dh - 1 - ry : ry, htRow_.data());
      const uint32_t* hr = htRow_.data();
      const int64_t k0 = m_.colLo - m_.dx0 - kxLo_;
      if (m_.mirrorX) {
        const int64_t top = m_.dw - 1 - m_.colLo + m_.dx0 - kxLo_;
        for (int i = 0; i < n; ++i) sb[i] = hr[top - i];
      } else {
        for (int i = 0; i < n; ++i) sb[i] = hr[k0 + i];
      }
      conv_.Colors(pack_, sb, n);
      return;
    }
    if (sr == lastSrcRow_) return;  // the same source row: sbuf_ holds it
    lastSrcRow_ = sr;
    const int* cm = m_.Cols(m_.colLo);
    const int lo = std::min(cm[0], cm[n - 1]), hi = std::max(cm[0], cm[n - 1]);
    if (hi - lo + 1 <= n) {
      // Enlarging or equal: each source pixel converted once.
      const int span = hi - lo + 1;
      line_.resize(static_cast<size_t>(span));
      uint32_t* line = line_.data();
      if (conv_.direct) {
        LoadColors(*m_.src, sr, lo, span, line);
        conv_.Colors(pack_, line, span);
      } else {
        LoadRow(*m_.src, sr, lo, span, line);
        conv_.Values(line, span);
      }
      for (int i = 0; i < n; ++i) sb[i] = line[cm[i] - lo];
      return;
    }
    // Shrinking: only the pixels used.
    if (conv_.direct) {
      fetch_.Colors(*m_.src, sr, cm, n, sb);
      conv_.Colors(pack_, sb, n);
    } else {
      fetch_.Values(*m_.src, sr, cm, n, sb);
      conv_.Values(sb, n);
    }
  }

  const BlitDest& d_;
  const Surface& ds_;
  const Mapping& m_;
  RopUse use_;
  const BrushObj* brush_;
  const Converter& conv_;
  PixelPacker& pack_;
  const int n_;
  uint32_t mask_ = 0;
  std::vector<uint32_t> sbuf_, pbuf_, dbuf_, line_, htRow_;
  std::vector<uint8_t> obuf_;
  MappedRow fetch_;
  std::unique_ptr<HalftoneSampler> ht_;
  int64_t kxLo_ = 0;
  int lastSrcRow_ = -1;
};

enum class Kernel { Copy, Gather, Convert, Rop };

Kernel ChooseKernel(const Surface& ds, const Mapping& m, RopUse use, const Converter& conv, bool halftone) {
  if (!use.source || use.index != kSrcCopy || halftone) return Kernel::Rop;
  const bool wide = ds.bpp == 32 || ds.bpp == 24;
  if (conv.identity && !m.stretched && !m.mirrorX && ds.bpp >= 8) return Kernel::Copy;
  if (conv.identity && wide) return Kernel::Gather;
  if (conv.direct && !conv.toMono && wide) return Kernel::Convert;
  return Kernel::Rop;
}

}  // namespace

bool Transfer(const BlitDest& d, int64_t x, int64_t y, int w, int h, const BlitSrc* src, int64_t xs,
              int64_t ys, int ws, int hs, uint32_t rop, int mode) {
  const RopUse use = RopUses(rop);
  if (use.source && (!src || !src->s)) return false;
  const BrushObj* brush = nullptr;
  if (use.pattern) {
    if (d.dc) brush = registry::Get<BrushObj>(d.dc->brush, ObjKind::Brush);
    if (!brush || brush->style == BS_NULL) return true;  // nothing to paint with
  }
  Mapping m;
  if (!MapTransfer(d, x, y, w, h, use.source ? src->s : nullptr, xs, ys, ws, hs, mode, m)) return true;

  const Surface& ds = *d.s;
  PixelPacker pack(ds);
  Converter conv;
  if (use.source) conv = Converter(*m.src, src->bkColor, ds, d.dc, pack);
  const bool halftone = use.source && UsesHalftone(m, mode);
  const Kernel kernel = ChooseKernel(ds, m, use, conv, halftone);
  std::unique_ptr<RopRows> rop3;
  std::vector<uint32_t> buf;
  if (kernel == Kernel::Rop) rop3 = std::make_unique<RopRows>(d, m, use, brush, conv, pack, halftone);
  if (kernel == Kernel::Convert) buf.resize(static_cast<size_t>(m.colHi - m.colLo));

  for (int yy = m.rowLo; yy < m.rowHi; ++yy) {
    const int sr = use.source ? m.SourceRow(yy) : -1;
    if (use.source && sr < 0) continue;
    switch (kernel) {
      case Kernel::Copy: CopyRow(ds, *d.clip, m, yy, sr); break;
      case Kernel::Gather: GatherRow(ds, *d.clip, m, yy, sr); break;
      case Kernel::Convert: ConvertRow(ds, *d.clip, m, yy, sr, buf.data()); break;
      case Kernel::Rop: rop3->Row(yy, sr); break;
    }
  }
  return true;
}

}  // namespace plat::gdi

namespace plat {
using namespace gdi;

namespace {

// Destination of a DC: null when the DC cannot be drawn on.
bool DestOf(HDC dc, DCObj*& d, Surface*& s, RegionData& clip) {
  d = GetDCObj(dc);
  if (!d) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  s = DCSurface(d);
  if (!s || d->readOnly) return false;
  clip = DCClip(d);
  return true;
}

BOOL Blt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, DWORD rop,
         bool stretch) {
  DCObj* d;
  Surface* s;
  RegionData clip;
  if (!DestOf(dst, d, s, clip)) return FALSE;
  const bool usesS = RopUses(rop).source;
  BlitSrc bs;
  if (usesS) {
    DCObj* sd = GetDCObj(src);
    if (!sd) {
      SetLastError(ERROR_INVALID_HANDLE);
      return FALSE;
    }
    bs.s = DCSurface(sd);
    if (!bs.s) return FALSE;
    bs.bkColor = sd->bkColor;
  }
  POINT so = usesS ? DCOffset(GetDCObj(src)) : POINT{};
  if (!stretch) {
    ws = w;
    hs = h;
  }
  POINT o = DCOffset(d);
  BlitDest bd{s, &clip, d};
  return Transfer(bd, int64_t{x} + o.x, int64_t{y} + o.y, w, h, usesS ? &bs : nullptr, int64_t{xs} + so.x,
                  int64_t{ys} + so.y, ws, hs, rop,
                  stretch ? d->stretchMode : COLORONCOLOR)
             ? TRUE
             : FALSE;
}

}  // namespace

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, DWORD rop) {
  return Blt(dst, x, y, w, h, src, xs, ys, w, h, rop, false);
}

BOOL StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, DWORD rop) {
  return Blt(dst, x, y, w, h, src, xs, ys, ws, hs, rop, true);
}

BOOL PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop) {
  const RopUse use = RopUses(rop);
  if (use.source) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;  // a source ROP
  }
  DCObj* d;
  Surface* s;
  RegionData clip;
  if (!DestOf(dc, d, s, clip)) return FALSE;
  POINT o = DCOffset(d);
  const int64_t xx = int64_t{x} + o.x, yy0 = int64_t{y} + o.y;
  // Solid PATCOPY: straight fills.
  const BrushObj* b = registry::Get<BrushObj>(d->brush, ObjKind::Brush);
  if (use.index == kPatCopy && b && b->style == BS_SOLID) {
    const int64_t x0 = w < 0 ? xx + w : xx, y0 = h < 0 ? yy0 + h : yy0;
    const int64_t x1 = x0 + (w < 0 ? -int64_t{w} : w), y1 = y0 + (h < 0 ? -int64_t{h} : h);
    RECT vis;
    if (!VisibleRect(clip, x0, y0, x1, y1, vis)) return TRUE;
    const uint32_t p = ColorToPixel(*s, b->color & 0xFFFFFF);
    for (int r = vis.top; r < vis.bottom; ++r)
      ForEachSpan(clip, r, vis.left, vis.right, [&](int a, int e) { FillRow(*s, r, a, e - a, p); });
    return TRUE;
  }
  BlitDest bd{s, &clip, d};
  return Transfer(bd, xx, yy0, w, h, nullptr, 0, 0, 0, 0, rop, COLORONCOLOR) ? TRUE : FALSE;
}

}  // namespace plat

