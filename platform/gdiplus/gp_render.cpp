// Targets, colour sources and D3 compositing.
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi/pixel_format.h"
#include "platform/gdiplus/gp_internal.h"

namespace plat::gp {

gdi::Surface BitmapSurface(const BitmapObj& b) {
  gdi::Surface s;
  s.width = b.width;
  s.height = b.height;
  s.bpp = b.Bpp();
  if (b.stride >= 0) {
    s.bits = b.scan0;
    s.topDown = true;
    s.stride = b.stride;
  } else {
    s.bits = b.scan0 + static_cast<ptrdiff_t>(b.height - 1) * b.stride;
    s.topDown = false;
    s.stride = -b.stride;
  }
  for (ARGB c : b.palette) {
    RGBQUAD q;
    q.rgbBlue = static_cast<BYTE>(c);
    q.rgbGreen = static_cast<BYTE>(c >> 8);
    q.rgbRed = static_cast<BYTE>(c >> 16);
    s.colorTable.push_back(q);
  }
  s.hasAlpha = b.format == PixelFormat32bppARGB || b.format == PixelFormat32bppPARGB;
  return s;
}

bool MakeTarget(GraphicsObj& g, Target& t) {
  if (g.dc) {
    gdi::DCObj* d = gdi::GetDCObj(HDC(g.dc));
    if (!d || d->readOnly) return false;
    gdi::Surface* s = gdi::DCSurface(d);
    if (!s || !s->bits) return false;
    t.surf = *s;
    t.rule = (s->bpp == 32 && s->hasAlpha) ? Rule::Straight : Rule::Opaque;
    t.clip = gdi::DCClip(d);
    POINT off = gdi::DCOffset(d);
    t.offset = QPointF(off.x, off.y);
    t.patternOrigin = d->deviceOrigin;
    return true;
  }
  auto* b = Get<BitmapObj>(g.image, ObjKind::GpImage);
  if (!b || b->locked) return false;
  t.surf = BitmapSurface(*b);
  t.rule = b->format == PixelFormat32bppARGB    ? Rule::Straight
           : b->format == PixelFormat32bppPARGB ? Rule::Premultiplied
                                                : Rule::Opaque;
  t.keepAlphaFF = b->format == PixelFormat32bppRGB;
  t.clip = gdi::RegionFromRect(RECT{0, 0, b->width, b->height});
  t.offset = QPointF(0, 0);
  t.patternOrigin = POINT{0, 0};
  return true;
}

QTransform DeviceTransform(const GraphicsObj& g, const Target& t, bool antialiased) {
  // Qt samples pixel centres at half-integers. With pixel centres at integers
  // an anti-aliased shape moves by half a pixel; aliased rasterisation rounds
  // edges to whole pixels either way.
  const bool half = g.pixelOffset == PixelOffsetModeHalf || g.pixelOffset == PixelOffsetModeHighQuality;
  const double shift = (half || !antialiased) ? 0 : 0.5;
  return g.world * QTransform::fromTranslate(t.offset.x() + shift, t.offset.y() + shift);
}

namespace {
inline int Div255(int x) { return (x + 127) / 255; }
inline uint8_t Clamp255(int v) { return static_cast<uint8_t>(v > 255 ? 255 : v); }
// The straight-alpha rule over a partly covered pixel: each colour is
// (2 (Cs a 255 + Cd A (255 - a)) + Ap) / (2 Ap) in integers, with
// Ap = a 255 + A (255 - a). (Three integer divisions measure faster than
// one reciprocal with exact corrections.)
inline void BlendStraight(uint8_t* p, int sb, int sg, int sr, int a, int A) {
  const int wd = A * (255 - a), Ap = a * 255 + wd;
  auto ch = [&](int cs, int cd) { return static_cast<uint8_t>((2 * (cs * a * 255 + cd * wd) + Ap) / (2 * Ap)); };
  p[0] = ch(sb, p[0]);
  p[1] = ch(sg, p[1]);
  p[2] = ch(sr, p[2]);
  p[3] = static_cast<uint8_t>((Ap + 127) / 255);
}
// The opaque rule for a straight source pixel c of alpha a: (Cs a + C (255 - a)) / 255.
inline void BlendOpaque(uint8_t* p, ARGB c, int a) {
  p[0] = static_cast<uint8_t>(Div255(static_cast<int>(c & 0xFF) * a + p[0] * (255 - a)));
  p[1] = static_cast<uint8_t>(Div255(static_cast<int>((c >> 8) & 0xFF) * a + p[1] * (255 - a)));
  p[2] = static_cast<uint8_t>(Div255(static_cast<int>((c >> 16) & 0xFF) * a + p[2] * (255 - a)));
}
}  // namespace

void CompositeSpan(const Target& t, int y, int x0, int n, const uint8_t* cov, const ARGB* src, bool premulSrc) {
  const gdi::Surface& s = t.surf;
  uint8_t* row = s.Row(y);
  for (int i = 0; i < n; ++i) {
    if (!cov[i]) continue;
    const ARGB c = src[i];
    const int sa = static_cast<int>(c >> 24);
    const int a = Div255(sa * cov[i]);
    if (a == 0) continue;
    const int sr = (c >> 16) & 0xFF, sg = (c >> 8) & 0xFF, sb = c & 0xFF;
    // Source terms scaled by 255: straight colour x a, or premultiplied x coverage.
    int xr, xg, xb;
    if (premulSrc) {
      xr = sr * cov[i];
      xg = sg * cov[i];
      xb = sb * cov[i];
    } else {
      xr = sr * a;
      xg = sg * a;
      xb = sb * a;
    }
    const int x = x0 + i;
    if (a == 255 && s.bpp >= 24) {
      // Fully opaque: every rule gives the source colour.
      uint8_t* p = row + static_cast<ptrdiff_t>(x) * (s.bpp / 8);
      p[0] = static_cast<uint8_t>(sb), p[1] = static_cast<uint8_t>(sg), p[2] = static_cast<uint8_t>(sr);
      if (s.bpp == 32) p[3] = t.rule == Rule::Opaque ? (t.keepAlphaFF ? 255 : 0) : 255;
      continue;
    }
    if (s.bpp == 32) {
      uint8_t* p = row + static_cast<ptrdiff_t>(x) * 4;
      const int A = p[3];
      if (t.rule == Rule::Straight && !premulSrc) {
        if (A == 0) {
          // Over nothing the rule gives the source colour and alpha exactly.
          p[0] = static_cast<uint8_t>(sb), p[1] = static_cast<uint8_t>(sg), p[2] = static_cast<uint8_t>(sr);
          p[3] = static_cast<uint8_t>(a);
          continue;
        }
        // Every term fits in 32 bits: num <= 2 x 255^3, Ap <= 255^2.
        BlendStraight(p, sb, sg, sr, a, A);
      } else if (t.rule == Rule::Opaque) {
        p[0] = Clamp255(Div255(xb + p[0] * (255 - a)));
        p[1] = Clamp255(Div255(xg + p[1] * (255 - a)));
        p[2] = Clamp255(Div255(xr + p[2] * (255 - a)));
        p[3] = t.keepAlphaFF ? 255 : 0;
      } else {
        // premultiplied source-over
        p[0] = Clamp255(Div255(xb + p[0] * (255 - a)));
        p[1] = Clamp255(Div255(xg + p[1] * (255 - a)));
        p[2] = Clamp255(Div255(xr + p[2] * (255 - a)));
        p[3] = Clamp255(Div255(a * 255 + A * (255 - a)));
      }
    } else if (s.bpp == 24) {
      uint8_t* p = row + static_cast<ptrdiff_t>(x) * 3;
      p[0] = Clamp255(Div255(xb + p[0] * (255 - a)));
      p[1] = Clamp255(Div255(xg + p[1] * (255 - a)));
      p[2] = Clamp255(Div255(xr + p[2] * (255 - a)));
    } else {
      const COLORREF d = gdi::PixelToColor(s, gdi::ReadPixel(s, x, y));
      const COLORREF out = RGB(Clamp255(Div255(xr + GetRValue(d) * (255 - a))),
                               Clamp255(Div255(xg + GetGValue(d) * (255 - a))),
                               Clamp255(Div255(xb + GetBValue(d) * (255 - a))));
      gdi::WritePixel(s, x, y, gdi::ColorToPixel(s, out));
    }
  }
}

namespace {
// The first x in [x, end) whose mask byte is not zero, or end; eight bytes a step.
int SkipEmpty(const uint8_t* m, int x, int end) {
  while (x + 8 <= end) {
    uint64_t w;
    std::memcpy(&w, m + x, 8);
    if (w) break;
    x += 8;
  }
  while (x < end && !m[x]) ++x;
  return x;
}
}  // namespace

void CompositeRowARGB(const Target& t, int y, int x0, int n, const ARGB* src) {
  const gdi::Surface& s = t.surf;
  if (s.bpp == 32 && t.rule == Rule::Straight) {
    uint8_t* p = s.Row(y) + static_cast<ptrdiff_t>(x0) * 4;
    for (int i = 0; i < n; ++i, p += 4) {
      const ARGB c = src[i];
      const int a = static_cast<int>(c >> 24);
      if (a == 0) continue;
      const int A = p[3];
      if (a == 255 || A == 0) {
        // Opaque source, or over nothing: the source exactly.
        p[0] = static_cast<uint8_t>(c), p[1] = static_cast<uint8_t>(c >> 8), p[2] = static_cast<uint8_t>(c >> 16);
        p[3] = static_cast<uint8_t>(a);
        continue;
      }
      if (A == 255) {
        // Over an opaque pixel the rule reduces to the opaque one.
        BlendOpaque(p, c, a);
        continue;
      }
      BlendStraight(p, static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF), a, A);
    }
    return;
  }
  if ((s.bpp == 32 && t.rule == Rule::Opaque) || s.bpp == 24) {
    const int P = s.bpp / 8;
    const uint8_t alpha = t.keepAlphaFF ? 255 : 0;
    uint8_t* p = s.Row(y) + static_cast<ptrdiff_t>(x0) * P;
    for (int i = 0; i < n; ++i, p += P) {
      const ARGB c = src[i];
      const int a = static_cast<int>(c >> 24);
      if (a == 0) continue;
      if (a == 255) {
        // Opaque: the blend gives the source exactly.
        p[0] = static_cast<uint8_t>(c), p[1] = static_cast<uint8_t>(c >> 8), p[2] = static_cast<uint8_t>(c >> 16);
      } else {
        BlendOpaque(p, c, a);
      }
      if (P == 4) p[3] = alpha;
    }
    return;
  }
  std::vector<uint8_t> cov(static_cast<size_t>(n), 255);
  CompositeSpan(t, y, x0, n, cov.data(), src, false);
}

// ---- colour sources -------------------------------------------------------------------

ColorSource MakeSource(const BrushObj& b, const QTransform& worldToDevice, POINT origin) {
  ColorSource s;
  s.brush = b;
  s.toWorld = worldToDevice.inverted();
  s.origin = origin;
  return s;
}

namespace {

double ToLinear(int v) { return std::pow(v / 255.0, 2.2); }
int FromLinear(double v) { return static_cast<int>(std::lround(std::pow(std::clamp(v, 0.0, 1.0), 1 / 2.2) * 255)); }

ARGB Lerp(ARGB c1, ARGB c2, double t, bool gamma) {
  ARGB out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = (c1 >> shift) & 0xFF, b = (c2 >> shift) & 0xFF;
    int v;
    if (gamma && shift < 24)
      v = FromLinear(ToLinear(a) + (ToLinear(b) - ToLinear(a)) * t);
    else
      v = static_cast<int>(std::lround(a + (b - a) * t));
    out |= static_cast<ARGB>(std::clamp(v, 0, 255)) << shift;
  }
  return out;
}

}  // namespace

void ColorSource::Fill(int y, int x0, int n, ARGB* out) const {
  switch (brush.type) {
    case BrushObj::Solid:
      std::fill(out, out + n, brush.color);
      return;
    case BrushObj::Hatch: {
      const uint8_t* bits = &kHatch[std::clamp(brush.hatch, 0, static_cast<int>(HatchStyleMax))][(y - origin.y) & 7];
      for (int i = 0; i < n; ++i) out[i] = pixel::GetSub(bits, (x0 + i - origin.x) & 7, 1) ? brush.fore : brush.back;
      return;
    }
    case BrushObj::Linear: {
      const QPointF d = brush.p2 - brush.p1;
      const double len2 = d.x() * d.x() + d.y() * d.y();
      for (int i = 0; i < n; ++i) {
        if (len2 <= 0) {
          out[i] = brush.c1;
          continue;
        }
        const QPointF p = toWorld.map(QPointF(x0 + i + 0.5, y + 0.5)) - brush.p1;
        double t = (p.x() * d.x() + p.y() * d.y()) / len2;
        if (brush.wrap == WrapModeClamp) {
          t = std::clamp(t, 0.0, 1.0);
        } else {
          double f = std::floor(t);
          t -= f;
          if ((brush.wrap == WrapModeTileFlipX || brush.wrap == WrapModeTileFlipXY) &&
              static_cast<long long>(f) % 2 != 0)
            t = 1 - t;
        }
        out[i] = Lerp(brush.c1, brush.c2, t, brush.gamma);
      }
      return;
    }
  }
}

// ---- filling ----------------------------------------------------------------------------

void FillDeviceMask(const Target& t, QRectF br, bool antialias, bool mono, const ColorSource& src,
                    const QPainterPath* clipPath, const std::function<void(QPainter&)>& paint) {
  if (clipPath) br = br.intersected(clipPath->controlPointRect());
  if (!std::isfinite(br.left()) || !std::isfinite(br.right()) || !std::isfinite(br.top()) ||
      !std::isfinite(br.bottom()))
    return;
  const RECT box = gdi::RegionBox(t.clip);
  const double l = std::max<double>(std::floor(br.left()) - 1, box.left);
  const double tp = std::max<double>(std::floor(br.top()) - 1, box.top);
  const double r = std::min<double>(std::ceil(br.right()) + 1, box.right);
  const double b = std::min<double>(std::ceil(br.bottom()) + 1, box.bottom);
  if (r <= l || b <= tp) return;
  const int ax = static_cast<int>(l), ay = static_cast<int>(tp);
  const int aw = static_cast<int>(r - l), ah = static_cast<int>(b - tp);
  QImage mask(aw, ah, QImage::Format_Alpha8);
  if (mask.isNull()) return;
  mask.fill(0);
  {
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing, antialias);
    p.translate(-ax, -ay);
    if (clipPath) p.setClipPath(*clipPath);
    paint(p);
  }
  std::vector<ARGB> colours(static_cast<size_t>(aw));
  std::vector<uint8_t> cov(static_cast<size_t>(aw));
  for (int y = ay; y < ay + ah; ++y) {
    const uint8_t* m = mask.constScanLine(y - ay);
    gdi::ForEachSpan(t.clip, y, ax, ax + aw, [&](int xa, int xb) {
      // Only the covered runs are coloured and composited: an outline's
      // rows are mostly empty. Mask columns are x - ax.
      const int ma = xa - ax, mb = xb - ax;
      for (int i0 = SkipEmpty(m, ma, mb); i0 < mb; i0 = SkipEmpty(m, i0, mb)) {
        int end = i0;
        while (end < mb && m[end]) ++end;
        const int n = end - i0, x = i0 + ax;
        for (int i = 0; i < n; ++i) {
          uint8_t c = m[i0 + i];
          if (mono) c = c >= 128 ? 255 : 0;
          cov[static_cast<size_t>(i)] = c;
        }
        src.Fill(y, x, n, colours.data());
        CompositeSpan(t, y, x, n, cov.data(), colours.data(), false);
        i0 = end;
      }
    });
  }
}

void FillDevicePath(const Target& t, const QPainterPath& path, bool antialias, bool mono, const ColorSource& src,
                    const QPainterPath* clipPath) {
  if (path.isEmpty()) return;
  FillDeviceMask(t, path.controlPointRect(), antialias, mono, src, clipPath,
                 [&](QPainter& p) { p.fillPath(path, QColor(0, 0, 0, 255)); });
}

bool SmoothingOn(int mode) { return mode == SmoothingModeHighQuality || mode == SmoothingModeAntiAlias; }

}  // namespace plat::gp
