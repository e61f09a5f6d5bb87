// The bitmap strikes of WenQuanYi Zen Hei Sharp, read with FreeType from the
// file fontconfig names for the family.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/gdi/font_impl.h"

namespace plat::gdi {
namespace {

// The family name is used twice: to query fontconfig, and to check the family of the face that
// FreeType opens.
constexpr const char* kSharpFamily = "WenQuanYi Zen Hei Sharp";
// For accepts only ppem sizes 12 through 16. That gives 5 slots, each indexed by ppem minus
// kFirstStrike.
constexpr int kFirstStrike = 12, kLastStrike = 16;
// The slant of simulated italic (horizontal pixels per row).
constexpr double kStrikeSlant = 0.2;

// The file and face index of the family, once.
struct SharpFile {
  // Stays empty when FcInit fails or fontconfig lists no file for the family, and For then gives
  // no strike.
  std::string path;
  int index = 0;
};

// The static lambda runs once, so the fontconfig query happens at most once per process. Its
// result is kept even when it is empty.
const SharpFile& FindSharpFile() {
  static const SharpFile file = [] {
    SharpFile f;
    if (!FcInit()) return f;
    FcPattern* pat = FcPatternCreate();
    FcObjectSet* os = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, nullptr);
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(kSharpFamily));
    if (FcFontSet* set = FcFontList(nullptr, pat, os)) {
      // The loop stops at the first listed font that has an FC_FILE; later matches are ignored.
      for (int i = 0; i < set->nfont && f.path.empty(); ++i) {
        FcChar8* path = nullptr;
        int index = 0;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &path) != FcResultMatch || !path) continue;
        // When the pattern has no FC_INDEX, the face index stays 0.
        FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
        f.path = reinterpret_cast<const char*>(path);
        f.index = index;
      }
      FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(os);
    FcPatternDestroy(pat);
    return f;
  }();
  return file;
}

}  // namespace

// Each strike owns its own FreeType library and face. The destructor frees the face before the
// library it was created in.
struct Strike::Face {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  ~Face() {
    if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);
  }
};

Strike::~Strike() = default;

// Each size is attempted only once, under the mutex. A failure is remembered: the slot stays null
// and later calls return nullptr without a retry. On an early return the unique_ptr frees the
// partly built Face.
Strike* Strike::For(int ppem) {
  if (ppem < kFirstStrike || ppem > kLastStrike) return nullptr;
  static std::mutex mutex;
  static std::array<std::unique_ptr<Strike>, kLastStrike - kFirstStrike + 1> strikes;
  static std::array<bool, kLastStrike - kFirstStrike + 1> tried{};
  std::lock_guard<std::mutex> lock(mutex);
  const size_t slot = static_cast<size_t>(ppem - kFirstStrike);
  if (tried[slot]) return strikes[slot].get();
  tried[slot] = true;
  const SharpFile& file = FindSharpFile();
  if (file.path.empty()) return nullptr;
  auto face = std::make_unique<Face>();
  if (FT_Init_FreeType(&face->lib) != 0) return nullptr;
  if (FT_New_Face(face->lib, file.path.c_str(), file.index, &face->face) != 0) return nullptr;
  FT_Face ft = face->face;
  if (!ft->family_name || std::strcmp(ft->family_name, kSharpFamily) != 0) return nullptr;
  int which = -1;
  // FreeType gives fixed sizes in 26.6 units, so 14 ppem must match 896 in both x and y. If
  // several sizes match, the last one wins.
  for (int i = 0; i < ft->num_fixed_sizes; ++i)
    if (ft->available_sizes[i].y_ppem == ppem * 64 && ft->available_sizes[i].x_ppem == ppem * 64) which = i;
  if (which < 0 || FT_Select_Size(ft, which) != 0) return nullptr;
  std::unique_ptr<Strike> s(new Strike);
  s->ppem_ = ppem;
  // max_advance is in 26.6 units; the shift truncates it to whole pixels.
  s->maxAdvance_ = static_cast<int>(ft->size->metrics.max_advance >> 6);
  s->design_.unitsPerEm = ft->units_per_EM > 0 ? ft->units_per_EM : 1024;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));
  // FreeType marks a missing OS/2 table with version 0xFFFF. The design metrics then keep their
  // defaults here.
  if (os2 && os2->version != 0xFFFF) {
    s->design_.ascent = os2->usWinAscent;
    s->design_.descent = os2->usWinDescent;
    s->design_.avgWidth = os2->xAvgCharWidth;
  }
  // When the win ascent and descent give nothing, the face's ascender and descender are used
  // instead. The descender is negated because FreeType reports it as negative.
  if (s->design_.ascent + s->design_.descent <= 0) {
    s->design_.ascent = ft->ascender;
    s->design_.descent = -ft->descender;
  }
  if (hhea) s->design_.lineGap = hhea->Line_Gap;
  // A face whose metrics are still empty after both sources is refused, and its slot stays null.
  if (s->design_.ascent + s->design_.descent <= 0) return nullptr;
  s->face_ = std::move(face);
  strikes[slot] = std::move(s);
  return strikes[slot].get();
}

// The key puts the code point in the low 32 bits, bold at bit 32 and italic at bit 33. Results are
// cached per strike under mutex_, including null results, so a missing glyph is looked up only
// once. A returned pointer stays valid while the map holds it.
const StrikeGlyph* Strike::Glyph(char32_t c, bool bold, bool italic) {
  const uint64_t key = static_cast<uint64_t>(c) | (uint64_t{bold} << 32) | (uint64_t{italic} << 33);
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second.get();
  std::unique_ptr<StrikeGlyph> g;
  FT_Face ft = face_->face;
  // Glyph index 0 means the face has no glyph for c, so g stays null and null is cached.
  const FT_UInt index = FT_Get_Char_Index(ft, c);
  if (index != 0 && FT_Load_Glyph(ft, index, FT_LOAD_DEFAULT) == 0) {
    FT_GlyphSlot slot = ft->glyph;
    g = std::make_unique<StrikeGlyph>();
    // For a bitmap the 26.6 advance is rounded: 14.5 px is 928, and (928+32)>>6 gives 15. For an
    // outline the linear advance is in 16.16 units, so it is divided by 65536.
    if (slot->format == FT_GLYPH_FORMAT_BITMAP) {
      g->advance = static_cast<int>((slot->advance.x + 32) >> 6);
    } else {
      // No bitmap at this size: the outline, grey, made bilevel.
      g->advance = static_cast<int>(std::lround(static_cast<double>(slot->linearHoriAdvance) / 65536.0));
      // The outline is reloaded unhinted and rendered grey. If either step fails, the glyph keeps
      // its advance but gets no ink.
      if (FT_Load_Glyph(ft, index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0 ||
          FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) != 0)
        slot = nullptr;
      else
        slot = ft->glyph;
    }
    // An empty bitmap, such as a space, leaves width and rows at 0, and the glyph is still
    // returned with its advance.
    if (slot && slot->bitmap.width > 0 && slot->bitmap.rows > 0) {
      const FT_Bitmap& b = slot->bitmap;
      g->left = slot->bitmap_left;
      g->top = slot->bitmap_top;
      g->width = static_cast<int>(b.width);
      g->rows = static_cast<int>(b.rows);
      g->ink.assign(static_cast<size_t>(g->width) * static_cast<size_t>(g->rows), 0);
      for (int y = 0; y < g->rows; ++y) {
        const uint8_t* row = b.buffer + static_cast<ptrdiff_t>(y) * b.pitch;
        uint8_t* out = g->ink.data() + static_cast<size_t>(y) * g->width;
        // Mono bitmaps pack 8 pixels per byte with the high bit first. Grey bitmaps use one
        // coverage byte per pixel.
        for (int x = 0; x < g->width; ++x)
          out[x] = b.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1 : row[x];
      }
      if (b.pixel_mode != FT_PIXEL_MODE_MONO) {
        // Grey coverage is thresholded to 0 or 255 and then mapped to 1, so ink always holds only
        // 0 and 1.
        MakeBilevel(g->ink.data(), g->width, g->rows, g->width);
        for (uint8_t& v : g->ink) v = v ? 1 : 0;
      }
    }
  }
  // Glyphs with no rows are not slanted.
  if (g && italic && g->rows > 0) {
    // Each row moves right by the slant times its height over the baseline.
    auto shift = [&](int y) { return static_cast<int>(std::floor(kStrikeSlant * (g->top - 1 - y) + 0.5)); };
    // Row y lies top-1-y pixels above the baseline: with top 10, row 0 shifts by round(1.8), which
    // is 2, and rows below the baseline shift left. The extremes are at the first and last rows.
    // The width grows by hi minus lo, and left moves by lo so that each row lands at its shift.
    const int lo = std::min(shift(0), shift(g->rows - 1)), hi = std::max(shift(0), shift(g->rows - 1));
    const int w = g->width + hi - lo;
    std::vector<uint8_t> ink(static_cast<size_t>(w) * g->rows, 0);
    for (int y = 0; y < g->rows; ++y)
      std::copy_n(g->ink.begin() + static_cast<ptrdiff_t>(y) * g->width, g->width,
                  ink.begin() + static_cast<ptrdiff_t>(y) * w + (shift(y) - lo));
    g->ink = std::move(ink);
    g->width = w;
    g->left += lo;
  }
  // Bold sets each ink pixel again at x+1. The advance grows by one pixel even for a glyph with no
  // rows.
  if (g && bold) {
    // Simulated bold: the ink once more, one pixel to the right.
    if (g->rows > 0) {
      const int w = g->width + 1;
      std::vector<uint8_t> ink(static_cast<size_t>(w) * g->rows, 0);
      for (int y = 0; y < g->rows; ++y)
        for (int x = 0; x < g->width; ++x)
          if (g->ink[static_cast<size_t>(y) * g->width + x]) ink[static_cast<size_t>(y) * w + x] = ink[static_cast<size_t>(y) * w + x + 1] = 1;
      g->ink = std::move(ink);
      g->width = w;
    }
    g->advance += 1;
  }
  // A null g is stored as well, so a failed glyph is not retried.
  return glyphs_.emplace(key, std::move(g)).first->second.get();
}

}  // namespace plat::gdi
