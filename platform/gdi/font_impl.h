// What the text code resolves for a font: the Qt font, the GDI metrics and a
// cache of integer advances. Shared by platform/gdi and platform/gdiplus (GDI+
// text uses the same faces) and by nothing else: it carries Qt types.
#pragma once

#include <QFont>
#include <QRawFont>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <string>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/gdi/gdi_text.h"

namespace plat::gdi {

// Design metrics of a family (font units).
struct DesignMetrics {
  double unitsPerEm = 2048, ascent = 0, descent = 0, lineGap = 0, avgWidth = 0;
};

// A glyph of a bitmap strike: ink is rows x width bytes, 1 for ink; left and
// top place it from the pen position on the baseline (top: rows above it).
struct StrikeGlyph {
  int left = 0, top = 0, width = 0, rows = 0, advance = 0;
  std::vector<uint8_t> ink;
};

// WenQuanYi Zen Hei Sharp's hand-made bitmap strike at one size (D15): the
// monochrome glyphs of WenQuanYi Micro Hei text at an em of 12-16 px.
class Strike {
 public:
  // The strike of an em of ppem pixels; null outside 12-16 px or when the
  // face or its strike at that size is not installed.
  static Strike* For(int ppem);
  // The glyph of c (bold and italic simulated: one more pixel of ink to the
  // right, rows slanted); null when the face lacks c. A character the strike
  // has no bitmap for is the face's outline made bilevel (MakeBilevel).
  const StrikeGlyph* Glyph(char32_t c, bool bold, bool italic);
  const DesignMetrics& Design() const { return design_; }
  int MaxAdvance() const { return maxAdvance_; }
  ~Strike();

 private:
  Strike() = default;
  struct Face;
  std::unique_ptr<Face> face_;
  int ppem_ = 0, maxAdvance_ = 0;
  DesignMetrics design_;
  std::mutex mutex_;
  std::unordered_map<uint64_t, std::unique_ptr<StrikeGlyph>> glyphs_;
};

struct FontImpl {
  FaceResolution face;
  QFont qfont;          // pixel size em, fallback to WenQuanYi Micro Hei; metrics
  QFont glyphs;         // what glyphs are drawn with: qfont without underline and strike-out
  QRawFont raw;         // the resolved face at em
  int em = 12;
  TEXTMETRIC tm;
  bool mono = true;     // monochrome: the grey glyphs made bilevel stroke by stroke
  bool bold = false, italic = false;
  Strike* strike = nullptr;  // monochrome WenQuanYi Micro Hei at 12-16 px: glyphs from the strike
  std::unordered_map<char32_t, int> advances;

  int Advance(char32_t c);
  // Applies the Marlett / Wingdings code-point map.
  char32_t Map(char32_t c) const;
};

// Resolves (once) and returns the implementation of a font object.
FontImpl& Impl(FontObj& font);
// The font selected in a DC, or the system font when none is.
FontImpl& DCFontImpl(DCObj* dc);
FontObj* DCFontObj(DCObj* dc);

DesignMetrics FamilyDesignMetrics(const QString& family, bool bold, bool italic);

// A QFont for a resolved family at a pixel size (fractional allowed), with
// WenQuanYi Micro Hei as the fallback for missing characters. hinted snaps
// horizontal strokes to whole pixels (GDI glyphs), advances stay unhinted.
QFont MakeQFont(const QString& family, double pixelSize, int weight, bool italic, bool underline,
                bool strikeOut, bool antialias, bool hinted = false);

// Monochrome glyphs from grey coverage (0-255, rows stride bytes apart),
// in place: each pixel becomes 255 (ink) or 0, stroke by stroke. A pixel is
// ink where it is the crest of a stroke across its row or its column (at
// least a quarter covered, no less than both neighbours there and clearly
// above one of them), so that strokes thinner than a pixel keep one; or where
// it is at least half covered and lies in no gap: a gap pixel has clearly
// more ink within two pixels on both sides along its row or column, so that
// close strokes (the stacked bars of 属 at 12 px) stay apart instead of
// running into a block, as the rasteriser's own monochrome mode makes them.
// GDI's monochrome qualities and GDI+ hints 0-2 draw their glyphs so.
void MakeBilevel(uint8_t* cover, int width, int height, ptrdiff_t stride);

// UTF-8 <-> code points.
std::u32string DecodeUtf8(std::string_view s);
QString ToQString(std::u32string_view s);

}  // namespace plat::gdi

namespace plat::gdi {

// One line of text as DrawText and TextOut draw it.
struct TextRun {
  std::u32string text;
  std::vector<int> underlined;  // indexes of characters with a prefix underline
  int tabStop = 0;              // > 0: a tab advances to the next multiple of it
};

// Advance width of text (integer advances, no kerning).
int RunWidth(FontImpl& f, std::u32string_view text);
// Advance of each character of a run (tabs expanded).
std::vector<int> RunAdvances(FontImpl& f, const TextRun& run);
// Draws a run with its cell's top-left at logical (x, y): background per the
// DC's mode, glyphs in the text colour, the font's underline and strike-out,
// prefix underlines; clipped to the DC's clip and, when given, to clip
// (logical coordinates).
// Coordinates may lie anywhere: all arithmetic on them is 64-bit.
void DrawRun(DCObj* dc, FontImpl& f, int64_t x, int64_t y, const TextRun& run, const RECT* clip);
// Fills the logical rectangle [l, r) x [t, b) with the DC's background
// colour (clip optional).
void FillBackground(DCObj* dc, int64_t l, int64_t t, int64_t r, int64_t b, const RECT* clip);

}  // namespace plat::gdi
