// GIF through giflib: frames counted and composed on the logical screen with
// their disposal methods, each drawn as its rows are read; the encoder with
// our own quantiser.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "platform/gdiplus/gp_codec.h"

namespace plat::gp {
namespace {

// Read cursor over the input, handed to giflib as user data.
struct Mem {
  std::span<const uint8_t> data;
  size_t at = 0;
};

// Copies at most n bytes and fewer near the end of the data, never reading past it. A negative n
// reads nothing.
int ReadFn(GifFileType* g, GifByteType* out, int n) {
  auto* m = static_cast<Mem*>(g->UserData);
  if (n < 0) return 0;
  const size_t k = std::min(static_cast<size_t>(n), m->data.size() - m->at);
  std::memcpy(out, m->data.data() + m->at, k);
  m->at += k;
  return static_cast<int>(k);
}

// Owns one giflib reader over the data. g stays null when DGifOpen fails, so callers check it. mem
// is a member, so the address passed to DGifOpen lives as long as g.
struct GifIn {
  Mem mem;
  GifFileType* g = nullptr;
  explicit GifIn(std::span<const uint8_t> data) : mem{data, 0} {
    int err = 0;
    g = DGifOpen(&mem, ReadFn, &err);
  }
  ~GifIn() {
    int e = 0;
    if (g) DGifCloseFile(g, &e);
  }
};

// What the first reading keeps of a frame; its colour map and rows are read
// again when the frame is drawn.
struct Frame {
  // The image descriptor's rectangle in screen coordinates; left and top may put part of it
  // off-screen.
  int left = 0, top = 0, w = 0, h = 0;
  bool hasLocal = false;
  // From the graphic control block before the image. trans is -1 when there is none or it names no
  // transparent index.
  int disposal = 0, trans = -1;
};

// Palette entries as opaque ARGB. At most 256 are taken, and a null map or null colour list gives
// an empty palette.
std::vector<ARGB> MapOf(const ColorMapObject* m) {
  std::vector<ARGB> p;
  if (!m || !m->Colors) return p;
  const int n = std::clamp(m->ColorCount, 0, 256);
  for (int i = 0; i < n; ++i)
    p.push_back(0xFF000000u | (m->Colors[i].Red << 16) | (m->Colors[i].Green << 8) | m->Colors[i].Blue);
  return p;
}

// Walks the records: each image descriptor read, then `image` called, which
// must read or skip the image's data; the graphic control block before an
// image is in `gcb` (haveGcb) when it is called. False on damage or when
// `image` says so.
template <class OnImage>
bool Walk(GifFileType* g, OnImage&& image) {
  // A control block read from an extension is kept until the next image descriptor.
  GraphicsControlBlock gcb{};
  bool haveGcb = false;
  GifRecordType type;
  do {
    if (DGifGetRecordType(g, &type) == GIF_ERROR) return false;
    if (type == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(g) == GIF_ERROR) return false;
      // The callback returns a negative value on failure, 0 to stop early with success, and a
      // positive value to go on.
      const int more = image(haveGcb ? &gcb : nullptr);
      if (more < 0) return false;
      if (more == 0) return true;
      // A control block applies only to the image that directly follows it.
      haveGcb = false;
    } else if (type == EXTENSION_RECORD_TYPE) {
      int code = 0;
      GifByteType* ext = nullptr;
      if (DGifGetExtension(g, &code, &ext) == GIF_ERROR) return false;
      // ext[0] is the sub-block's length; a control block needs 4 bytes.
      if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4) {
        haveGcb = DGifExtensionToGCB(ext[0], ext + 1, &gcb) == GIF_OK;
      }
      // The remaining sub-blocks are read off so the next record type is read from the right
      // place.
      while (ext)
        if (DGifGetExtensionNext(g, &ext) == GIF_ERROR) return false;
    }
  } while (type != TERMINATE_RECORD_TYPE);
  return true;
}

// Reads the image's compressed blocks without decoding them, keeping the first pass cheap.
bool SkipImage(GifFileType* g) {
  int size = 0;
  GifByteType* block = nullptr;
  if (DGifGetCode(g, &size, &block) == GIF_ERROR) return false;
  while (block)
    if (DGifGetCodeNext(g, &block) == GIF_ERROR) return false;
  return true;
}

// The logical screen: 1 byte (an index) or 4 (ARGB) a pixel.
struct Screen {
  // The picture being composed. bytes is 1 for an indexed screen and 4 for ARGB.
  Decoded& d;
  int bytes = 1;
  // The part of a frame on the screen, as x0 <= x < x1, y0 <= y < y1.
  struct Area {
    int x0, y0, x1, y1;
    // True when the frame lies wholly off the screen.
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    // Bytes in one row of the area for n bytes a pixel.
    size_t Row(int n) const { return static_cast<size_t>(x1 - x0) * n; }
  };
  // Clips the frame to the screen: a frame at left -5, 20 wide, on a screen 10 wide gives x0 0 and
  // x1 min(10, 15) = 10.
  Area On(const Frame& f) const {
    return {std::max(0, f.left), std::max(0, f.top), std::min(d.width, f.left + f.w), std::min(d.height, f.top + f.h)};
  }
  uint8_t* At(int x, int y) { return d.Row(y) + static_cast<size_t>(x) * bytes; }
  // One pixel (the caller's rows need not be aligned for 32 bits).
  void Put(uint8_t* p, uint32_t v) {
    if (bytes == 1) *p = static_cast<uint8_t>(v);
    else std::memcpy(p, &v, 4);
  }
  void Fill(const Area& a, uint32_t v) {
    if (a.Empty()) return;
    for (int y = a.y0; y < a.y1; ++y) {
      uint8_t* p = At(a.x0, y);
      // memset works only when every byte of the value is the same: an index, or 0.
      if (bytes == 1 || v == 0) std::memset(p, static_cast<int>(v), a.Row(bytes));
      else for (int x = a.x0; x < a.x1; ++x, p += 4) Put(p, v);
    }
  }
  // Packs the area's rows tightly into `to`, replacing its contents; Restore reads them back in
  // the same layout.
  void Save(const Area& a, PixelVec& to) {
    if (a.Empty()) return;
    to.resize(a.Row(bytes) * static_cast<size_t>(a.y1 - a.y0));
    for (int y = a.y0; y < a.y1; ++y) std::memcpy(to.data() + a.Row(bytes) * (y - a.y0), At(a.x0, y), a.Row(bytes));
  }
  // Expects `from` to hold what Save took of the same area.
  void Restore(const Area& a, const PixelVec& from) {
    if (a.Empty()) return;
    for (int y = a.y0; y < a.y1; ++y) std::memcpy(At(a.x0, y), from.data() + a.Row(bytes) * (y - a.y0), a.Row(bytes));
  }
  // Row y of frame f (its indexes) but for the transparent index, through
  // the palette on a 32-bit screen (black beyond its end).
  void Draw(const Frame& f, int y, const uint8_t* line, const std::vector<ARGB>& pal) {
    // Rows outside the screen are skipped; the line buffer begins at f.left, hence x - f.left.
    const Area a = On(f);
    const int sy = f.top + y;
    if (a.Empty() || sy < a.y0 || sy >= a.y1) return;
    uint8_t* p = At(a.x0, sy);
    for (int x = a.x0; x < a.x1; ++x, p += bytes) {
      const uint8_t v = line[x - f.left];
      // Transparent pixels leave the previous frames' pixels in place.
      if (v == f.trans) continue;
      // Example: index 9 with an 8-entry palette is drawn opaque black.
      Put(p, bytes == 1 ? v : v < pal.size() ? pal[v] : 0xFF000000u);
    }
  }
};

}  // namespace

// Composes frames 0 through `want` (0 when out of range) onto the logical screen. count receives
// the number of frames. out is replaced only on success.
bool DecodeGIF(std::span<const uint8_t> data, uint32_t want, Decoded& out, uint32_t* count) {
  // A GIF header and logical screen descriptor take 13 bytes.
  if (data.size() < 13) return false;
  // First the frames, skipping their data: the count, and whether one palette
  // serves them all.
  GifIn first(data);
  GifFileType* g = first.g;
  if (!g) return false;
  const int sw = g->SWidth, sh = g->SHeight;
  if (sw <= 0 || sh <= 0) return false;
  // Checked as if 4 bytes a pixel, whichever format is chosen later.
  if (static_cast<int64_t>(sw) * 4 * sh > kMaxBytes) return false;
  const std::vector<ARGB> global = MapOf(g->SColorMap);
  const int background = g->SBackGroundColor;
  std::vector<Frame> frames;
  const bool read = Walk(g, [&](const GraphicsControlBlock* gcb) {
    Frame f;
    const GifImageDesc& d = g->Image;
    f.left = d.Left, f.top = d.Top, f.w = d.Width, f.h = d.Height;
    // Returning -1 makes Walk fail, refusing the whole file.
    if (f.w <= 0 || f.h <= 0 || static_cast<int64_t>(f.w) * f.h > kMaxBytes / 4) return -1;
    f.hasLocal = d.ColorMap != nullptr;
    if (gcb) f.disposal = gcb->DisposalMode, f.trans = gcb->TransparentColor;
    frames.push_back(f);
    return SkipImage(g) ? 1 : -1;
  });
  if (!read || frames.empty()) return false;
  // An index past the last frame falls back to the first.
  if (want >= frames.size()) want = 0;

  // One palette for every frame (and one transparent index): an indexed screen.
  bool onePalette = !global.empty();
  const int trans = frames[0].trans;
  for (const Frame& f : frames) onePalette = onePalette && !f.hasLocal && f.trans == trans;
  Decoded d;
  d.target = out.target;
  uint32_t fill = 0;
  if (onePalette) {
    d.palette = global;
    if (trans >= 0 && trans < static_cast<int>(d.palette.size())) {
      // Only the transparent entry loses its alpha.
      d.palette[static_cast<size_t>(trans)] &= 0x00FFFFFFu;
      d.paletteFlags = 1;
    }
    // The fill (start and background disposal) is the transparent index when there is one,
    // otherwise the background index if it lies in the palette, otherwise 0. On an ARGB screen it
    // stays 0, transparent black.
    fill = static_cast<uint8_t>(trans >= 0 ? trans : (background < static_cast<int>(global.size()) ? background : 0));
  }
  if (!d.Allocate(sw, sh, onePalette ? PixelFormat8bppIndexed : PixelFormat32bppARGB)) return false;
  Screen screen{d, onePalette ? 1 : 4};
  // Memory known to be zero is filled only with a background that is not.
  if (fill != 0 || !d.zeroed) screen.Fill({0, 0, sw, sh}, fill);

  // Then the frames up to the one wanted, drawn as they are read.
  GifIn second(data);
  g = second.g;
  if (!g) return false;
  std::vector<uint8_t> line;
  PixelVec saved;
  uint32_t i = 0;
  const bool drawn = Walk(g, [&](const GraphicsControlBlock*) {
    // More images than the first pass counted, or a changed rectangle, means the data differs
    // between passes.
    if (i >= frames.size()) return -1;
    const Frame& f = frames[i];
    const GifImageDesc& gd = g->Image;
    if (gd.Left != f.left || gd.Top != f.top || gd.Width != f.w || gd.Height != f.h) return -1;
    // An indexed screen stores raw indexes, so no palette is needed there.
    const std::vector<ARGB> pal = onePalette ? std::vector<ARGB>() : f.hasLocal ? MapOf(gd.ColorMap) : global;
    const Screen::Area area = screen.On(f);
    // Only a frame that a later frame will cover has its area saved.
    if (f.disposal == DISPOSE_PREVIOUS && i < want) screen.Save(area, saved);
    line.resize(static_cast<size_t>(f.w));
    auto get = [&](int y) {
      if (DGifGetLine(g, line.data(), f.w) == GIF_ERROR) return false;
      screen.Draw(f, y, line.data(), pal);
      return true;
    };
    if (gd.Interlace) {
      // The four interlace passes: rows 0, 8, …; then 4, 12, …; then 2, 6, …; then the odd rows.
      // For h = 5 that is rows 0, 4, 2, 1, 3.
      static const int off[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int y = off[pass]; y < f.h; y += step[pass])
          if (!get(y)) return -1;
    } else {
      for (int y = 0; y < f.h; ++y)
        if (!get(y)) return -1;
    }
    // The wanted frame stays as drawn: its disposal is not applied, and Walk ends with success.
    if (i == want) return 0;
    if (f.disposal == DISPOSE_BACKGROUND) screen.Fill(area, fill);
    else if (f.disposal == DISPOSE_PREVIOUS) screen.Restore(area, saved);
    ++i;
    return 1;
  });
  // i falls short of want when the file ends before the wanted frame.
  if (!drawn || i != want) return false;
  if (count) *count = static_cast<uint32_t>(frames.size());
  out = std::move(d);
  return true;
}

namespace {

// Appends giflib's output. On running out of memory it reports 0 bytes written instead of throwing
// through giflib.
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
  // Greys between the cube's steps of 51: i = 1 gives 275 / 41 = 6, i = 40 gives 249. With 40
  // greys the palette has 256 entries; with 39 there is room for a transparent one.
  for (int i = 1; i <= greys; ++i) {
    const int v = (i * 255 + 20) / 41;
    p.push_back(0xFF000000u | (v << 16) | (v << 8) | v);
  }
  return p;
}

}  // namespace

bool EncodeGIF(const Source& src, std::vector<uint8_t>& out) {
  const int w = src.width, h = src.height;
  // GIF dimensions are 16-bit fields.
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
  // Formats with this bit set are read as indexes into src.palette.
  if (src.format & 0x10000) {
    pal = src.palette;
    if (pal.empty()) return false;
    for (int y = 0; y < h; ++y) {
      const uint8_t* row = src.Row(y);
      for (int x = 0; x < w; ++x) {
        // 8 bits take a byte, 4 bits take the high nibble first, anything else is read as 1 bit,
        // most significant first.
        int v = bpp == 8 ? row[x] : bpp == 4 ? (row[x / 2] >> (x & 1 ? 0 : 4)) & 15 : (row[x / 8] >> (7 - x % 8)) & 1;
        // Indexes beyond the palette are clamped to its last entry.
        idx[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(std::min<int>(v, static_cast<int>(pal.size()) - 1));
      }
    }
    // The first entry with alpha under 128 becomes the transparent index.
    for (size_t i = 0; i < pal.size(); ++i)
      if ((pal[i] >> 24) < 128) {
        trans = static_cast<int>(i);
        break;
      }
  } else {
    // Alpha is honoured only for the two ARGB formats; other formats are treated as opaque.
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
        // A 257th distinct colour ends the exact palette and stops the scan.
        if (seen.size() >= 256) {
          exact = false;
          break;
        }
        seen.emplace(rgb, static_cast<uint8_t>(pal.size()));
        pal.push_back(0xFF000000u | rgb);
      }
    // 256 colours leave no room for a transparent entry.
    if (exact && anyTrans && pal.size() >= 256) exact = false;
    if (!exact) {
      pal = FixedPalette(anyTrans ? 39 : 40);
      seen.clear();
    }
    if (anyTrans) {
      // The transparent entry is appended last, so the search below can leave it out by stopping
      // at trans.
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
          // In the exact case every opaque colour was recorded by the scan above.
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
          // Squared distance in RGB; the first of equally near entries is kept.
          const long dd = dr * dr + dg * dg + db * db;
          if (bd < 0 || dd < bd) bd = dd, best = i;
        }
        o = static_cast<uint8_t>(best);
        // The cache is capped at 2^20 colours to bound its memory.
        if (cache.size() < (1u << 20)) cache.emplace(rgb, o);
      }
  }
  // The smallest power of two holding the palette, at least 2: 5 colours give 3 bits and 8
  // entries, the extra ones black.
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
  // A graphic control extension needs the newer GIF version in the header.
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
  // One frame covering the screen, not interlaced, using the global map.
  ok = ok && EGifPutImageDesc(g, 0, 0, w, h, false, nullptr) != GIF_ERROR;
  for (int y = 0; ok && y < h; ++y) ok = EGifPutLine(g, idx.data() + static_cast<size_t>(y) * w, w) != GIF_ERROR;
  // The file is closed even after a failed step, so the handle is freed.
  if (EGifCloseFile(g, &err) == GIF_ERROR) ok = false;
  GifFreeMapObject(map);
  if (!ok) return false;
  out = std::move(buf);
  return true;
}

}  // namespace plat::gp
