// Font families, fonts, string formats and the one text layout that serves
// GdipMeasureString, GdipDrawString and GdipAddPathString.
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPathStroker>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <tuple>

#include "platform/gdi/font_impl.h"
#include "platform/gdiplus/gp_internal.h"

namespace plat {
namespace gp {
namespace {

bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// The weight class the face file declares (the raw font reports the weight asked for).
int DesignWeight(const QRawFont& f) {
  const QByteArray os2 = f.fontTable("OS/2");
  if (os2.size() < 6) return f.weight();
  return (static_cast<uint8_t>(os2[4]) << 8) | static_cast<uint8_t>(os2[5]);
}

struct Glyph {
  const QRawFont* font = nullptr;
  quint32 index = 0;
  double advance = 0;
};

// Glyph lookup in the resolved face with WenQuanYi Micro Hei for characters
// it lacks. A monochrome shaper's fonts draw GDI's grey glyphs at em (hinted
// vertically, emboldened by the rasteriser), which are made bilevel.
class Shaper {
 public:
  Shaper(const gdi::FaceResolution& face, double em, int style, bool mono) : face_(face) {
    const bool bold = style & FontStyleBold, italic = style & FontStyleItalic;
    const QString fam = QString::fromStdString(face.family);
    auto raw = [&](const QString& family) {
      if (!mono) {
        QRawFont f = QRawFont::fromFont(gdi::MakeQFont(family, 64, bold ? 700 : 400, italic, false, false, true));
        if (f.isValid()) f.setPixelSize(em);
        return f;
      }
      // Made at its size: the rasteriser hints and emboldens for that size.
      return QRawFont::fromFont(gdi::MakeQFont(family, em, bold ? 700 : 400, italic, false, false, true, true));
    };
    primary_ = raw(fam);
    fallback_ = raw(QStringLiteral("WenQuanYi Micro Hei"));
    dm_ = gdi::FamilyDesignMetrics(fam, bold, italic);
    em_ = em;
    // Faces without an italic get a slant.
    if (italic && primary_.isValid() && primary_.style() == QFont::StyleNormal) slant_ = -0.2;
  }

  Glyph Get(char32_t c) {
    auto it = cache_.find(c);
    if (it != cache_.end()) return it->second;
    Glyph g;
    char32_t m = c;
    if (face_.symbolMap == 1) m = c == U'3' ? U'\u25C0' : c == U'4' ? U'\u25B6' : c;
    if (face_.symbolMap == 2) m = c == U'h' ? U'\u25B2' : c == U'i' ? U'\u25BC' : c;
    const QRawFont* f = &primary_;
    if (!primary_.isValid() || !primary_.supportsCharacter(static_cast<uint>(m))) {
      if (fallback_.isValid() && fallback_.supportsCharacter(static_cast<uint>(m))) f = &fallback_;
    }
    if (f->isValid()) {
      QList<quint32> idx = f->glyphIndexesForString(gdi::ToQString(std::u32string_view(&m, 1)));
      if (!idx.isEmpty()) {
        g.font = f;
        g.index = idx[0];
        QPointF adv;
        f->advancesForGlyphIndexes(&g.index, &adv, 1, QRawFont::UseDesignMetrics);
        g.advance = adv.x();
      }
    }
    cache_.emplace(c, g);
    return g;
  }

  // The glyph outline of c at the origin (emboldened when asked and the face has no bold).
  const QPainterPath& Outline(char32_t c, bool bold) {
    auto it = outlines_.find(c);
    if (it != outlines_.end()) return it->second;
    Glyph g = Get(c);
    QPainterPath gp;
    if (g.font) gp = g.font->pathForGlyph(g.index);
    if (!gp.isEmpty() && bold && DesignWeight(*g.font) < 600) {
      // Faces without a bold weight are emboldened by an outline stroke.
      QPainterPathStroker st;
      st.setWidth(em_ / 24.0);
      st.setJoinStyle(Qt::RoundJoin);
      gp.setFillRule(Qt::WindingFill);
      gp = gp.united(st.createStroke(gp));
    }
    return outlines_.emplace(c, gp).first->second;
  }

  double Ascent() const { return dm_.ascent * em_ / dm_.unitsPerEm; }
  double LineHeight() const { return (dm_.ascent + dm_.descent + dm_.lineGap) * em_ / dm_.unitsPerEm; }
  double Slant() const { return slant_; }
  const QRawFont& Primary() const { return primary_; }

 private:
  gdi::FaceResolution face_;
  QRawFont primary_, fallback_;
  gdi::DesignMetrics dm_;
  double em_ = 12;
  double slant_ = 0;
  std::map<char32_t, Glyph> cache_;
  std::map<char32_t, QPainterPath> outlines_;
};

struct Line {
  size_t begin = 0, end = 0;  // characters [begin, end) of the text
  double width = 0;
};

// Shapers are kept per face, size, style and rendering (Qt font lookups are slow).
Shaper& ShaperFor(const gdi::FaceResolution& face, float emPx, int style, bool mono) {
  static std::map<std::tuple<std::string, int, float, int, bool>, std::unique_ptr<Shaper>> shapers;
  auto key = std::make_tuple(face.family, face.symbolMap, emPx, style & (FontStyleBold | FontStyleItalic), mono);
  auto found = shapers.find(key);
  if (found == shapers.end()) {
    if (shapers.size() >= 32) shapers.clear();
    found = shapers.emplace(key, std::make_unique<Shaper>(face, emPx, style, mono)).first;
  }
  return *found->second;
}

}  // namespace

TextLayout LayoutString(std::u32string_view text, const gdi::FaceResolution& face, float emPx, int style,
                        const GpRectF& layout, const FormatObj* format) {
  TextLayout out;
  const int flags = format ? format->flags : 0;
  const int align = format ? format->align : StringAlignmentNear;
  const int lineAlign = format ? format->lineAlign : StringAlignmentNear;
  const bool trailing = flags & StringFormatFlagsMeasureTrailingSpaces;
  const bool wrap = !(flags & StringFormatFlagsNoWrap) && layout.Width > 0;
  const double pad = emPx / 6.0;
  Shaper& sh = ShaperFor(face, emPx, style, false);
  const size_t n = text.size();
  std::vector<double> adv(n);
  for (size_t i = 0; i < n; ++i) adv[i] = (text[i] == U'\n' || text[i] == U'\r') ? 0 : sh.Get(text[i]).advance;
  auto width = [&](size_t a, size_t b) {
    if (!trailing)
      while (b > a && text[b - 1] == U' ') --b;
    double w = 0;
    for (size_t i = a; i < b; ++i) w += adv[i];
    return w;
  };

  // Lines: paragraphs at line breaks, then wrapped at spaces and CJK characters.
  std::vector<Line> lines;
  const double avail = layout.Width - 2 * pad;
  size_t p = 0;
  while (p <= n) {
    size_t e = p;
    while (e < n && text[e] != U'\n' && text[e] != U'\r') ++e;
    size_t s = p;
    if (!wrap) {
      lines.push_back(Line{s, e, width(s, e)});
    } else {
      while (true) {
        double w = 0;
        size_t i = s, brk = std::string::npos;
        while (i < e) {
          if (i > s && text[i] != U' ' && (IsCjk(text[i]) || IsCjk(text[i - 1]) || text[i - 1] == U' ')) brk = i;
          if (text[i] != U' ' && w + adv[i] > avail + 0.01 && i > s) break;  // float-rounded widths fit
          w += adv[i];
          ++i;
        }
        size_t end = i;
        if (i < e && brk != std::string::npos && brk > s) end = brk;
        lines.push_back(Line{s, end, width(s, end)});
        s = end;
        while (s < e && text[s] == U' ') ++s;
        if (s >= e) break;
      }
    }
    if (e >= n) break;
    p = e + ((text[e] == U'\r' && e + 1 < n && text[e + 1] == U'\n') ? 2 : 1);
    if (p == n) break;  // a final line break opens no new line
  }
  if (n == 0) lines.clear();

  const double lineH = sh.LineHeight();
  size_t visible = lines.size();
  if (layout.Height > 0 && lineH > 0) {
    const double fit = layout.Height / lineH;
    const size_t limit = (flags & StringFormatFlagsLineLimit) ? static_cast<size_t>(std::floor(fit + 1e-4))
                                                              : static_cast<size_t>(std::ceil(fit - 1e-4));
    visible = std::min(visible, limit);
  }
  double maxW = 0;
  for (size_t i = 0; i < visible; ++i) maxW = std::max(maxW, lines[i].width);
  if (visible == 0) {
    out.box = GpRectF{layout.X, layout.Y, 0, 0};
    return out;
  }
  const double blockW = maxW + 2 * pad;
  double blockH = visible * lineH;
  if (layout.Height > 0) blockH = std::min<double>(blockH, layout.Height);
  auto place = [](double origin, double extent, double size, int a) {
    if (extent > 0) {
      return a == StringAlignmentCenter ? origin + (extent - size) / 2
             : a == StringAlignmentFar  ? origin + extent - size
                                        : origin;
    }
    return a == StringAlignmentCenter ? origin - size / 2 : a == StringAlignmentFar ? origin - size : origin;
  };
  const double bx = place(layout.X, layout.Width, blockW, align);
  const double by = place(layout.Y, layout.Height, blockH, lineAlign);
  out.box = GpRectF{static_cast<REAL>(bx), static_cast<REAL>(by), static_cast<REAL>(blockW), static_cast<REAL>(blockH)};
  out.lines = static_cast<int>(visible);
  out.codepoints = static_cast<int>(visible < lines.size() ? lines[visible].begin : n);

  const QRawFont& prim = sh.Primary();
  const double thick = std::max(1.0, prim.isValid() ? prim.lineThickness() : emPx / 14.0);
  const double ulPos = prim.isValid() ? prim.underlinePosition() : emPx / 10.0;
  const double xh = prim.isValid() ? prim.xHeight() : emPx / 2;
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  for (size_t li = 0; li < visible; ++li) {
    const Line& L = lines[li];
    double x = bx + pad;
    if (align == StringAlignmentCenter) x += (maxW - L.width) / 2;
    if (align == StringAlignmentFar) x += maxW - L.width;
    const double base = by + li * lineH + sh.Ascent();
    const double lineStart = x;
    for (size_t i = L.begin; i < L.end; ++i) {
      Glyph g = sh.Get(text[i]);
      if (g.font && text[i] != U' ') {
        const QPainterPath& gp = sh.Outline(text[i], (style & FontStyleBold) != 0);
        if (!gp.isEmpty()) {
          QTransform tr(1, 0, sh.Slant(), 1, x, base);
          path.addPath(tr.map(gp));
          out.glyphs.push_back(PlacedGlyph{text[i], QPointF(x, base)});
        }
      }
      x += adv[i];
    }
    if (style & (FontStyleUnderline | FontStyleStrikeout)) {
      const double w = L.width;
      if (style & FontStyleUnderline) out.bars.addRect(QRectF(lineStart, base + ulPos, w, thick));
      if (style & FontStyleStrikeout) out.bars.addRect(QRectF(lineStart, base - xh / 2 - thick / 2, w, thick));
    }
  }
  path.addPath(out.bars);
  out.path = path;
  return out;
}

bool DrawMonochromeGlyphs(const GraphicsObj& g, const Target& t, const TextLayout& l, const FontObj& f,
                          const ColorSource& src, const QPainterPath* clip) {
  // The rasteriser hints upright glyphs at one size: a translation and a
  // uniform positive scale. Large glyphs lose no stroke to the outline fill.
  const QTransform dev = DeviceTransform(g, t, true);
  if (dev.type() > QTransform::TxScale || !(dev.m11() > 0) || std::fabs(dev.m22() - dev.m11()) > 1e-9 * dev.m11())
    return false;
  const double em = f.emPx * dev.m11();
  if (!(em >= 1 && em <= kMaxHintedEm)) return false;
  Shaper& sh = ShaperFor(f.face, static_cast<float>(em), f.style, true);
  // WenQuanYi Micro Hei at a strike's size draws the strike's glyphs (D15).
  const bool bold = f.style & FontStyleBold, italic = f.style & FontStyleItalic;
  gdi::Strike* strike = nullptr;
  if (f.face.family == "WenQuanYi Micro Hei" && f.face.symbolMap == 0 && std::fabs(em - std::round(em)) < 1e-6)
    strike = gdi::Strike::For(static_cast<int>(std::round(em)));
  // A glyph's origin goes to the pixel corner nearest to where its outline
  // stands; hinting and emboldening may reach a little past the outline.
  // Glyphs far off the target are not drawn (the rasteriser's positions
  // are fixed-point).
  const RECT box = gdi::RegionBox(t.clip);
  const QRectF near = QRectF(box.left, box.top, box.right - box.left, box.bottom - box.top)
                          .adjusted(-2 * em - 4, -2 * em - 4, 2 * em + 4, 2 * em + 4);
  std::map<const QRawFont*, std::pair<QList<quint32>, QList<QPointF>>> runs;
  std::vector<std::pair<QPoint, const gdi::StrikeGlyph*>> struck;
  for (const PlacedGlyph& pg : l.glyphs) {
    const QPointF o = dev.map(pg.origin);
    if (!near.contains(o)) continue;
    const QPoint at(static_cast<int>(std::lround(o.x())), static_cast<int>(std::lround(o.y())));
    if (strike) {
      if (const gdi::StrikeGlyph* sg = strike->Glyph(pg.ch, bold, italic)) {
        struck.emplace_back(at, sg);
        continue;
      }
    }
    const Glyph glyph = sh.Get(pg.ch);
    if (!glyph.font) continue;
    auto& run = runs[glyph.font];
    run.first.push_back(glyph.index);
    run.second.push_back(QPointF(at));
  }
  const QPainterPath bars = dev.map(l.bars);
  const double margin = 2 + em / 4;
  const QRectF bounds = dev.map(l.path).controlPointRect().adjusted(-margin, -margin, margin, margin);
  // The glyphs are drawn grey on the target's part of the bounds (and the
  // two pixels around it that bilevel looks at), made bilevel as GDI's
  // monochrome text is, then laid on the mask.
  const QRect grid = QRect(box.left - 2, box.top - 2, box.right - box.left + 4, box.bottom - box.top + 4)
                         .intersected(bounds.toAlignedRect());
  FillDeviceMask(t, bounds, false, true, src, clip, [&](QPainter& p) {
    if (!grid.isEmpty()) {
      QImage grey(grid.size(), QImage::Format_Alpha8);
      if (!grey.isNull()) {
        grey.fill(0);
        {
          QPainter gp(&grey);
          gp.setRenderHint(QPainter::TextAntialiasing, true);
          gp.translate(-grid.left(), -grid.top());
          for (const auto& [font, run] : runs) {
            QGlyphRun gr;
            gr.setRawFont(*font);
            gr.setGlyphIndexes(run.first);
            gr.setPositions(run.second);
            gp.drawGlyphRun(QPointF(0, 0), gr);
          }
        }
        gdi::MakeBilevel(grey.bits(), grey.width(), grey.height(), grey.bytesPerLine());
        for (const auto& [at, g] : struck) {
          const int gx = at.x() + g->left - grid.left(), gy = at.y() - g->top - grid.top();
          for (int r = std::max(0, -gy); r < g->rows && gy + r < grey.height(); ++r) {
            uchar* row = grey.scanLine(gy + r);
            const uint8_t* in = g->ink.data() + static_cast<size_t>(r) * g->width;
            for (int c = std::max(0, -gx); c < g->width && gx + c < grey.width(); ++c)
              if (in[c]) row[gx + c] = 255;
          }
        }
        p.drawImage(grid.topLeft(), grey);
      }
    }
    if (!bars.isEmpty()) p.fillPath(bars, QColor(0, 0, 0, 255));
  });
  return true;
}

}  // namespace gp

// ---- the calls -----------------------------------------------------------------------

namespace {


std::u32string TextOf(const char* text, INT length) {
  std::u32string t = gdi::DecodeUtf8(text);
  if (length >= 0 && static_cast<size_t>(length) < t.size()) t.resize(static_cast<size_t>(length));
  return t;
}

}  // namespace

Status GdipCreateFontFamilyFromName(const char* name, GpFontCollection collection, GpFontFamily* family) {
  if (!gp::Live()) return GdiplusNotInitialized;
  if (!name || !family || collection != 0) return InvalidParameter;
  gdi::FaceResolution r = gdi::ResolveFace(name);
  if (!r.known) return FontFamilyNotFound;
  auto f = std::make_unique<gp::FamilyObj>();
  f->name = name;
  f->face = r;
  return gp::AddObject(std::move(f), family);
}

Status GdipGetFamilyName(GpFontFamily family, char* name, INT capacity, uint16_t /*language*/) {
  auto f = gp::Open(family);
  if (!f || !name || capacity <= 0) return f.Fail();
  const std::string& s = f->face.family;
  const size_t n = std::min(s.size(), static_cast<size_t>(capacity - 1));
  std::memcpy(name, s.data(), n);
  name[n] = 0;
  return Ok;
}

// Every style bit: bold, italic, underline, strike-out.
constexpr int32_t kFontStyles = FontStyleBold | FontStyleItalic | FontStyleUnderline | FontStyleStrikeout;

Status GdipCreateFont(GpFontFamily family, REAL emSize, int32_t style, int32_t unit, GpFont* font) {
  auto f = gp::Open(family);
  if (!f || !font || !(emSize > 0) || !std::isfinite(emSize) || (style & ~kFontStyles) != 0) return f.Fail();
  double px = emSize;
  switch (unit) {
    case UnitWorld: case UnitDisplay: case UnitPixel: break;
    case UnitPoint: px = emSize * 96.0 / 72.0; break;
    case UnitInch: px = emSize * 96.0; break;
    case UnitDocument: px = emSize * 96.0 / 300.0; break;
    case UnitMillimeter: px = emSize * 96.0 / 25.4; break;
    default: return InvalidParameter;
  }
  if (px > 4096) return InvalidParameter;
  auto o = std::make_unique<gp::FontObj>();
  o->familyName = f->name;
  o->face = f->face;
  o->emPx = static_cast<float>(px);
  o->size = emSize;
  o->unit = unit;
  o->style = style;
  return gp::AddObject(std::move(o), font);
}

Status GdipGetFontSize(GpFont font, REAL* size) {
  auto f = gp::Open(font);
  if (!f || !size) return f.Fail();
  *size = f->size;
  return Ok;
}

Status GdipCreateStringFormat(int32_t flags, uint16_t language, GpStringFormat* format) {
  if (!gp::Live()) return GdiplusNotInitialized;
  if (!format) return InvalidParameter;
  auto f = std::make_unique<gp::FormatObj>();
  f->flags = flags;
  f->language = language;
  return gp::AddObject(std::move(f), format);
}

Status GdipSetStringFormatAlign(GpStringFormat format, int32_t align) {
  auto f = gp::Open(format);
  if (!f || align < StringAlignmentNear || align > StringAlignmentFar) return f.Fail();
  f->align = align;
  return Ok;
}

Status GdipSetStringFormatLineAlign(GpStringFormat format, int32_t align) {
  auto f = gp::Open(format);
  if (!f || align < StringAlignmentNear || align > StringAlignmentFar) return f.Fail();
  f->lineAlign = align;
  return Ok;
}

Status GdipSetStringFormatFlags(GpStringFormat format, int32_t flags) {
  auto f = gp::Open(format);
  if (!f) return f.Fail();
  f->flags = flags;
  return Ok;
}

Status GdipGetStringFormatFlags(GpStringFormat format, int32_t* flags) {
  auto f = gp::Open(format);
  if (!f || !flags) return f.Fail();
  *flags = f->flags;
  return Ok;
}

Status GdipSetStringFormatTrimming(GpStringFormat format, int32_t trimming) {
  auto f = gp::Open(format);
  if (!f || trimming < StringTrimmingNone || trimming > StringTrimmingEllipsisPath) return f.Fail();
  f->trimming = trimming;
  return Ok;
}

Status GdipMeasureString(GpGraphics g, const char* text, INT length, GpFont font, const GpRectF* layoutRect,
                         GpStringFormat format, GpRectF* bounds, INT* codepointsFitted, INT* linesFilled) {
  auto go = gp::Open(g);
  auto* f = gp::Find(font);
  gp::FormatObj* fmt = format ? gp::Find(format) : nullptr;
  if (!go || !f || !text || !layoutRect || !bounds || (format && !fmt)) return go.Fail();
  gp::TextLayout l = gp::LayoutString(TextOf(text, length), f->face, f->emPx, f->style, *layoutRect, fmt);
  *bounds = l.box;
  if (codepointsFitted) *codepointsFitted = l.codepoints;
  if (linesFilled) *linesFilled = l.lines;
  return Ok;
}

Status GdipDrawString(GpGraphics g, const char* text, INT length, GpFont font, const GpRectF* layoutRect,
                      GpStringFormat format, GpBrush brush) {
  auto go = gp::Open(g);
  auto* f = gp::Find(font);
  auto* b = gp::Find(brush);
  gp::FormatObj* fmt = format ? gp::Find(format) : nullptr;
  if (!go || !f || !b || !text || !layoutRect || (format && !fmt)) return go.Fail();
  gp::Target t;
  if (!gp::MakeTarget(*go, t)) return go->image ? ObjectBusy : Win32Error;
  gp::TextLayout l = gp::LayoutString(TextOf(text, length), f->face, f->emPx, f->style, *layoutRect, fmt);
  if (l.path.isEmpty()) return Ok;
  const QTransform dev = gp::DeviceTransform(*go, t, true);
  std::optional<QPainterPath> clip;
  const bool noClip = fmt && (fmt->flags & StringFormatFlagsNoClip);
  if (!noClip && (layoutRect->Width > 0 || layoutRect->Height > 0)) {
    const double big = 1e7;
    QRectF r(layoutRect->Width > 0 ? layoutRect->X : -big, layoutRect->Height > 0 ? layoutRect->Y : -big,
             layoutRect->Width > 0 ? layoutRect->Width : 2 * big, layoutRect->Height > 0 ? layoutRect->Height : 2 * big);
    QPainterPath c;
    c.addRect(r);
    clip = gp::DeviceTransform(*go, t, false).map(c);  // whole device pixels
  }
  gp::ColorSource src = gp::MakeSource(*b, dev, t.patternOrigin);
  // Hints 0-2 draw monochrome, from the rasteriser's hinted bilevel glyphs
  // where it can draw them, else from the outlines thresholded at one half.
  const bool mono = go->textHint <= TextRenderingHintSingleBitPerPixel;
  if (mono && gp::DrawMonochromeGlyphs(*go, t, l, *f, src, clip ? &*clip : nullptr)) return Ok;
  gp::FillDevicePath(t, dev.map(l.path), true, mono, src, clip ? &*clip : nullptr);
  return Ok;
}

Status GdipAddPathString(GpPath path, const char* text, INT length, GpFontFamily family, INT style, REAL emSize,
                         const GpRectF* layoutRect, GpStringFormat format) {
  auto p = gp::Open(path);
  auto* f = gp::Find(family);
  gp::FormatObj* fmt = format ? gp::Find(format) : nullptr;
  if (!p || !f || !text || !layoutRect || (format && !fmt) || !(emSize > 0) || emSize > 4096) return p.Fail();
  gp::TextLayout l = gp::LayoutString(TextOf(text, length), f->face, emSize, style, *layoutRect, fmt);
  gp::AppendQPath(*p, l.path);
  return Ok;
}

Status GdipAddPathStringI(GpPath path, const char* text, INT length, GpFontFamily family, INT style, REAL emSize,
                          const GpRect* layoutRect, GpStringFormat format) {
  if (!layoutRect) return gp::Live() ? InvalidParameter : GdiplusNotInitialized;
  GpRectF r{static_cast<REAL>(layoutRect->X), static_cast<REAL>(layoutRect->Y), static_cast<REAL>(layoutRect->Width),
            static_cast<REAL>(layoutRect->Height)};
  return GdipAddPathString(path, text, length, family, style, emSize, &r, format);
}

}  // namespace plat
