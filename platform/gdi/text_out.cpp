// TextOut, ExtTextOut and GetTextExtentPoint32: Qt renders glyph coverage
// into a scratch mask; our code composites it onto the DC's surface.
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "platform/base/trace.h"
#include "platform/gdi/font_impl.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_internal.h"

namespace plat::gdi {
namespace {

// An empty overlap comes back as the all-zero rectangle.
RECT Intersect(const RECT& a, const RECT& b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (r.right <= r.left || r.bottom <= r.top) r = RECT{};
  return r;
}

// A coordinate beyond any surface brought into range (surfaces are far
// smaller than 2^30 pixels on a side).
LONG Bound(int64_t v) { return static_cast<LONG>(std::clamp<int64_t>(v, -(int64_t{1} << 30), int64_t{1} << 30)); }

// A logical rectangle in surface coordinates.
RECT ToSurface(const DCObj* dc, int64_t l, int64_t t, int64_t r, int64_t b) {
  // The offset is added in 64 bits before Bound clamps, so extreme logical coordinates do not
  // overflow LONG.
  const POINT off = DCOffset(dc);
  return RECT{Bound(l + off.x), Bound(t + off.y), Bound(r + off.x), Bound(b + off.y)};
}

// The clip in surface coordinates, narrowed by an optional logical rectangle;
// a reversed rectangle is empty and lets nothing through.
RegionData EffectiveClip(DCObj* dc, const RECT* clip) {
  // An empty or reversed rectangle gives an empty region, so nothing is drawn.
  if (clip && (clip->right <= clip->left || clip->bottom <= clip->top)) return RegionData{};
  RegionData c = DCClip(dc);
  // The logical rectangle is moved into surface coordinates and then ANDed with the DC clip.
  if (clip) c = CombineRegions(c, RegionFromRect(ToSurface(dc, clip->left, clip->top, clip->right, clip->bottom)), RGN_AND);
  return c;
}

void FillSurfaceRect(const Surface& s, const RegionData& clip, const RECT& r, uint32_t pixel) {
  // Rows are limited to the region's box, and columns to the region's spans on each row.
  RECT box = RegionBox(clip);
  RECT a = Intersect(r, box);
  for (int y = a.top; y < a.bottom; ++y)
    ForEachSpan(clip, y, a.left, a.right, [&](int xa, int xb) {
      for (int x = xa; x < xb; ++x) WritePixel(s, x, y, pixel);
    });
}

// The ARGB mask's coverage made bilevel (MakeBilevel).
void Bilevel(QImage& mask) {
  // The alpha values go through MakeBilevel and come back as opaque black or fully transparent.
  const int w = mask.width(), h = mask.height();
  std::vector<uint8_t> a(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
    for (int x = 0; x < w; ++x) a[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(qAlpha(row[x]));
  }
  MakeBilevel(a.data(), w, h, w);
  for (int y = 0; y < h; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(mask.scanLine(y));
    for (int x = 0; x < w; ++x) row[x] = a[static_cast<size_t>(y) * w + x] ? qRgba(0, 0, 0, 255) : 0;
  }
}

}  // namespace

// Works on a copy, so the tests of neighbouring pixels see the original coverage. A pixel of 64 or
// more is inked when it is a crest: with l 60 and r 70, a value of 100 passes because it is at
// least both neighbours and at least 60+32. A pixel of 128 or more is also inked unless it lies
// between neighbours within 2 px that are both at least 48 darker, and 224 or more is always
// inked. For example, 150 with l 210, r 205 and u = d = 150 is left blank. Output is 0 or 255.
void MakeBilevel(uint8_t* cover, int w, int h, ptrdiff_t stride) {
  if (w <= 0 || h <= 0) return;
  std::vector<uint8_t> a(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) std::copy_n(cover + y * stride, w, a.begin() + static_cast<ptrdiff_t>(y) * w);
  auto at = [&](int x, int y) -> int {
    return x < 0 || y < 0 || x >= w || y >= h ? 0 : a[static_cast<size_t>(y) * w + x];
  };
  constexpr int kLow = 64, kHalf = 128, kStep = 32, kGap = 48, kSolid = 224;
  for (int y = 0; y < h; ++y) {
    uint8_t* row = cover + y * stride;
    for (int x = 0; x < w; ++x) {
      const int v = at(x, y);
      bool ink = false;
      if (v >= kLow) {
        const int l = at(x - 1, y), r = at(x + 1, y), u = at(x, y - 1), d = at(x, y + 1);
        const bool crest = (v >= l && v >= r && v >= std::min(l, r) + kStep) ||
                           (v >= u && v >= d && v >= std::min(u, d) + kStep);
        ink = crest;
        if (!ink && v >= kHalf) {
          bool gap = false;
          if (v < kSolid) {
            const int lx = std::max(l, at(x - 2, y)), rx = std::max(r, at(x + 2, y));
            const int uy = std::max(u, at(x, y - 2)), dy = std::max(d, at(x, y + 2));
            gap = (lx >= v + kGap && rx >= v + kGap) || (uy >= v + kGap && dy >= v + kGap);
          }
          ink = !gap;
        }
      }
      row[x] = ink ? 255 : 0;
    }
  }
}

// Tabs are not expanded here; the sum is capped at 2^28.
int RunWidth(FontImpl& f, std::u32string_view text) {
  long long w = 0;
  for (char32_t c : text) w += f.Advance(c);
  return static_cast<int>(std::min<long long>(w, 1 << 28));
}

std::vector<int> RunAdvances(FontImpl& f, const TextRun& run) {
  std::vector<int> adv(run.text.size());
  long long pos = 0;
  for (size_t i = 0; i < run.text.size(); ++i) {
    int a = f.Advance(run.text[i]);
    // A tab advances to the next multiple of tabStop from the start of the run: with tabStop 64
    // and pos 40, it advances by 24.
    if (run.text[i] == U'\t' && run.tabStop > 0) a = static_cast<int>(run.tabStop - pos % run.tabStop);
    adv[i] = a;
    pos += a;
  }
  return adv;
}

// Fills with the background colour. Nothing is drawn on a read-only DC or one without a surface.
void FillBackground(DCObj* dc, int64_t l, int64_t t, int64_t r, int64_t b, const RECT* clip) {
  Surface* s = DCSurface(dc);
  if (!s || dc->readOnly) return;
  FillSurfaceRect(*s, EffectiveClip(dc, clip), ToSurface(dc, l, t, r, b), ColorToPixel(*s, dc->bkColor & 0xFFFFFF));
}

// (x, y) is the top-left of the text cell. The order is: the opaque background, then Qt paints
// grey glyphs and bars into the mask, then the mask is made bilevel if needed. Strike glyphs are
// stamped after that, and last the mask is composited in the text colour.
void DrawRun(DCObj* dc, FontImpl& f, int64_t x, int64_t y, const TextRun& run, const RECT* clip) {
  Surface* s = DCSurface(dc);
  if (!s || dc->readOnly) return;
  const TEXTMETRIC& tm = f.tm;
  const std::vector<int> advances = RunAdvances(f, run);
  long long wsum = 0;
  for (int a : advances) wsum += a;
  const int width = static_cast<int>(std::min<long long>(wsum, 1 << 28));
  // The background is filled even for an empty run, at tmHeight tall.
  if (dc->bkMode == OPAQUE) FillBackground(dc, x, y, x + width, y + tm.tmHeight, clip);
  if (run.text.empty()) return;

  POINT off = DCOffset(dc);
  RegionData region = EffectiveClip(dc, clip);
  RECT box = RegionBox(region);
  // Scratch mask: the cell plus room for overhanging glyphs.
  const int pad = f.em / 2 + 2;
  // The mask reaches half an em plus 2 pixels past the cell on every side, and is cut to the clip
  // box.
  const int64_t sx0 = x + off.x - pad, sy0 = y + off.y - pad;
  RECT area{Bound(sx0), Bound(sy0), Bound(sx0 + width + 2 * pad), Bound(sy0 + tm.tmHeight + 2 * pad)};
  // A mask that lies fully outside the clip box means nothing is drawn.
  RECT vis = Intersect(area, box);
  if (vis.right <= vis.left) return;
  const int mw = vis.right - vis.left, mh = vis.bottom - vis.top;
  QImage mask(mw, mh, QImage::Format_ARGB32_Premultiplied);
  if (mask.isNull()) return;
  mask.fill(0);
  // Mask coordinates of the cell origin.
  const double ox = static_cast<double>(x) + off.x - vis.left;
  // y is the top of the cell, so the baseline sits tmAscent below it.
  const double baseline = static_cast<double>(y) + off.y - vis.top + tm.tmAscent;
  // Glyphs of a strike, laid on the mask after the others: pen position and glyph.
  std::vector<std::pair<double, const StrikeGlyph*>> struck;
  bool grey = false;
  {
    std::optional<QPainter> painter;
    // The painter is made only when Qt must draw something. It is destroyed at the closing brace,
    // so painting is finished before the mask is read back.
    auto paint = [&]() -> QPainter& {
      if (!painter) {
        painter.emplace(&mask);
        // Monochrome text is made bilevel from the grey glyphs below.
        painter->setRenderHint(QPainter::TextAntialiasing, true);
        // Antialiasing is turned off for mono fonts.
        painter->setRenderHint(QPainter::Antialiasing, !f.mono);
        painter->setFont(f.glyphs);
        painter->setPen(Qt::black);
      }
      return *painter;
    };
    double pen = ox;
    QRawFont raw = f.raw;
    const double thick = std::max(1.0, std::round(raw.isValid() ? raw.lineThickness() : f.em / 14.0));
    for (size_t i = 0; i < run.text.size(); ++i) {
      char32_t c = f.Map(run.text[i]);
      const int adv = advances[i];
      // Whitespace is never drawn, and glyphs that fall wholly outside the padded mask are
      // skipped.
      if (c != U' ' && c != U'\t' && c != U'\n' && c != U'\r' && pen + adv >= -pad && pen <= mw + pad) {
        // Strike glyphs are deferred so that Bilevel never alters their ink.
        const StrikeGlyph* g = f.strike ? f.strike->Glyph(c, f.bold, f.italic) : nullptr;
        if (g) {
          struck.emplace_back(pen, g);
        } else {
          paint().drawText(QPointF(pen, baseline), ToQString(std::u32string_view(&c, 1)));
          grey = true;
        }
      }
      pen += adv;
    }
    auto bar = [&](double x0, double x1, double top) {
      paint().fillRect(QRectF(x0, top, x1 - x0, thick), Qt::black);
    };
    const double ulTop = baseline + std::max(1.0, std::round(raw.isValid() ? raw.underlinePosition() : 1.0));
    // The underline sits at the font's underline position, but is lifted so that its full
    // thickness stays inside the descent.
    if (tm.tmUnderlined) bar(ox, ox + width, std::min(ulTop, baseline + tm.tmDescent - thick));
    // The strike-out bar is placed 0.3 em above the baseline.
    if (tm.tmStruckOut) bar(ox, ox + width, std::round(baseline - f.em * 0.3));
    if (!run.underlined.empty()) {
      double px = ox;
      size_t k = 0;
      for (size_t i = 0; i < run.text.size(); ++i) {
        const int adv = advances[i];
        // The underline indices come in ascending order from PrefixRun, so k walks them in step
        // with i.
        if (k < run.underlined.size() && run.underlined[k] == static_cast<int>(i)) {
          bar(px, px + adv, std::min(ulTop, baseline + tm.tmDescent - thick));
          ++k;
        }
        px += adv;
      }
    }
  }
  // Bars lie on whole pixels: bilevel already.
  if (f.mono && grey) Bilevel(mask);
  // Bilevel runs only when Qt drew grey glyphs. Each strike glyph is placed at the rounded pen
  // plus its left bearing, with top rows above the baseline, and both loops cut it to the mask.
  for (const auto& [pen, g] : struck) {
    const int gx = static_cast<int>(std::lround(pen)) + g->left, gy = static_cast<int>(std::lround(baseline)) - g->top;
    const int x0 = std::max(0, -gx), x1 = std::min(g->width, mw - gx);
    for (int r = std::max(0, -gy); r < g->rows && gy + r < mh; ++r) {
      QRgb* mrow = reinterpret_cast<QRgb*>(mask.scanLine(gy + r));
      const uint8_t* in = g->ink.data() + static_cast<size_t>(r) * g->width;
      for (int c = x0; c < x1; ++c)
        if (in[c]) mrow[gx + c] = qRgba(0, 0, 0, 255);
    }
  }
  const uint32_t ink = ColorToPixel(*s, dc->textColor & 0xFFFFFF);
  const COLORREF tc = dc->textColor & 0xFFFFFF;
  for (int yy = vis.top; yy < vis.bottom; ++yy) {
    const QRgb* mrow = reinterpret_cast<const QRgb*>(mask.constScanLine(yy - vis.top));
    ForEachSpan(region, yy, vis.left, vis.right, [&](int xa, int xb) {
      for (int xx = xa; xx < xb; ++xx) {
        const int a = qAlpha(mrow[xx - vis.left]);
        if (a == 0) continue;
        // Mono masks use a fixed threshold. Otherwise full coverage is written directly and
        // partial coverage is blended with the pixel already there. For example, a at 128 with
        // text 255 over 0 gives (255*128+127)/255, which is 128.
        if (f.mono) {
          if (a >= 128) WritePixel(*s, xx, yy, ink);  // the glyphs are bilevel already
        } else if (a == 255) {
          WritePixel(*s, xx, yy, ink);
        } else {
          COLORREF d = PixelToColor(*s, ReadPixel(*s, xx, yy));
          auto mix = [a](int src, int dst) { return (src * a + dst * (255 - a) + 127) / 255; };
          COLORREF out = RGB(mix(GetRValue(tc), GetRValue(d)), mix(GetGValue(tc), GetGValue(d)),
                             mix(GetBValue(tc), GetBValue(d)));
          WritePixel(*s, xx, yy, ColorToPixel(*s, out));
        }
      }
    });
  }
}

}  // namespace plat::gdi

namespace plat {

// The width comes from RunWidth, so tabs are not expanded; the height is tmHeight. A bad DC sets
// ERROR_INVALID_HANDLE, and other bad arguments set ERROR_INVALID_PARAMETER.
BOOL GetTextExtentPoint32(HDC dc, const char* text, int length, SIZE* size) {
  gdi::DCObj* d = gdi::GetDCObj(dc);
  if (!d || !size || (!text && length != 0)) {
    SetLastError(d ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  gdi::FontImpl& f = gdi::DCFontImpl(d);
  std::u32string t = text ? gdi::DecodeUtf8(gdi::GbkPrefix(text, length)) : std::u32string();
  size->cx = gdi::RunWidth(f, t);
  size->cy = f.tm.tmHeight;
  return TRUE;
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const char* text, UINT length,
                const int* /*dx*/) {
  gdi::DCObj* d = gdi::GetDCObj(dc);
  if (!d) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!text && length != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A read-only DC or one without a surface returns FALSE without setting a last error.
  if (d->readOnly || !gdi::DCSurface(d)) return FALSE;
  // The rectangle clips only with ETO_CLIPPED. The ETO_OPAQUE fill uses only the DC's own clip.
  const RECT* clip = (options & ETO_CLIPPED) && rect ? rect : nullptr;
  if ((options & ETO_OPAQUE) && rect) gdi::FillBackground(d, rect->left, rect->top, rect->right, rect->bottom, nullptr);
  gdi::TextRun run;
  if (text) run.text = gdi::DecodeUtf8(gdi::GbkPrefix(text, static_cast<int>(length)));
  gdi::DrawRun(d, gdi::DCFontImpl(d), x, y, run, clip);
  return TRUE;
}

BOOL TextOut(HDC dc, int x, int y, const char* text, int length) {
  // A negative length means the whole text. It is measured in GBK bytes, so that GbkPrefix in
  // ExtTextOut takes all of it.
  if (length < 0) length = text ? static_cast<int>(gdi::GbkLength(text)) : 0;
  return ExtTextOut(dc, x, y, 0, nullptr, text, static_cast<UINT>(length), nullptr);
}

}  // namespace plat
