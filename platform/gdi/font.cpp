/*
 * Turns GDI font requests into Qt fonts and GDI text metrics. A face name goes through
 * ResolveFace: first a fixed table that sends common Windows face names to one of four families,
 * then any installed family matched with ASCII case folded, and otherwise the CJK family. Impl
 * resolves a FontObj lazily on its first use and keeps the resulting FontImpl; Resolve picks the
 * em from lfHeight, scales design metrics read once per family, bold and italic from the OS/2 and
 * hhea tables, and fills the TEXTMETRIC. Monochrome CJK text whose em has a Strike takes its
 * glyphs, advances and metrics from that strike. The exported calls at the end create font objects
 * in the registry and read the font selected in a DC through DCFontImpl.
 */
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "platform/base/trace.h"
#include "platform/gdi/font_impl.h"
#include "platform/gdi/gdi_internal.h"
#include "platform/gdi/qt_app.h"

namespace plat::gdi {
namespace {

// The fallback family: unknown faces and listed faces whose family is missing resolve to it, and
// MakeQFont adds it to every other family for characters that family lacks.
constexpr const char* kCjk = "WenQuanYi Micro Hei";
constexpr const char* kSans = "DejaVu Sans";
constexpr const char* kSerif = "DejaVu Serif";
constexpr const char* kMono = "DejaVu Sans Mono";

// symbolMap picks the remap in FontImpl::Map: 1 and 2 replace a few ASCII characters with triangle
// symbols, 0 keeps text as it is.
struct TableEntry {
  const char* name;
  const char* family;
  int symbolMap;
};

// Names are compared with only ASCII letters folded, so the Chinese names must match byte for
// byte.
const TableEntry kTable[] = {
    {"宋体", kCjk, 0}, {"新宋体", kCjk, 0}, {"SimSun", kCjk, 0}, {"NSimSun", kCjk, 0},
    {"黑体", kCjk, 0}, {"SimHei", kCjk, 0}, {"楷体", kCjk, 0}, {"楷体_GB2312", kCjk, 0},
    {"KaiTi", kCjk, 0}, {"仿宋", kCjk, 0}, {"仿宋_GB2312", kCjk, 0}, {"FangSong", kCjk, 0},
    {"微软雅黑", kCjk, 0}, {"Microsoft YaHei", kCjk, 0},
    {"Tahoma", kSans, 0}, {"Verdana", kSans, 0}, {"Arial", kSans, 0}, {"MS Sans Serif", kSans, 0},
    {"Microsoft Sans Serif", kSans, 0}, {"MS Shell Dlg", kSans, 0}, {"MS Shell Dlg 2", kSans, 0},
    {"Segoe UI", kSans, 0}, {"System", kSans, 0},
    {"Times New Roman", kSerif, 0}, {"MS Serif", kSerif, 0},
    {"Courier New", kMono, 0}, {"Courier", kMono, 0}, {"Lucida Console", kMono, 0}, {"Fixedsys", kMono, 0},
    {"Marlett", kSans, 1}, {"Wingdings", kSans, 2},
};

// Only A-Z change; bytes from 0x80 up (parts of UTF-8 sequences) are copied unchanged.
std::string FoldAscii(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// Installed families, folded name -> family as Qt spells it.
const std::map<std::string, QString>& InstalledFamilies() {
  // Built once, on the first call; families installed afterwards are not seen. QFontDatabase needs
  // the GUI application, hence EnsureGuiApplication first. When two families fold to the same key,
  // emplace keeps the first.
  static std::map<std::string, QString> families = [] {
    std::map<std::string, QString> m;
    EnsureGuiApplication();
    for (const QString& f : QFontDatabase::families()) m.emplace(FoldAscii(f.toStdString()), f);
    return m;
  }();
  return families;
}

bool Installed(std::string_view family) { return InstalledFamilies().count(FoldAscii(family)) != 0; }

// sfnt tables store integers big-endian; a read past the end gives 0, so a short table reads as
// zero fields.
uint16_t Be16(const QByteArray& t, int off) {
  if (off + 2 > t.size()) return 0;
  return static_cast<uint16_t>((static_cast<uint8_t>(t[off]) << 8) | static_cast<uint8_t>(t[off + 1]));
}

}  // namespace

// ---- UTF-8 -----------------------------------------------------------------

std::u32string DecodeUtf8(std::string_view s) {
  // Decoding is lenient: a bad lead byte, a truncated sequence or a bad continuation byte each
  // give one U+FFFD and consume one byte, so the next byte is tried as a new start.
  std::u32string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    auto b = static_cast<uint8_t>(s[i]);
    // The replacement default covers a stray continuation byte and leads 0xF8-0xFF, which match no
    // branch and keep n = 1.
    char32_t c = 0xFFFD;
    size_t n = 1;
    if (b < 0x80) {
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      n = 2;
    } else if ((b & 0xF0) == 0xE0) {
      n = 3;
    } else if ((b & 0xF8) == 0xF0) {
      n = 4;
    }
    if (n > 1) {
      if (i + n > s.size()) {
        n = 1;
      } else {
        // The lead's payload mask: n = 2 keeps 5 bits (0x1F), n = 3 keeps 4, n = 4 keeps 3.
        // Example: C3 A9 gives 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        c = b & (0x7F >> n);
        bool ok = true;
        for (size_t k = 1; k < n; ++k) {
          auto cb = static_cast<uint8_t>(s[i + k]);
          if ((cb & 0xC0) != 0x80) ok = false;
          c = (c << 6) | (cb & 0x3F);
        }
        // On a bad continuation only the lead byte is consumed; the bad byte is decoded on its own
        // next time round.
        if (!ok) {
          c = 0xFFFD;
          n = 1;
        }
      }
    }
    out.push_back(c);
    i += n;
  }
  return out;
}

QString ToQString(std::u32string_view s) {
  return QString::fromUcs4(s.data(), static_cast<qsizetype>(s.size()));
}

// ---- resolution -------------------------------------------------------------

FaceResolution ResolveFace(std::string_view name) {
  FaceResolution r;
  std::string folded = FoldAscii(name);
  // The table is searched first, so a listed Windows name wins over an installed family spelled
  // the same; a listed name whose family is not installed still keeps its symbolMap but gets the
  // CJK family with known false.
  for (const TableEntry& e : kTable) {
    if (FoldAscii(e.name) == folded) {
      r.family = e.family;
      r.known = Installed(e.family);
      r.symbolMap = e.symbolMap;
      if (!r.known) r.family = kCjk;
      return r;
    }
  }
  const auto& inst = InstalledFamilies();
  auto it = inst.find(folded);
  // An empty name never matches an installed family and falls through to the CJK family.
  if (it != inst.end() && !folded.empty()) {
    r.family = it->second.toStdString();
    r.known = true;
    return r;
  }
  r.family = kCjk;
  r.known = false;
  return r;
}

// Lists the table's names whose family is installed, then every installed family as Qt spells it.
std::vector<std::string> EnumerateFaces() {
  std::vector<std::string> out;
  for (const TableEntry& e : kTable)
    if (Installed(e.family)) out.emplace_back(e.name);
  for (const auto& [folded, f] : InstalledFamilies()) out.push_back(f.toStdString());
  // Sort by code point (UTF-8 byte order is code point order), no duplicates.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

// A 12 px em (negative height), normal weight, GB2312, and a face the table sends to the CJK
// family.
LOGFONT SystemLogFont() {
  LOGFONT lf;
  lf.lfHeight = -12;
  lf.lfWeight = 400;
  lf.lfCharSet = GB2312_CHARSET;
  std::strcpy(lf.lfFaceName, "宋体");
  return lf;
}

// ---- Qt fonts ---------------------------------------------------------------

QFont MakeQFont(const QString& family, double pixelSize, int weight, bool italic, bool underline,
                bool strikeOut, bool antialias, bool hinted) {
  EnsureGuiApplication();
  QFont f;
  QStringList fams{family};
  // The CJK family is added as the second family unless it already is the first, so Qt falls back
  // to it for missing characters.
  if (family != QLatin1String(kCjk)) fams << QString::fromLatin1(kCjk);
  f.setFamilies(fams);
  // Qt takes fractional pixel sizes through the point size at 72 dpi.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
  // A whole size keeps the pixel size; 12.5 px gives pixel size 13 first and then point size
  // 9.375, which takes over from it. The pixel size is at least 1.
  if (std::fabs(pixelSize - std::round(pixelSize)) > 1e-6) f.setPointSizeF(pixelSize * 72.0 / 96.0);
  // A weight of 0 means 400; others are clamped to Qt's range 100-900.
  f.setWeight(static_cast<QFont::Weight>(std::clamp(weight == 0 ? 400 : weight, 100, 900)));
  f.setItalic(italic);
  f.setUnderline(underline);
  f.setStrikeOut(strikeOut);
  // No kerning, so glyph positions agree with sums of the cached integer advances.
  f.setKerning(false);
  f.setHintingPreference(hinted ? QFont::PreferVerticalHinting : QFont::PreferNoHinting);
  f.setStyleStrategy(static_cast<QFont::StyleStrategy>(
      (antialias ? QFont::PreferAntialias : QFont::NoAntialias) | QFont::NoSubpixelAntialias));
  return f;
}

DesignMetrics FamilyDesignMetrics(const QString& family, bool bold, bool italic) {
  // Cached for the life of the process, per family, bold and italic.
  static std::map<std::tuple<std::string, bool, bool>, DesignMetrics> cache;
  auto key = std::make_tuple(family.toStdString(), bold, italic);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  // Measured at 64 px; a raw ascent is scaled back to font units by unitsPerEm / 64, e.g. 56 px
  // with 2048 units gives 1792.
  QFont f = MakeQFont(family, 64, bold ? 700 : 400, italic, false, false, true);
  QRawFont raw = QRawFont::fromFont(f);
  DesignMetrics m;
  if (raw.isValid()) {
    m.unitsPerEm = raw.unitsPerEm() > 0 ? raw.unitsPerEm() : 2048;
    QByteArray os2 = raw.fontTable("OS/2");
    QByteArray hhea = raw.fontTable("hhea");
    // usWinAscent and usWinDescent sit at offsets 74 and 76, so the table must hold 78 bytes;
    // xAvgCharWidth at offset 2 is signed.
    if (os2.size() >= 78) {
      m.ascent = Be16(os2, 74);   // usWinAscent
      m.descent = Be16(os2, 76);  // usWinDescent
      m.avgWidth = static_cast<int16_t>(Be16(os2, 2));
    }
    if (m.ascent + m.descent <= 0) {
      m.ascent = raw.ascent() * m.unitsPerEm / 64.0;
      m.descent = raw.descent() * m.unitsPerEm / 64.0;
    }
    // lineGap is the signed field at offset 8 of hhea.
    if (hhea.size() >= 10) m.lineGap = static_cast<int16_t>(Be16(hhea, 8));
  }
  // The last fallback, e.g. for an invalid raw font: 88% ascent, 12% descent, 1802.24 and 245.76
  // units at 2048.
  if (m.ascent + m.descent <= 0) {
    m.ascent = 0.88 * m.unitsPerEm;
    m.descent = 0.12 * m.unitsPerEm;
  }
  cache.emplace(key, m);
  return m;
}

// symbolMap 1 turns '3' and '4' into left- and right-pointing triangles, 2 turns 'h' and 'i' into
// up- and down-pointing ones.
char32_t FontImpl::Map(char32_t c) const {
  if (face.symbolMap == 1) {
    if (c == U'3') return U'\u25C0';
    if (c == U'4') return U'\u25B6';
  } else if (face.symbolMap == 2) {
    if (c == U'h') return U'\u25B2';
    if (c == U'i') return U'\u25BC';
  }
  return c;
}

// The cache is keyed by the typed character, before Map, so a symbol face stores the mapped
// glyph's width under the character as typed.
int FontImpl::Advance(char32_t c) {
  auto it = advances.find(c);
  if (it != advances.end()) return it->second;
  // A tab is not cached itself; it looks up the cached space each time.
  if (c == U'\t') return Advance(U' ');  // an unexpanded tab is as wide as a space
  if (c == U'\n' || c == U'\r') return advances.emplace(c, 0).first->second;
  if (strike) {
    // The strike's advance is used when it has a glyph for the mapped character; otherwise the
    // width comes from the Qt metrics below.
    if (const StrikeGlyph* g = strike->Glyph(Map(c), bold, italic)) return advances.emplace(c, g->advance).first->second;
  }
  QFontMetricsF fm(qfont);
  char32_t m = Map(c);
  // Rounded to whole pixels, as GDI advances are integers.
  int a = static_cast<int>(std::lround(fm.horizontalAdvance(ToQString(std::u32string_view(&m, 1)))));
  if (c == U'\n' || c == U'\r') a = 0;
  advances.emplace(c, a);
  return a;
}

namespace {

std::shared_ptr<FontImpl> Resolve(const LOGFONT& lf) {
  auto impl = std::make_shared<FontImpl>();
  impl->face = ResolveFace(lf.lfFaceName);
  QString family = QString::fromStdString(impl->face.family);
  // Weight 0 means normal; other weights are clamped to 1-1000, and 600 or more counts as bold.
  const int weight = lf.lfWeight == 0 ? 400 : std::clamp<int>(lf.lfWeight, 1, 1000);
  const bool bold = weight >= 600;
  DesignMetrics dm = FamilyDesignMetrics(family, bold, lf.lfItalic != 0);
  // Sizes are bounded so that absurd heights cannot ask for huge glyph masks.
  const long long h = std::clamp<long long>(lf.lfHeight, -4096, 4096);
  int em = 12, ascent = 0, descent = 0;
  // A negative height is the em; a positive one is the cell, ascent plus descent. Example with
  // ascent 1802, descent 246 and 2048 units: -12 gives em 12, ascent 11, descent 1; 16 gives em
  // 16, ascent 14, descent 2.
  auto size = [&](const DesignMetrics& d) {
    const double cellUnits = d.ascent + d.descent;
    if (h <= 0) {
      em = h == 0 ? 12 : static_cast<int>(-h);
      ascent = static_cast<int>(std::lround(d.ascent * em / d.unitsPerEm));
      descent = static_cast<int>(std::lround(d.descent * em / d.unitsPerEm));
    } else {
      const int cell = static_cast<int>(h);
      em = std::max(1, static_cast<int>(std::lround(cell * d.unitsPerEm / cellUnits)));
      ascent = static_cast<int>(std::lround(d.ascent * cell / cellUnits));
      // The descent is the remainder, so ascent plus descent is exactly the requested cell.
      descent = cell - ascent;
    }
  };
  // Every quality other than antialiased and ClearType draws monochrome.
  impl->mono = lf.lfQuality != ANTIALIASED_QUALITY && lf.lfQuality != CLEARTYPE_QUALITY;
  impl->bold = bold;
  impl->italic = lf.lfItalic != 0;
  // Monochrome WenQuanYi Micro Hei whose em in the Sharp face is one of its
  // strikes' sizes is drawn from the strike, with that face's metrics.
  if (impl->mono && impl->face.family == kCjk) {
    // Sizing with the strike face's metrics first gives the em in that face, which selects the
    // strike; only when one exists at that em do its metrics replace the family's, and the sizing
    // below is redone with the metrics that stay.
    if (Strike* any = Strike::For(12)) {  // every strike carries the face's design metrics
      size(any->Design());
      impl->strike = Strike::For(em);
      if (impl->strike) dm = impl->strike->Design();
    }
  }
  size(dm);
  impl->em = em;
  // qfont is built antialiased and hinted even for monochrome text.
  impl->qfont = MakeQFont(family, em, weight, lf.lfItalic != 0, lf.lfUnderline != 0, lf.lfStrikeOut != 0, true, true);
  impl->raw = QRawFont::fromFont(impl->qfont);
  // Glyphs are drawn grey; monochrome text is made bilevel from them stroke
  // by stroke (text_out.cpp). Advances stay those of qfont.
  impl->glyphs = impl->qfont;
  impl->glyphs.setUnderline(false);
  impl->glyphs.setStrikeOut(false);

  TEXTMETRIC& tm = impl->tm;
  tm.tmAscent = ascent;
  tm.tmDescent = descent;
  tm.tmHeight = ascent + descent;
  // The internal leading is the cell minus the em: 0 for the -12 example above.
  tm.tmInternalLeading = tm.tmHeight - em;
  // The line gap is scaled to the em and never negative.
  tm.tmExternalLeading = std::max(0, static_cast<int>(std::lround(dm.lineGap * em / dm.unitsPerEm)));
  // Advance below needs qfont and strike, so they must be set before this point.
  if (dm.avgWidth > 0)
    tm.tmAveCharWidth = std::max(1, static_cast<int>(std::lround(dm.avgWidth * em / dm.unitsPerEm)));
  else
    tm.tmAveCharWidth = std::max(1, impl->Advance(U'x'));
  // A CJK face's average width is the half-width cell, as for the system's own CJK fonts.
  if (impl->face.family == kCjk) tm.tmAveCharWidth = std::max(1, (em + 1) / 2);
  QFontMetricsF fm(impl->qfont);
  // The maximum width is never below the average; a CJK face reaches at least the em, a full-width
  // glyph, and a strike its widest advance.
  tm.tmMaxCharWidth = std::max<LONG>(tm.tmAveCharWidth, static_cast<LONG>(std::lround(fm.maxWidth())));
  if (impl->face.family == kCjk) tm.tmMaxCharWidth = std::max<LONG>(tm.tmMaxCharWidth, em);
  if (impl->strike) tm.tmMaxCharWidth = std::max<LONG>(tm.tmMaxCharWidth, impl->strike->MaxAdvance());
  tm.tmWeight = weight;
  tm.tmOverhang = 0;
  tm.tmDigitizedAspectX = 96;
  tm.tmDigitizedAspectY = 96;
  tm.tmFirstChar = 0x20;
  tm.tmLastChar = 0xFFFF;
  tm.tmDefaultChar = 0x20;
  tm.tmBreakChar = 0x20;
  tm.tmItalic = lf.lfItalic ? 1 : 0;
  tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
  tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
  BYTE family_bits = FF_SWISS;
  bool fixed = false;
  if (impl->face.family == kSerif) family_bits = FF_ROMAN;
  if (impl->face.family == kMono) {
    family_bits = FF_MODERN;
    fixed = true;
  }
  // TMPF_FIXED_PITCH set means variable pitch.
  tm.tmPitchAndFamily = static_cast<BYTE>(family_bits | TMPF_TRUETYPE | TMPF_VECTOR | (fixed ? 0 : TMPF_FIXED_PITCH));
  tm.tmCharSet = lf.lfCharSet;
  // A default charset request that lands on the CJK family reports GB2312.
  if (lf.lfCharSet == DEFAULT_CHARSET && impl->face.family == kCjk) tm.tmCharSet = GB2312_CHARSET;
  return impl;
}

}  // namespace

// Resolved only once; the FontImpl is kept in the object, so later changes to font.lf are not
// seen.
FontImpl& Impl(FontObj& font) {
  if (!font.impl) font.impl = Resolve(font.lf);
  return *font.impl;
}

FontObj* DCFontObj(DCObj* dc) {
  if (!dc) return nullptr;
  return registry::Get<FontObj>(dc->font, ObjKind::Font);
}

// Without a DC or a font object selected in it, the system font is used; it is built once and
// resolved on first use.
FontImpl& DCFontImpl(DCObj* dc) {
  if (FontObj* f = DCFontObj(dc)) return Impl(*f);
  static FontObj system = [] {
    FontObj f;
    f.lf = SystemLogFont();
    return f;
  }();
  return Impl(system);
}

}  // namespace plat::gdi

// ---- the calls ----------------------------------------------------------------

namespace plat {

HFONT CreateFontIndirect(const LOGFONT* lf) {
  if (!lf) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return HFONT();
  }
  // The request is copied, and its last byte is forced to 0 so that an unterminated name is not
  // read beyond the array.
  auto obj = std::make_unique<gdi::FontObj>();
  obj->lf = *lf;
  obj->lf.lfFaceName[sizeof(obj->lf.lfFaceName) - 1] = 0;
  // At most 31 GBK bytes of the face name are kept.
  std::string_view face = gdi::GbkPrefix(obj->lf.lfFaceName, LF_FACESIZE - 1);
  // face points into lfFaceName itself, so it is copied out before the array is cleared.
  std::string kept(face);
  std::memset(obj->lf.lfFaceName, 0, sizeof(obj->lf.lfFaceName));
  // The copy leaves at least the last byte 0, so the name stays terminated.
  std::memcpy(obj->lf.lfFaceName, kept.data(), std::min(kept.size(), sizeof(obj->lf.lfFaceName) - 1));
  return HFONT(registry::Add(ObjKind::Font, std::move(obj)));
}

// Flags become 0 or 1, and the DWORD fields are narrowed to their low byte; CreateFontIndirect
// then shortens the face again.
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, const char* faceName) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic ? 1 : 0);
  lf.lfUnderline = static_cast<BYTE>(underline ? 1 : 0);
  lf.lfStrikeOut = static_cast<BYTE>(strikeOut ? 1 : 0);
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  if (faceName) {
    std::string_view face = gdi::GbkPrefix(faceName, LF_FACESIZE - 1);
    std::memcpy(lf.lfFaceName, face.data(), std::min(face.size(), sizeof(lf.lfFaceName) - 1));
  }
  return CreateFontIndirect(&lf);
}

// A bad DC gives ERROR_INVALID_HANDLE, a good DC with a null tm ERROR_INVALID_PARAMETER; a font
// not yet used is resolved here.
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* tm) {
  gdi::DCObj* d = gdi::GetDCObj(dc);
  if (!d || !tm) {
    SetLastError(d ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  *tm = gdi::DCFontImpl(d).tm;
  return TRUE;
}

int GetTextFace(HDC dc, int count, char* buf) {
  gdi::DCObj* d = gdi::GetDCObj(dc);
  if (!d) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // The resolved family is reported, not the requested face name.
  const std::string& face = gdi::DCFontImpl(d).face.family;
  // With a null buffer the count is ignored and the size needed is returned, GBK units plus the
  // terminator.
  if (!buf) return static_cast<int>(gdi::GbkLength(face)) + 1;
  if (count <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Cut at a character so that both the GBK count and the UTF-8 bytes fit.
  std::string_view part = gdi::GbkPrefix(face, count - 1);
  // Trims whole UTF-8 characters: from the last byte it steps back over continuation bytes to a
  // lead and cuts there. Example: 6 bytes with count 5 back up from index 5 to 3, leaving 3 bytes.
  while (part.size() > static_cast<size_t>(count - 1)) {
    size_t n = part.size() - 1;
    while (n > 0 && (static_cast<uint8_t>(part[n]) & 0xC0) == 0x80) --n;
    part = part.substr(0, n);
  }
  std::memcpy(buf, part.data(), part.size());
  buf[part.size()] = 0;
  // The result counts the copied part in GBK units plus the terminator, not the UTF-8 bytes
  // written.
  return static_cast<int>(gdi::GbkLength(part)) + 1;
}

}  // namespace plat
