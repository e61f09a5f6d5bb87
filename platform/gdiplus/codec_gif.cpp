// GIF through giflib: frames counted and composed on the logical screen with
// their disposal methods; the encoder with our own quantiser.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/gdiplus/gp_codec.h"

namespace plat::gp {
namespace {

struct Mem {
  std::span<const uint8_t> data;
  size_t at = 0;
};

int ReadFn(GifFileType* g, GifByteType* out, int n) {
  auto* m = static_cast<Mem*>(g->UserData);
  if (n < 0) return 0;
  const size_t k = std::min(static_cast<size_t>(n), m->data.size() - m->at);
  std::memcpy(out, m->data.data() + m->at, k);
  m->at += k;
  return static_cast<int>(k);
}

struct GifIn {
  GifFileType* g = nullptr;
  ~GifIn() {
    int e = 0;
    if (g) DGifCloseFile(g, &e);
  }
};

struct Frame {
  int left = 0, top = 0, w = 0, h = 0;
  PixelVec px;  // decoded only for frames up to the one wanted
  std::vector<ARGB> local;  // local colour map
  bool hasLocal = false;
  int disposal = 0, trans = -1;
};

std::vector<ARGB> MapOf(const ColorMapObject* m) {
  std::vector<ARGB> p;
  if (!m || !m->Colors) return p;
  const int n = std::clamp(m->ColorCount, 0, 256);
  for (int i = 0; i < n; ++i)
    p.push_back(0xFF000000u | (m->Colors[i].Red << 16) | (m->Colors[i].Green << 8) | m->Colors[i].Blue);
  return p;
}

}  // namespace

bool DecodeGIF(std::span<const uint8_t> data, uint32_t want, Decoded& out, uint32_t* count) {
  if (data.size() < 13) return false;
  Mem mem{data, 0};
  GifIn in;
  int err = 0;
  in.g = DGifOpen(&mem, ReadFn, &err);
  if (!in.g) return false;
  GifFileType* g = in.g;
  const int sw = g->SWidth, sh = g->SHeight;
  if (sw <= 0 || sh <= 0) return false;
  if (static_cast<int64_t>(sw) * 4 * sh > kMaxBytes) return false;
  const std::vector<ARGB> global = MapOf(g->SColorMap);
  const int background = g->SBackGroundColor;
  std::vector<Frame> frames;
  GraphicsControlBlock gcb{};
  bool haveGcb = false;
  GifRecordType type;
  do {
    if (DGifGetRecordType(g, &type) == GIF_ERROR) return false;
    if (type == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(g) == GIF_ERROR) return false;
      Frame f;
      const GifImageDesc& d = g->Image;
      f.left = d.Left, f.top = d.Top, f.w = d.Width, f.h = d.Height;
      if (f.w <= 0 || f.h <= 0 || static_cast<int64_t>(f.w) * f.h > kMaxBytes / 4) return false;
      f.hasLocal = d.ColorMap != nullptr;
      f.local = MapOf(d.ColorMap);
      if (haveGcb) f.disposal = gcb.DisposalMode, f.trans = gcb.TransparentColor;
      haveGcb = false;
      if (frames.size() <= want) {
        try {
          f.px.resize(static_cast<size_t>(f.w) * static_cast<size_t>(f.h));
        } catch (const std::bad_alloc&) {
          return false;
        }
        if (d.Interlace) {
          static const int off[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
          for (int pass = 0; pass < 4; ++pass)
            for (int y = off[pass]; y < f.h; y += step[pass])
              if (DGifGetLine(g, f.px.data() + static_cast<size_t>(y) * f.w, f.w) == GIF_ERROR) return false;
        } else {
          for (int y = 0; y < f.h; ++y)
            if (DGifGetLine(g, f.px.data() + static_cast<size_t>(y) * f.w, f.w) == GIF_ERROR) return false;
        }
      } else {
        int size = 0;
        GifByteType* block = nullptr;
        if (DGifGetCode(g, &size, &block) == GIF_ERROR) return false;
        while (block)
          if (DGifGetCodeNext(g, &block) == GIF_ERROR) return false;
      }
      frames.push_back(std::move(f));
    } else if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(g, &code, &ext) == GIF_ERROR) return false;
      if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
        haveGcb = DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK;
      }
      while (ext)
        if (DGifGetExtensionNext(g, &ext) == GIF_ERROR) return false;
    }
  } while (type != TERMINATE_RECORD_TYPE);
  if (frames.empty() || want >= frames.size()) return false;
  if (count) *count = static_cast<uint32_t>(frames.size());

  // One palette for every frame (and one transparent index): an indexed screen.
  bool onePalette = !global.empty();
  int trans = frames[0].trans;
  for (const Frame& f : frames) onePalette = onePalette && !f.hasLocal && f.trans == trans;
  Decoded d;
  if (onePalette) {
    if (!d.Allocate(sw, sh, PixelFormat8bppIndexed)) return false;
    d.palette = global;
    if (trans >= 0 && trans < static_cast<int>(d.palette.size())) {
      d.palette[static_cast<size_t>(trans)] &= 0x00FFFFFFu;
      d.paletteFlags = 1;
    }
    const uint8_t fill = static_cast<uint8_t>(trans >= 0 ? trans : (background < static_cast<int>(global.size()) ? background : 0));
    std::fill(d.pixels.begin(), d.pixels.end(), fill);
    PixelVec saved;
    for (uint32_t i = 0; i <= want; ++i) {
      const Frame& f = frames[i];
      if (f.disposal == DISPOSE_PREVIOUS && i < want) saved = d.pixels;
      for (int y = 0; y < f.h; ++y) {
        const int sy = f.top + y;
        if (sy < 0 || sy >= sh) continue;
        uint8_t* row = d.Row(sy);
        for (int x = 0; x < f.w; ++x) {
          const int sx = f.left + x;
          if (sx < 0 || sx >= sw) continue;
          const uint8_t v = f.px[static_cast<size_t>(y) * f.w + x];
          if (v == f.trans) continue;
          row[sx] = v;
        }
      }
      if (i == want) break;
      if (f.disposal == DISPOSE_BACKGROUND) {
        for (int y = std::max(0, f.top); y < std::min(sh, f.top + f.h); ++y)
          for (int x = std::max(0, f.left); x < std::min(sw, f.left + f.w); ++x) d.Row(y)[x] = fill;
      } else if (f.disposal == DISPOSE_PREVIOUS && !saved.empty()) {
        d.pixels = saved;
      }
    }
  } else {
    if (!d.Allocate(sw, sh, PixelFormat32bppARGB)) return false;
    PixelVec saved;
    for (uint32_t i = 0; i <= want; ++i) {
      const Frame& f = frames[i];
      const std::vector<ARGB>& pal = f.hasLocal ? f.local : global;
      if (f.disposal == DISPOSE_PREVIOUS && i < want) saved = d.pixels;
      for (int y = 0; y < f.h; ++y) {
        const int sy = f.top + y;
        if (sy < 0 || sy >= sh) continue;
        uint32_t* row = reinterpret_cast<uint32_t*>(d.Row(sy));
        for (int x = 0; x < f.w; ++x) {
          const int sx = f.left + x;
          if (sx < 0 || sx >= sw) continue;
          const uint8_t v = f.px[static_cast<size_t>(y) * f.w + x];
          if (v == f.trans) continue;
          row[sx] = v < pal.size() ? pal[v] : 0xFF000000u;
        }
      }
      if (i == want) break;
      if (f.disposal == DISPOSE_BACKGROUND) {
        for (int y = std::max(0, f.top); y < std::min(sh, f.top + f.h); ++y)
          for (int x = std::max(0, f.left); x < std::min(sw, f.left + f.w); ++x)
            reinterpret_cast<uint32_t*>(d.Row(y))[x] = 0;
      } else if (f.disposal == DISPOSE_PREVIOUS && !saved.empty()) {
        d.pixels = saved;
      }
    }
  }
  out = std::move(d);
  return true;
}

namespace {

int WriteFn(GifFileType* g, const GifByteType* data, int n) {
  auto* out = static_cast<std::vector<uint8_t>*>(g->UserData);
  try {
    out->insert(out->end(), data, data + n);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return n;
}

// The fixed palette for pictures of more than 256 colours: the 6 x 6 x 6
// cube, then greys.
std::vector<ARGB> FixedPalette(int greys) {
  std::vector<ARGB> p;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) p.push_back(0xFF000000u | (r * 51 << 16) | (g * 51 << 8) | (b * 51));
  for (int i = 1; i <= greys; ++i) {
    const int v = (i * 255 + 20) / 41;
    p.push_back(0xFF000000u | (v << 16) | (v << 8) | v);
  }
  return p;
}

}  // namespace

bool EncodeGIF(const Source& src, std::vector<uint8_t>& out) {
  const int w = src.width, h = src.height;
  if (w <= 0 || h <= 0 || w > 65535 || h > 65535) return false;
  std::vector<uint8_t> idx;
  std::vector<ARGB> pal;
  int trans = -1;
  try {
    idx.resize(static_cast<size_t>(w) * h);
  } catch (const std::bad_alloc&) {
    return false;
  }
  const int bpp = (src.format >> 8) & 0xFF;
  if (src.format & 0x10000) {
    pal = src.palette;
    if (pal.empty()) return false;
    for (int y = 0; y < h; ++y) {
      const uint8_t* row = src.Row(y);
      for (int x = 0; x < w; ++x) {
        int v = bpp == 8 ? row[x] : bpp == 4 ? (row[x / 2] >> (x & 1 ? 0 : 4)) & 15 : (row[x / 8] >> (7 - x % 8)) & 1;
        idx[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(std::min<int>(v, static_cast<int>(pal.size()) - 1));
      }
    }
    for (size_t i = 0; i < pal.size(); ++i)
      if ((pal[i] >> 24) < 128) {
        trans = static_cast<int>(i);
        break;
      }
  } else {
    const bool alpha = src.format == PixelFormat32bppARGB || src.format == PixelFormat32bppPARGB;
    bool anyTrans = false;
    std::unordered_map<uint32_t, uint8_t> seen;
    bool exact = true;
    for (int y = 0; y < h && exact; ++y)
      for (int x = 0; x < w; ++x) {
        const ARGB c = src.Pixel(x, y);
        if (alpha && (c >> 24) < 128) {
          anyTrans = true;
          continue;
        }
        const uint32_t rgb = c & 0xFFFFFF;
        if (seen.count(rgb)) continue;
        if (seen.size() >= 256) {
          exact = false;
          break;
        }
        seen.emplace(rgb, static_cast<uint8_t>(pal.size()));
        pal.push_back(0xFF000000u | rgb);
      }
    if (exact && anyTrans && pal.size() >= 256) exact = false;
    if (!exact) {
      pal = FixedPalette(anyTrans ? 39 : 40);
      seen.clear();
    }
    if (anyTrans) {
      trans = static_cast<int>(pal.size());
      pal.push_back(0);
    }
    std::unordered_map<uint32_t, uint8_t> cache;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const ARGB c = src.Pixel(x, y);
        uint8_t& o = idx[static_cast<size_t>(y) * w + x];
        if (alpha && (c >> 24) < 128) {
          o = static_cast<uint8_t>(trans);
          continue;
        }
        const uint32_t rgb = c & 0xFFFFFF;
        if (exact) {
          o = seen[rgb];
          continue;
        }
        auto it = cache.find(rgb);
        if (it != cache.end()) {
          o = it->second;
          continue;
        }
        int best = 0;
        long bd = -1;
        const int n = anyTrans ? trans : static_cast<int>(pal.size());
        for (int i = 0; i < n; ++i) {
          const int dr = static_cast<int>((pal[i] >> 16) & 0xFF) - static_cast<int>((rgb >> 16) & 0xFF);
          const int dg = static_cast<int>((pal[i] >> 8) & 0xFF) - static_cast<int>((rgb >> 8) & 0xFF);
          const int db = static_cast<int>(pal[i] & 0xFF) - static_cast<int>(rgb & 0xFF);
          const long dd = dr * dr + dg * dg + db * db;
          if (bd < 0 || dd < bd) bd = dd, best = i;
        }
        o = static_cast<uint8_t>(best);
        if (cache.size() < (1u << 20)) cache.emplace(rgb, o);
      }
  }
  int bits = 1;
  while ((1 << bits) < static_cast<int>(pal.size())) ++bits;
  ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
  if (!map) return false;
  for (int i = 0; i < (1 << bits); ++i) {
    const ARGB c = i < static_cast<int>(pal.size()) ? pal[static_cast<size_t>(i)] : 0;
    map->Colors[i] = {static_cast<GifByteType>(c >> 16), static_cast<GifByteType>(c >> 8), static_cast<GifByteType>(c)};
  }
  std::vector<uint8_t> buf;
  int err = 0;
  GifFileType* g = EGifOpen(&buf, WriteFn, &err);
  if (!g) {
    GifFreeMapObject(map);
    return false;
  }
  bool ok = true;
  EGifSetGifVersion(g, true);
  ok = EGifPutScreenDesc(g, w, h, bits, 0, map) != GIF_ERROR;
  if (ok && trans >= 0) {
    GraphicsControlBlock gcb{};
    gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
    gcb.TransparentColor = trans;
    GifByteType ext[4];
    const size_t n = EGifGCBToExtension(&gcb, ext);
    ok = EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext) != GIF_ERROR;
  }
  ok = ok && EGifPutImageDesc(g, 0, 0, w, h, false, nullptr) != GIF_ERROR;
  for (int y = 0; ok && y < h; ++y) ok = EGifPutLine(g, idx.data() + static_cast<size_t>(y) * w, w) != GIF_ERROR;
  if (EGifCloseFile(g, &err) == GIF_ERROR) ok = false;
  GifFreeMapObject(map);
  if (!ok) return false;
  out = std::move(buf);
  return true;
}

}  // namespace plat::gp
