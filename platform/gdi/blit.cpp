// The ROP3 transfer engine: BitBlt, StretchBlt and PatBlt.
#include <cstdlib>
#include <cstring>

#include "platform/base/trace.h"
#include "platform/gdi/blit_internal.h"
#include "platform/gdi/gdi_core.h"

namespace plat::gdi {

void LoadColors(const Surface& s, int y, int x0, int n, uint32_t* out) {
  LoadRow(s, y, x0, n, out);
  switch (s.bpp) {
    case 32:
    case 24: break;
    case 16:
      for (int i = 0; i < n; ++i) out[i] = pixel::Expand555(out[i]);
      break;
    default:
      if (IsMonoDDB(s)) {
        for (int i = 0; i < n; ++i) out[i] = out[i] ? 0xFFFFFFu & 0xFFFFFF : 0;
      } else {
        size_t tn = s.colorTable.size();
        for (int i = 0; i < n; ++i) {
          uint32_t p = out[i];
          out[i] = p < tn ? pixel::QuadToBgra(s.colorTable[p]) : 0;
        }
      }
  }
}

PixelPacker::PixelPacker(const Surface& s) : bpp_(s.bpp), alpha_(s.hasAlpha), s_(&s) {
  if (bpp_ <= 8) {
    cacheKey_.assign(4096, 0xFFFFFFFFu);
    cacheVal_.assign(4096, 0);
  }
}

uint32_t PixelPacker::Nearest(uint32_t rgb) {
  uint32_t h = ((rgb * 2654435761u) >> 20) & 4095;
  if (cacheKey_[h] == rgb) return cacheVal_[h];
  uint32_t v;
  const auto& t = s_->colorTable;
  if (t.size() <= 16) {
    v = ColorToPixel(*s_, BgraToColor(rgb));
  } else {
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    const int cell = ((r >> 4) << 8) | ((g >> 4) << 4) | (b >> 4);
    if (cellStart_.empty()) {
      cellStart_.assign(4096, -1);
      cellCount_.assign(4096, 0);
    }
    if (cellStart_[static_cast<size_t>(cell)] < 0) {
      // Entries whose least distance to the cell is within the smallest
      // greatest distance of any entry: every possible winner (ties too).
      const int lo[3] = {(r >> 4) << 4, (g >> 4) << 4, (b >> 4) << 4};
      auto axis = [](int v, int l, int& mn, int& mx) {
        int hi = l + 15;
        int d = v < l ? l - v : (v > hi ? v - hi : 0);
        mn = d * d;
        int far = std::max(std::abs(v - l), std::abs(v - hi));
        mx = far * far;
      };
      std::vector<int> minD(t.size());
      int bound = 0x7FFFFFFF;
      for (size_t i = 0; i < t.size(); ++i) {
        int a0, a1, b0, b1, c0, c1;
        axis(t[i].rgbRed, lo[0], a0, a1);
        axis(t[i].rgbGreen, lo[1], b0, b1);
        axis(t[i].rgbBlue, lo[2], c0, c1);
        minD[i] = a0 + b0 + c0;
        bound = std::min(bound, a1 + b1 + c1);
      }
      cellStart_[static_cast<size_t>(cell)] = static_cast<int32_t>(candidates_.size());
      for (size_t i = 0; i < t.size(); ++i)
        if (minD[i] <= bound) candidates_.push_back(static_cast<uint8_t>(i));
      cellCount_[static_cast<size_t>(cell)] =
          static_cast<uint16_t>(candidates_.size() - static_cast<size_t>(cellStart_[static_cast<size_t>(cell)]));
    }
    const uint8_t* c = candidates_.data() + cellStart_[static_cast<size_t>(cell)];
    int best = c[0], bestD = 0x7FFFFFFF;
    for (int k = 0, n = cellCount_[static_cast<size_t>(cell)]; k < n; ++k) {
      const RGBQUAD& q = t[c[k]];
      int dr = q.rgbRed - r, dg = q.rgbGreen - g, db = q.rgbBlue - b;
      int d = dr * dr + dg * dg + db * db;
      if (d < bestD) bestD = d, best = c[k];
    }
    v = static_cast<uint32_t>(best);
  }
  cacheKey_[h] = rgb;
  cacheVal_[h] = v;
  return v;
}

namespace {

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

// Converts source pixels (as LoadRow gives them) to destination stored values.
struct Converter {
  bool direct = false;    // source 16/24/32: values go through LoadColors first
  bool identity = false;  // stored values carry over unchanged
  bool toMono = false;    // destination is a monochrome DDB: colour == source bk -> 1
  uint32_t srcBk = 0;     // source background as B, G, R
  uint32_t lut[256] = {};     // indexed sources: stored destination value
  uint32_t colors[256] = {};  // indexed sources: colour (B, G, R, 0)
};

void BuildConverter(Converter& c, const Surface& src, COLORREF srcBk, const Surface& dst,
                    const DCObj* dstDC, PixelPacker& pack) {
  c.srcBk = ColorToBgra(srcBk & 0xFFFFFF);
  c.toMono = IsMonoDDB(dst);
  if (src.bpp >= 16) {
    c.direct = true;
    c.identity = src.bpp == dst.bpp && (src.bpp != 32 || src.hasAlpha || !dst.hasAlpha);
    return;
  }
  int n = 1 << src.bpp;
  COLORREF text = dstDC ? dstDC->textColor : 0, bk = dstDC ? dstDC->bkColor : 0xFFFFFF;
  for (int i = 0; i < n; ++i) {
    uint32_t col;
    if (IsMonoDDB(src)) col = ColorToBgra((i ? bk : text) & 0xFFFFFF);
    else if (static_cast<size_t>(i) < src.colorTable.size()) col = pixel::QuadToBgra(src.colorTable[static_cast<size_t>(i)]);
    else col = 0;
    c.colors[i] = col;
    uint32_t v;
    if (IsMonoDDB(src) && IsMonoDDB(dst)) v = static_cast<uint32_t>(i);
    else if (c.toMono) v = col == c.srcBk ? 1 : 0;
    else if (dst.bpp <= 8 && !IsMonoDDB(src) && static_cast<size_t>(i) < dst.colorTable.size() &&
             (ColorToBgra(PixelToColor(dst, static_cast<uint32_t>(i)))) == col)
      v = static_cast<uint32_t>(i);  // D5: keep an index whose colour matches
    else v = pack(col);
    c.lut[i] = v;
  }
  c.identity = src.bpp == dst.bpp;
  for (int i = 0; i < n && c.identity; ++i) c.identity = c.lut[i] == static_cast<uint32_t>(i);
}

inline uint32_t ConvColor(const Converter& c, PixelPacker& pack, uint32_t col) {
  if (c.toMono) return (col & 0xFFFFFF) == c.srcBk ? 1 : 0;
  return pack(col);
}

}  // namespace

bool Transfer(const BlitDest& d, int64_t x, int64_t y, int w, int h, const BlitSrc* src, int64_t xs,
              int64_t ys, int ws, int hs, uint32_t rop, int mode) {
  const uint32_t idx = (rop >> 16) & 0xFF;
  const bool usesS = ((idx >> 2) ^ idx) & 0x33;
  const bool usesP = ((idx >> 4) ^ idx) & 0x0F;
  if (usesS && (!src || !src->s)) return false;
  const Surface& ds = *d.s;

  // All rectangle arithmetic in 64 bits: extents may be anything.
  const int64_t dx0 = w < 0 ? x + w : x, dy0 = h < 0 ? y + h : y;
  const int64_t dw = w < 0 ? -int64_t{w} : w, dh = h < 0 ? -int64_t{h} : h;
  if (dw == 0 || dh == 0 || !d.clip || d.clip->rects.empty()) return true;

  const BrushObj* brush = nullptr;
  if (usesP) {
    if (d.dc) brush = registry::Get<BrushObj>(d.dc->brush, ObjKind::Brush);
    if (!brush || brush->style == BS_NULL) return true;  // nothing to paint with
  }

  RECT box = RegionBox(*d.clip);
  int rowLo = static_cast<int>(std::max<int64_t>(dy0, box.top));
  int rowHi = static_cast<int>(std::min<int64_t>(dy0 + dh, box.bottom));
  int colLo = static_cast<int>(std::max<int64_t>(dx0, box.left));
  int colHi = static_cast<int>(std::min<int64_t>(dx0 + dw, box.right));
  if (rowLo >= rowHi || colLo >= colHi) return true;
  const int cmBase = colLo;  // colMap[x - cmBase], rowMap[y - rowLo]

  // Source mapping over the visible destination range.
  const Surface* ss = usesS ? src->s : nullptr;
  std::vector<int> colMap, rowMap;  // source column / row, -1 outside the source
  bool mirrorX = false, mirrorY = false, stretched = false;
  int64_t sx0 = 0, sy0 = 0, sw = 0, sh = 0;
  std::vector<uint8_t> snapshot;
  Surface snap;
  int snapLo = 0;
  if (usesS) {
    sx0 = ws < 0 ? xs + ws : xs;
    sy0 = hs < 0 ? ys + hs : ys;
    sw = ws < 0 ? -int64_t{ws} : ws;
    sh = hs < 0 ? -int64_t{hs} : hs;
    if (sw == 0 || sh == 0) return true;
    mirrorX = (w < 0) != (ws < 0);
    mirrorY = (h < 0) != (hs < 0);
    stretched = sw != dw || sh != dh;
    colMap.resize(static_cast<size_t>(colHi - colLo));
    rowMap.resize(static_cast<size_t>(rowHi - rowLo));
    for (int xx = colLo; xx < colHi; ++xx) {
      int64_t k = xx - dx0, kk = mirrorX ? dw - 1 - k : k;
      int64_t c = sx0 + (sw == dw ? kk : MapM(kk, sw, dw));
      colMap[static_cast<size_t>(xx - cmBase)] = (c >= 0 && c < ss->width) ? static_cast<int>(c) : -1;
    }
    for (int yy = rowLo; yy < rowHi; ++yy) {
      int64_t k = yy - dy0, kk = mirrorY ? dh - 1 - k : k;
      int64_t r = sy0 + (sh == dh ? kk : MapM(kk, sh, dh));
      rowMap[static_cast<size_t>(yy - rowLo)] = (r >= 0 && r < ss->height) ? static_cast<int>(r) : -1;
    }
    // Overlapping source and destination: read the source completely first.
    if (ss->bits == ds.bits) {
      int lo = ss->height, hi = -1;
      for (int r : rowMap)
        if (r >= 0) lo = std::min(lo, r), hi = std::max(hi, r);
      if (hi < lo) return true;
      if (mode == HALFTONE) {  // the box filter reads the whole source rectangle
        lo = static_cast<int>(std::min<int64_t>(lo, std::max<int64_t>(sy0, 0)));
        hi = static_cast<int>(std::max<int64_t>(hi, std::min<int64_t>(sy0 + sh, ss->height) - 1));
      }
      snap = *ss;
      snap.topDown = true;
      snap.height = hi - lo + 1;
      snapshot.resize(static_cast<size_t>(snap.stride) * static_cast<size_t>(snap.height));
      for (int r = lo; r <= hi; ++r)
        std::memcpy(snapshot.data() + static_cast<size_t>(r - lo) * static_cast<size_t>(snap.stride), ss->Row(r),
                    static_cast<size_t>(snap.stride));
      snap.bits = snapshot.data();
      for (int& r : rowMap)
        if (r >= 0) r -= lo;
      snapLo = lo;
      ss = &snap;
    }
    // Columns with a source form one run (the mapping is monotonic).
    int vlo = colHi, vhi = colLo - 1;
    for (int xx = colLo; xx < colHi; ++xx)
      if (colMap[static_cast<size_t>(xx - cmBase)] >= 0) vlo = std::min(vlo, xx), vhi = std::max(vhi, xx);
    if (vhi < vlo) return true;
    colLo = vlo;
    colHi = vhi + 1;
  }

  PixelPacker pack(ds);
  Converter conv;
  if (usesS) BuildConverter(conv, *ss, src->bkColor, ds, d.dc, pack);

  // HALFTONE needs the whole source rectangle inside the source; otherwise M.
  const int64_t syIn = sy0 - snapLo;
  const bool halftone = usesS && mode == HALFTONE && (sw > dw || sh > dh) && sx0 >= 0 && syIn >= 0 &&
                        sx0 + sw <= ss->width && syIn + sh <= ss->height;
  std::unique_ptr<HalftoneSampler> ht;
  std::vector<uint32_t> htRow;
  int64_t kxLo = 0;
  if (halftone) {
    // Unmirrored destination positions of the visible columns and rows.
    int64_t a = colLo - dx0, b = colHi - 1 - dx0;
    if (mirrorX) a = dw - 1 - a, b = dw - 1 - b;
    kxLo = std::min(a, b);
    int64_t kxN = std::max(a, b) - kxLo + 1;
    int64_t c = rowLo - dy0, e = rowHi - 1 - dy0;
    if (mirrorY) c = dh - 1 - c, e = dh - 1 - e;
    int64_t kyLo = std::min(c, e), kyN = std::max(c, e) - kyLo + 1;
    ht = std::make_unique<HalftoneSampler>(*ss, conv.direct ? nullptr : conv.colors, static_cast<int>(sx0),
                                           static_cast<int>(syIn), sw, sh, dw, dh, kxLo, kxN, kyLo, kyN);
    htRow.resize(static_cast<size_t>(kxN));
  }

  const int n = colHi - colLo;
  std::vector<uint32_t> sbuf(usesS ? static_cast<size_t>(n) : 0), pbuf(usesP ? static_cast<size_t>(n) : 0),
      dbuf(static_cast<size_t>(n)), line;
  std::vector<uint8_t> obuf(usesP ? static_cast<size_t>(n) : 0);
  const uint32_t mask = ValueMask(ds);
  const bool srcCopy = idx == 0xCC;
  const int bytesPP = ds.bpp / 8;
  // Equal formats, no stretch or mirror: plain row copies.
  const bool rowCopy = usesS && srcCopy && conv.identity && !stretched && !mirrorX && !halftone && ds.bpp >= 8;
  // 24/32-bit equal formats, stretched or mirrored: gather through the column map.
  const bool gather = usesS && srcCopy && conv.identity && !halftone && (ds.bpp == 32 || ds.bpp == 24);
  // Direct colour formats into 24/32 bits: convert only the pixels used.
  const bool convGather = usesS && srcCopy && !gather && !halftone && conv.direct && !conv.toMono &&
                          (ds.bpp == 32 || ds.bpp == 24);
  int lastSrcRow = -1;
  int lineLo = 0;
  if (usesS && !rowCopy && !gather && !halftone && !convGather) {
    lineLo = colMap[static_cast<size_t>(colLo - cmBase)];
    int lineHi = colMap[static_cast<size_t>(colHi - 1 - cmBase)];
    if (lineLo > lineHi) std::swap(lineLo, lineHi);
    line.resize(static_cast<size_t>(lineHi - lineLo + 1));
  }

  for (int yy = rowLo; yy < rowHi; ++yy) {
    const int64_t ry = yy - dy0;
    int sr = -1;
    if (usesS) {
      sr = rowMap[static_cast<size_t>(yy - rowLo)];
      if (sr < 0) continue;
    }
    if (rowCopy) {
      const uint8_t* srow = ss->Row(sr);
      uint8_t* drow = ds.Row(yy);
      ForEachSpan(*d.clip, yy, colLo, colHi, [&](int a, int b) {
        int sc = colMap[static_cast<size_t>(a - cmBase)];
        std::memcpy(drow + static_cast<ptrdiff_t>(a) * bytesPP, srow + static_cast<ptrdiff_t>(sc) * bytesPP,
                    static_cast<size_t>(b - a) * static_cast<size_t>(bytesPP));
      });
      continue;
    }
    if (gather) {
      const uint8_t* srow = ss->Row(sr);
      uint8_t* drow = ds.Row(yy);
      ForEachSpan(*d.clip, yy, colLo, colHi, [&](int a, int b) {
        const int* cm = colMap.data() + (a - cmBase);
        if (bytesPP == 4) {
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
      continue;
    }
    if (convGather) {
      const uint8_t* srow = ss->Row(sr);
      uint8_t* drow = ds.Row(yy);
      const uint32_t amask = (ss->bpp == 32 && ss->hasAlpha) ? 0xFFFFFFFFu : 0x00FFFFFFu;
      const int sbpp = ss->bpp;
      ForEachSpan(*d.clip, yy, colLo, colHi, [&](int a, int b) {
        const int* cm = colMap.data() + (a - cmBase);
        uint32_t* out = sbuf.data();
        if (sbpp == 24 && sw == dw && !mirrorX) {
          // Unscaled 24 -> 32/24: a straight run.
          const uint8_t* p = srow + static_cast<ptrdiff_t>(cm[0]) * 3;
          if (ds.bpp == 32) {
            uint32_t* d32 = reinterpret_cast<uint32_t*>(drow) + a;
            for (int i = 0; i < b - a; ++i, p += 3) d32[i] = pixel::Load24(p);
            return;
          }
        }
        for (int i = 0; i < b - a; ++i) {
          uint32_t v;
          if (sbpp == 24) {
            v = pixel::Load24(srow + static_cast<ptrdiff_t>(cm[i]) * 3);
          } else if (sbpp == 32) {
            v = reinterpret_cast<const uint32_t*>(srow)[cm[i]] & amask;
          } else {
            const uint8_t* p = srow + static_cast<ptrdiff_t>(cm[i]) * 2;
            v = pixel::Expand555(p[0] | (p[1] << 8));
          }
          out[i] = v;
        }
        if (ds.bpp == 32) {
          std::memcpy(drow + static_cast<ptrdiff_t>(a) * 4, out, static_cast<size_t>(b - a) * 4);
        } else {
          uint8_t* dp = drow + static_cast<ptrdiff_t>(a) * 3;
          for (int i = 0; i < b - a; ++i, dp += 3) {
            dp[0] = static_cast<uint8_t>(out[i]);
            dp[1] = static_cast<uint8_t>(out[i] >> 8);
            dp[2] = static_cast<uint8_t>(out[i] >> 16);
          }
        }
      });
      continue;
    }
    // General path: S in destination format.
    if (usesS) {
      if (halftone) {
        ht->Row(mirrorY ? dh - 1 - ry : ry, htRow.data());
        for (int i = 0; i < n; ++i) {
          int64_t k = colLo - dx0 + i;
          int64_t kk = mirrorX ? dw - 1 - k : k;
          sbuf[static_cast<size_t>(i)] = ConvColor(conv, pack, htRow[static_cast<size_t>(kk - kxLo)]);
        }
      } else {
        if (sr != lastSrcRow) {
          if (conv.direct) {
            LoadColors(*ss, sr, lineLo, static_cast<int>(line.size()), line.data());
            for (auto& v : line) v = ConvColor(conv, pack, v);
          } else {
            LoadRow(*ss, sr, lineLo, static_cast<int>(line.size()), line.data());
            for (auto& v : line) v = conv.lut[v & 0xFF];
          }
          lastSrcRow = sr;
        }
        const int* cm = colMap.data() + (colLo - cmBase);
        for (int i = 0; i < n; ++i) sbuf[static_cast<size_t>(i)] = line[static_cast<size_t>(cm[i] - lineLo)];
      }
    }
    if (usesP) BrushRow(*brush, *d.dc, ds, yy, colLo, colHi, pbuf.data(), obuf.data());
    ForEachSpan(*d.clip, yy, colLo, colHi, [&](int a, int b) {
      const int off = a - colLo, cnt = b - a;
      if (srcCopy) {
        StoreRow(ds, yy, a, cnt, sbuf.data() + off);
        return;
      }
      uint32_t* db = dbuf.data() + off;
      LoadRow(ds, yy, a, cnt, db);
      for (int i = 0; i < cnt; ++i) {
        uint32_t P = usesP ? pbuf[static_cast<size_t>(off + i)] : 0;
        uint32_t S = usesS ? sbuf[static_cast<size_t>(off + i)] : 0;
        if (usesP && !obuf[static_cast<size_t>(off + i)]) continue;  // transparent hatch gap
        db[i] = (db[i] & ~mask) | (Rop3(idx, P, S, db[i]) & mask);
      }
      StoreRow(ds, yy, a, cnt, db);
    });
  }
  return true;
}


// The source rectangle (inside the source) converted to destination stored values, rows top first.
std::vector<uint32_t> ConvertedRect(const Surface& ss, COLORREF srcBk, const Surface& ds, const DCObj* dstDC, int sx,
                                    int sy, int sw, int sh) {
  PixelPacker pack(ds);
  Converter conv;
  BuildConverter(conv, ss, srcBk, ds, dstDC, pack);
  std::vector<uint32_t> out(static_cast<size_t>(sw) * static_cast<size_t>(sh));
  for (int j = 0; j < sh; ++j) {
    uint32_t* r = out.data() + static_cast<size_t>(j) * static_cast<size_t>(sw);
    if (conv.direct) {
      LoadColors(ss, sy + j, sx, sw, r);
      for (int i = 0; i < sw; ++i) r[i] = ConvColor(conv, pack, r[i]);
    } else {
      LoadRow(ss, sy + j, sx, sw, r);
      for (int i = 0; i < sw; ++i) r[i] = conv.lut[r[i] & 0xFF];
    }
  }
  return out;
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
  const uint32_t idx = (rop >> 16) & 0xFF;
  const bool usesS = ((idx >> 2) ^ idx) & 0x33;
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
  const uint32_t idx = (rop >> 16) & 0xFF;
  if ((((idx >> 2) ^ idx) & 0x33) != 0) {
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
  if (idx == 0xF0 && b && b->style == BS_SOLID) {
    if (clip.rects.empty()) return TRUE;
    int64_t x0 = w < 0 ? xx + w : xx, y0 = h < 0 ? yy0 + h : yy0;
    int64_t x1 = x0 + (w < 0 ? -int64_t{w} : w), y1 = y0 + (h < 0 ? -int64_t{h} : h);
    uint32_t p = ColorToPixel(*s, b->color & 0xFFFFFF);
    RECT box = RegionBox(clip);
    int c0 = static_cast<int>(std::max<int64_t>(x0, box.left)), c1 = static_cast<int>(std::min<int64_t>(x1, box.right));
    int r0 = static_cast<int>(std::max<int64_t>(y0, box.top)), r1 = static_cast<int>(std::min<int64_t>(y1, box.bottom));
    for (int r = r0; r < r1 && c0 < c1; ++r)
      ForEachSpan(clip, r, c0, c1, [&](int a, int e) { FillRow(*s, r, a, e - a, p); });
    return TRUE;
  }
  BlitDest bd{s, &clip, d};
  return Transfer(bd, xx, yy0, w, h, nullptr, 0, 0, 0, 0, rop, COLORONCOLOR) ? TRUE : FALSE;
}

}  // namespace plat

namespace plat {

BOOL PlgBlt(HDC dst, const POINT* points, HDC src, int xs, int ys, int ws, int hs, HBITMAP mask, int, int) {
  if (mask) {
    NotBuilt("PlgBlt with a mask");
    return FALSE;
  }
  DCObj* d = GetDCObj(dst);
  DCObj* sd = GetDCObj(src);
  if (!d || !sd || !points) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  Surface* ds = DCSurface(d);
  const Surface* ss = DCSurface(sd);
  if (!ds || !ss || d->readOnly || ws <= 0 || hs <= 0) return FALSE;
  // The three points: where the source's top-left, top-right and bottom-left
  // corners go. Only axis-aligned parallelograms of the source's size (quarter
  // and half turns, mirrors) are taken.
  const int64_t ux = int64_t{points[1].x} - points[0].x, uy = int64_t{points[1].y} - points[0].y;
  const int64_t vx = int64_t{points[2].x} - points[0].x, vy = int64_t{points[2].y} - points[0].y;
  int sxi, syi, sxj, syj;  // unit steps of source i (column) and j (row) in the destination
  if (uy == 0 && vx == 0 && (ux == ws || ux == -ws) && (vy == hs || vy == -hs)) {
    sxi = ux > 0 ? 1 : -1, syi = 0, sxj = 0, syj = vy > 0 ? 1 : -1;
  } else if (ux == 0 && vy == 0 && (uy == ws || uy == -ws) && (vx == hs || vx == -hs)) {
    sxi = 0, syi = uy > 0 ? 1 : -1, sxj = vx > 0 ? 1 : -1, syj = 0;
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  POINT so = DCOffset(sd);
  int64_t sx0 = int64_t{xs} + so.x, sy0 = int64_t{ys} + so.y;
  // Source pixels outside the bitmap leave their destination alone.
  int64_t cx0 = std::max<int64_t>(sx0, 0), cy0 = std::max<int64_t>(sy0, 0);
  int64_t cx1 = std::min<int64_t>(sx0 + ws, ss->width), cy1 = std::min<int64_t>(sy0 + hs, ss->height);
  if (cx0 >= cx1 || cy0 >= cy1) return TRUE;
  // 32-bit to 32-bit from another surface reads the source rows in place;
  // everything else goes through a converted copy.
  const bool direct32 = ss->bpp == 32 && ds->bpp == 32 && (ss->hasAlpha || !ds->hasAlpha) && ss->bits != ds->bits;
  std::vector<uint32_t> px;
  if (!direct32)
    px = ConvertedRect(*ss, sd->bkColor, *ds, d, static_cast<int>(cx0), static_cast<int>(cy0),
                       static_cast<int>(cx1 - cx0), static_cast<int>(cy1 - cy0));
  const int64_t pw = cx1 - cx0;
  POINT o = DCOffset(d);
  const int64_t p0x = int64_t{points[0].x} + o.x, p0y = int64_t{points[0].y} + o.y;
  // Source pixel (i, j) lands on p0 + i*u1 + j*v1, a step of -1 landing one pixel lower.
  auto coord = [](int64_t p0, int step, int64_t k) { return step > 0 ? p0 + k : (step < 0 ? p0 - 1 - k : p0); };
  RegionData clip = DCClip(d);
  if (clip.rects.empty()) return TRUE;
  RECT box = RegionBox(clip);
  // Destination rectangle covered, and the inverse mapping per pixel.
  int64_t xA = coord(p0x, sxi, 0) + coord(0, sxj, 0), xB = coord(p0x, sxi, ws - 1) + coord(0, sxj, hs - 1);
  int64_t yA = coord(p0y, syi, 0) + coord(0, syj, 0), yB = coord(p0y, syi, ws - 1) + coord(0, syj, hs - 1);
  int colLo = static_cast<int>(std::max<int64_t>(std::min(xA, xB), box.left));
  int colHi = static_cast<int>(std::min<int64_t>(std::max(xA, xB) + 1, box.right));
  int rowLo = static_cast<int>(std::max<int64_t>(std::min(yA, yB), box.top));
  int rowHi = static_cast<int>(std::min<int64_t>(std::max(yA, yB) + 1, box.bottom));
  if (colLo >= colHi || rowLo >= rowHi) return TRUE;
  auto inv = [](int64_t p0, int step, int64_t c) { return step > 0 ? c - p0 : p0 - 1 - c; };
  // 64 x 64 tiles keep the turned reads within the cache.
  constexpr int kTile = 64;
  const int n = colHi - colLo;
  std::vector<uint32_t> buf(static_cast<size_t>(n) * kTile);
  std::vector<uint8_t> has(static_cast<size_t>(n) * kTile);
  for (int g0 = rowLo; g0 < rowHi; g0 += kTile) {
    const int rows = std::min(kTile, rowHi - g0);
    for (int xb = colLo; xb < colHi; xb += kTile) {
      const int xe = std::min(colHi, xb + kTile);
      for (int y = g0; y < g0 + rows; ++y) {
        uint32_t* br = buf.data() + static_cast<size_t>(y - g0) * static_cast<size_t>(n);
        uint8_t* hr = has.data() + static_cast<size_t>(y - g0) * static_cast<size_t>(n);
        for (int x = xb; x < xe; ++x) {
          int64_t i = sxi ? inv(p0x, sxi, x) : inv(p0y, syi, y);
          int64_t j = sxj ? inv(p0x, sxj, x) : inv(p0y, syj, y);
          int64_t si = sx0 + i - cx0, sj = sy0 + j - cy0;
          bool ok = si >= 0 && si < pw && sj >= 0 && sj < cy1 - cy0;
          hr[x - colLo] = ok;
          if (!ok) continue;
          br[x - colLo] = direct32 ? reinterpret_cast<const uint32_t*>(ss->Row(static_cast<int>(cy0 + sj)))[cx0 + si]
                                   : px[static_cast<size_t>(sj * pw + si)];
        }
      }
    }
    for (int y = g0; y < g0 + rows; ++y) {
      const uint32_t* br = buf.data() + static_cast<size_t>(y - g0) * static_cast<size_t>(n);
      const uint8_t* hr = has.data() + static_cast<size_t>(y - g0) * static_cast<size_t>(n);
      ForEachSpan(clip, y, colLo, colHi, [&](int a, int b) {
        // Runs of pixels that have a source.
        for (int x = a; x < b;) {
          if (!hr[x - colLo]) {
            ++x;
            continue;
          }
          int e = x;
          while (e < b && hr[e - colLo]) ++e;
          StoreRow(*ds, y, x, e - x, br + (x - colLo));
          x = e;
        }
      });
    }
  }
  return TRUE;
}

}  // namespace plat
