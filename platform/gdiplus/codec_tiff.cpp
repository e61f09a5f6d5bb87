// TIFF through libtiff over memory: pages counted, a page decoded (palette
// and grey to indexed; grey, RGB and CMYK with alpha, of 8 or 16 bits or half
// floats, as stored; the rest through libtiff's RGBA reader), and the encoder
// (RGB or RGBA, uncompressed or LZW).
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdiplus/gp_codec.h"

namespace plat::gp {
namespace {

// In-memory file behind libtiff's client callbacks: in when reading, out when writing. With out
// set, reads, seeks and sizes use out's bytes, so libtiff can read back what it has written; pos
// may lie past the end.
struct MemFile {
  std::span<const uint8_t> in;
  std::vector<uint8_t>* out = nullptr;
  toff_t pos = 0;
};

// Copies up to n bytes from pos; at or past the end it returns 0, and a short tail yields fewer:
// pos 10 in 16 bytes with n = 8 gives 6.
tsize_t ReadProc(thandle_t h, tdata_t buf, tsize_t n) {
  auto* m = static_cast<MemFile*>(h);
  const size_t size = m->out ? m->out->size() : m->in.size();
  const uint8_t* data = m->out ? m->out->data() : m->in.data();
  if (n <= 0 || m->pos >= size) return 0;
  const size_t k = std::min<size_t>(static_cast<size_t>(n), size - m->pos);
  std::memcpy(buf, data + m->pos, k);
  m->pos += k;
  return static_cast<tsize_t>(k);
}
// Returns -1 when opened for reading. Writing past the end grows the vector, and resize fills any
// gap left by an earlier seek with zeros.
tsize_t WriteProc(thandle_t h, tdata_t buf, tsize_t n) {
  auto* m = static_cast<MemFile*>(h);
  if (!m->out || n < 0) return -1;
  const size_t end = m->pos + static_cast<size_t>(n);
  try {
    if (end > m->out->size()) m->out->resize(end);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  std::memcpy(m->out->data() + m->pos, buf, static_cast<size_t>(n));
  m->pos = end;
  return n;
}
toff_t SeekProc(thandle_t h, toff_t off, int whence) {
  auto* m = static_cast<MemFile*>(h);
  const size_t size = m->out ? m->out->size() : m->in.size();
  // SEEK_END counts from the current size. A result below zero fails with -1 and leaves pos
  // unchanged; a position past the end is allowed.
  int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<int64_t>(m->pos) : static_cast<int64_t>(size);
  const int64_t p = base + static_cast<int64_t>(off);
  if (p < 0) return static_cast<toff_t>(-1);
  m->pos = static_cast<toff_t>(p);
  return m->pos;
}
int CloseProc(thandle_t) { return 0; }
toff_t SizeProc(thandle_t h) {
  auto* m = static_cast<MemFile*>(h);
  return m->out ? m->out->size() : m->in.size();
}
// Returning 0 declines mapping, so libtiff reads through ReadProc.
int MapProc(thandle_t, tdata_t*, toff_t*) { return 0; }
void UnmapProc(thandle_t, tdata_t, toff_t) {}

// Closes the TIFF when it leaves scope, on every return path.
struct Tif {
  TIFF* t = nullptr;
  ~Tif() {
    if (t) TIFFClose(t);
  }
};

// Silences libtiff's error and warning output once for the process; failures still show through
// return values.
void Quiet() {
  static bool done = false;
  if (done) return;
  TIFFSetErrorHandler(nullptr);
  TIFFSetWarningHandler(nullptr);
  done = true;
}

// The tags of a page's IFD and of its EXIF and GPS IFDs as property items
// (values little-endian). Offsets and strip or tile tables, which mean
// nothing outside this file, are left out; anything out of bounds is skipped.
void ReadTiffProps(std::span<const uint8_t> d, uint64_t ifd, std::vector<PropItem>& props) {
  if (d.size() < 8) return;
  // 'M' opens the big-endian byte-order mark; u16 and u32 read in the file's order.
  const bool big = d[0] == 'M';
  auto u16 = [&](uint64_t at) -> uint32_t {
    return big ? (d[at] << 8) | d[at + 1] : d[at] | (d[at + 1] << 8);
  };
  auto u32 = [&](uint64_t at) -> uint32_t {
    return big ? (u16(at) << 16) | u16(at + 2) : u16(at) | (u16(at + 2) << 16);
  };
  // Bytes per value of each TIFF field type: SHORT and SSHORT 2; LONG, SLONG and FLOAT 4;
  // RATIONAL, SRATIONAL and DOUBLE 8; the rest 1.
  auto unit = [](uint32_t type) -> uint32_t {
    switch (type) {
      case 3: case 8: return 2;
      case 4: case 9: case 11: return 4;
      case 5: case 10: case 12: return 8;
      default: return 1;
    }
  };
  // A stack of IFD offsets. At most three IFDs are read, the page and up to two it points to, and
  // a repeated offset is skipped, so a loop of pointers ends.
  std::vector<uint64_t> todo{ifd}, seen;
  while (!todo.empty() && seen.size() < 3) {
    const uint64_t at = todo.back();
    todo.pop_back();
    if (std::find(seen.begin(), seen.end(), at) != seen.end()) continue;
    seen.push_back(at);
    if (at + 2 > d.size()) continue;
    const uint32_t n = u16(at);
    // An IFD is a 2-byte count followed by 12 bytes per entry; one running past the data is
    // skipped whole.
    if (at + 2 + uint64_t{12} * n > d.size()) continue;
    for (uint32_t i = 0; i < n; ++i) {
      const uint64_t e = at + 2 + uint64_t{12} * i;
      const uint32_t tag = u16(e), type = u16(e + 2), count = u32(e + 4);
      // These tags hold the offset of another IFD; it is queued while fewer than three are seen or
      // waiting, and the tag itself is not kept.
      if (tag == 0x8769 || tag == 0x8825) {
        if (seen.size() + todo.size() < 3) todo.push_back(u32(e + 8));
        continue;
      }
      if (tag == 0x0111 || tag == 0x0117 || tag == 0x0144 || tag == 0x0145 || tag == 0xA005 || tag == 0x014A ||
          tag == 0x0201 || tag == 0x0202)
        continue;
      if (type < 1 || type > 12) continue;
      const uint64_t size = uint64_t{count} * unit(type);
      // Empty values and values over 64 KiB are dropped.
      if (size == 0 || size > 0xFFFF) continue;
      // Values of four bytes or fewer sit in the entry itself; longer ones lie at the offset it
      // holds.
      const uint64_t from = size <= 4 ? e + 8 : u32(e + 8);
      if (from + size > d.size()) continue;
      // The first item with a given tag wins, so the page's own IFD, read first, takes precedence
      // over the ones it points to.
      if (std::any_of(props.begin(), props.end(), [&](const PropItem& p) { return p.id == tag; })) continue;
      PropItem p;
      p.id = tag;
      p.type = static_cast<uint16_t>(type);
      p.value.assign(d.begin() + static_cast<ptrdiff_t>(from), d.begin() + static_cast<ptrdiff_t>(from + size));
      // Big-endian values are made little-endian one number at a time, rationals as two 4-byte
      // halves so numerator and denominator keep their places: SHORT 00 2A becomes 2A 00.
      const uint32_t part = (type == 5 || type == 10) ? 4 : unit(type);
      if (big && part > 1)
        for (size_t k = 0; k + part <= p.value.size(); k += part)
          std::reverse(p.value.begin() + static_cast<ptrdiff_t>(k), p.value.begin() + static_cast<ptrdiff_t>(k + part));
      props.push_back(std::move(p));
    }
  }
  std::sort(props.begin(), props.end(), [](const PropItem& a, const PropItem& b) { return a.id < b.id; });
}

// A sample of 16 bits to 8, rounded as the PNG reader does.
inline uint8_t To8(uint16_t v) { return static_cast<uint8_t>((v * 255u + 32767u) / 65535u); }

// Half floats (IEEE 754 binary16) to 16-bit samples: 0..1 clamped and scaled
// to 0..65535; negative values and NaN give 0, infinity 65535.
const uint16_t* HalfTable() {
  // Built once, on the first call, for all 65536 bit patterns.
  static const std::vector<uint16_t> table = [] {
    std::vector<uint16_t> t(65536);
    for (uint32_t h = 0; h < 65536; ++h) {
      const int e = static_cast<int>((h >> 10) & 31), m = static_cast<int>(h & 1023);
      // Subnormals are m x 2^-24 and normals (1024 + m) x 2^(e - 25); exponent 31 is infinity when
      // m is 0 and NaN otherwise. 0x3C00 is 1.0 and gives 65535; 0x3800 is 0.5 and gives
      // lround(32767.5) = 32768.
      double f = e == 0 ? std::ldexp(m, -24) : e == 31 ? (m ? 0.0 : HUGE_VAL) : std::ldexp(1024 + m, e - 25);
      // The sign bit sends every negative value, negative zero included, to 0.
      if (h & 0x8000) f = 0;
      t[h] = static_cast<uint16_t>(f >= 1 ? 65535 : std::lround(f * 65535));
    }
    return t;
  }();
  return table.data();
}

// Calls fn(y, row) for the rows of the page top to bottom as stored (the
// orientation tag is not applied), each row the contiguous samples of the
// whole width; strips and tiles alike. False at the first read error. The
// buffers are mapped only as rows are decoded into them, and of a tile only
// the rows inside the picture are decoded: a strip or tile larger than the
// picture, or than the data behind it, costs no more than the picture.
template <class Fn>
bool ForRows(TIFF* t, uint32_t w, uint32_t h, size_t rowBytes, Fn fn) {
  // Striped pages: one scanline buffer, filled row by row; libtiff's scanline must hold at least
  // rowBytes.
  if (!TIFFIsTiled(t)) {
    const tmsize_t line = TIFFScanlineSize(t);
    if (line <= 0 || static_cast<size_t>(line) < rowBytes) return false;
    PixelVec buf(static_cast<size_t>(line));
    for (uint32_t y = 0; y < h; ++y) {
      if (TIFFReadScanline(t, buf.data(), y, 0) < 0) return false;
      fn(y, buf.data());
    }
    return true;
  }
  uint32_t tw = 0, th = 0;
  if (!TIFFGetField(t, TIFFTAG_TILEWIDTH, &tw) || !TIFFGetField(t, TIFFTAG_TILELENGTH, &th) || !tw || !th) return false;
  const size_t px = rowBytes / w;
  const tmsize_t tileRow = TIFFTileRowSize(t), tileSize = TIFFTileSize(t);
  // A tile row must hold tw pixels and th such rows must fit in the tile; otherwise the copies
  // below would read past the buffers.
  if (tileRow <= 0 || tileSize <= 0 || static_cast<size_t>(tileRow) < static_cast<size_t>(tw) * px ||
      static_cast<uint64_t>(tileRow) * th > static_cast<uint64_t>(tileSize))
    return false;
  // Buffers hold one band of tiles, no higher than the picture: tiles 4096 rows high over a
  // 100-row picture allocate 100 rows.
  const uint32_t bandRows = std::min(th, h);
  if (static_cast<uint64_t>(bandRows) * rowBytes > static_cast<uint64_t>(kMaxBytes) ||
      static_cast<uint64_t>(bandRows) * static_cast<uint64_t>(tileRow) > static_cast<uint64_t>(kMaxBytes))
    return false;
  PixelVec tile(static_cast<size_t>(bandRows) * static_cast<size_t>(tileRow));
  PixelVec band(static_cast<size_t>(bandRows) * rowBytes);
  // For each band, every tile across the width is decoded only as far as want bytes, the rows
  // inside the picture, and copied into band at column x0; then the band's rows go to fn in order.
  for (uint32_t y0 = 0; y0 < h; y0 += th) {
    const uint32_t rows = std::min(th, h - y0);
    const tmsize_t want = static_cast<tmsize_t>(rows) * tileRow;
    for (uint32_t x0 = 0; x0 < w; x0 += tw) {
      // Reading fewer than want bytes counts as an error.
      if (TIFFReadEncodedTile(t, TIFFComputeTile(t, x0, y0, 0, 0), tile.data(), want) != want) return false;
      // The last tile of a band is clipped: w = 100, tw = 64 and 3 bytes a pixel copy 36 x 3 = 108
      // bytes from the tile at x0 = 64.
      const size_t cols = std::min(tw, w - x0) * px;
      for (uint32_t r = 0; r < rows; ++r)
        std::memcpy(band.data() + r * rowBytes + x0 * px, tile.data() + r * static_cast<size_t>(tileRow), cols);
    }
    for (uint32_t r = 0; r < rows; ++r) fn(y0 + r, band.data() + r * rowBytes);
  }
  return true;
}

// Opens `data` for reading, its first directory read; false when libtiff
// refuses it.
bool OpenForReading(std::span<const uint8_t> data, MemFile& mf, Tif& tif) {
  Quiet();
  if (data.size() < 8) return false;
  mf = MemFile{data, nullptr, 0};
  // Mode "rm" reads with memory mapping turned off.
  tif.t = TIFFClientOpen("memory", "rm", &mf, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc, MapProc, UnmapProc);
  return tif.t != nullptr;
}

}  // namespace

// Width and height of the first directory; both tile sizes are 0 for a striped page.
bool TiffPageSize(std::span<const uint8_t> data, uint32_t& width, uint32_t& height, uint32_t& tileWidth,
                  uint32_t& tileHeight) {
  MemFile mf;
  Tif tif;
  if (!OpenForReading(data, mf, tif)) return false;
  uint32_t w = 0, h = 0, tw = 0, th = 0;
  if (!TIFFGetField(tif.t, TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(tif.t, TIFFTAG_IMAGELENGTH, &h)) return false;
  if (TIFFIsTiled(tif.t) &&
      (!TIFFGetField(tif.t, TIFFTAG_TILEWIDTH, &tw) || !TIFFGetField(tif.t, TIFFTAG_TILELENGTH, &th)))
    return false;
  width = w, height = h, tileWidth = tw, tileHeight = th;
  return true;
}

bool DecodeTIFF(std::span<const uint8_t> data, uint32_t page, Decoded& out, uint32_t* count,
                std::vector<PropItem>* props) {
  MemFile mf;
  Tif tif;
  if (!OpenForReading(data, mf, tif)) return false;
  TIFF* t = tif.t;
  const tdir_t pages = TIFFNumberOfDirectories(t);
  // page is zero-based and must name an existing directory.
  if (pages == 0 || page >= pages) return false;
  if (!TIFFSetDirectory(t, static_cast<tdir_t>(page))) return false;
  uint32_t w = 0, h = 0;
  uint16_t bps = 1, spp = 1, photo = 0, planar = PLANARCONFIG_CONTIG, extra = 0;
  uint16_t format = SAMPLEFORMAT_UINT, inks = INKSET_CMYK;
  uint16_t* extraTypes = nullptr;
  if (!TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h)) return false;
  // Tags that are absent take libtiff's defaults.
  TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bps);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
  TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(t, TIFFTAG_EXTRASAMPLES, &extra, &extraTypes);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLEFORMAT, &format);
  TIFFGetFieldDefaulted(t, TIFFTAG_INKSET, &inks);
  // Without a photometric tag, three or more samples are taken as RGB and fewer as min-is-black
  // grey.
  if (!TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photo)) photo = spp >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
  if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
  // Refuses pictures beyond kMaxBytes at four bytes a pixel, the widest output, before any buffer
  // is made.
  if (static_cast<int64_t>(w) * 4 * h > kMaxBytes) return false;
  // Floating-point samples are read as half floats only (16 bits, 0..1);
  // others would come out as another picture.
  const bool half = format == SAMPLEFORMAT_IEEEFP;
  if (half && bps != 16) return false;
  const bool grey = photo == PHOTOMETRIC_MINISBLACK || photo == PHOTOMETRIC_MINISWHITE;
  // CMYK with alpha or in half floats, which libtiff's RGBA reader would
  // read opaque or refuse; plain CMYK goes there.
  const bool cmyk = photo == PHOTOMETRIC_SEPARATED && inks == INKSET_CMYK && spp >= 4 && (spp > 4 || half);
  Decoded d;
  // A single sample per pixel is contiguous whatever the planar tag says.
  const bool contig = planar == PLANARCONFIG_CONTIG || spp == 1;
  // Copied unchanged as indices: palettes of 1, 4 or 8 bits and grey of 1 or 8 bits; other depths
  // go to the later branches.
  const bool indexed = !half && spp == 1 && contig &&
                       ((photo == PHOTOMETRIC_PALETTE && (bps == 1 || bps == 4 || bps == 8)) ||
                        (grey && (bps == 1 || bps == 8)));
  // Grey, RGB or CMYK samples of 8 or 16 bits, with or without alpha, read as stored.
  const int base = grey ? 1 : photo == PHOTOMETRIC_RGB ? 3 : cmyk ? 4 : 0;
  // Allows up to eight extra samples, and only when the extra-samples tag declares them; the first
  // is read as alpha, the rest skipped by the spp stride.
  const bool direct = !indexed && contig && base && (bps == 8 || bps == 16) && spp >= base && spp - base <= 8 &&
                      (spp == base || extra > 0);
  if (half && !direct) return false;
  if (indexed) {
    const PixelFormat f = bps == 1 ? PixelFormat1bppIndexed : bps == 4 ? PixelFormat4bppIndexed : PixelFormat8bppIndexed;
    if (!d.Allocate(static_cast<int>(w), static_cast<int>(h), f)) return false;
    // 1 << bps entries: 2, 16 or 256.
    const int n = 1 << bps;
    if (photo == PHOTOMETRIC_PALETTE) {
      uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
      if (!TIFFGetField(t, TIFFTAG_COLORMAP, &r, &g, &b) || !r || !g || !b) return false;
      // Colour map entries are 16-bit and scaled to 8 with rounding, as To8 does: 65535 gives 255.
      auto c8 = [](uint16_t v) { return static_cast<uint32_t>((v * 255u + 32767u) / 65535u); };
      for (int i = 0; i < n; ++i) d.palette.push_back(0xFF000000u | (c8(r[i]) << 16) | (c8(g[i]) << 8) | c8(b[i]));
    } else {
      for (int i = 0; i < n; ++i) {
        // A ramp over n levels, so 1-bit gives 0 and 255; min-is-white reverses it, making index 0
        // white.
        int v = i * 255 / (n - 1);
        if (photo == PHOTOMETRIC_MINISWHITE) v = 255 - v;
        d.palette.push_back(0xFF000000u | (v << 16) | (v << 8) | v);
      }
      d.paletteFlags = 2;
    }
    const size_t rowBytes = (static_cast<size_t>(w) * bps + 7) / 8;
    // A packed row longer than the stride would overrun the image row.
    if (rowBytes > static_cast<size_t>(d.stride)) return false;
    if (!ForRows(t, w, h, rowBytes, [&](uint32_t y, const uint8_t* row) {
          std::memcpy(d.Row(static_cast<int>(y)), row, rowBytes);
        }))
      return false;
  } else if (direct) {
    const bool alpha = spp > base;
    // Associated alpha (and alpha of unspecified kind, as libtiff reads it)
    // is premultiplied: turned back to straight.
    const bool assoc = alpha && extraTypes && extraTypes[0] != EXTRASAMPLE_UNASSALPHA;
    // Any alpha gives 32bpp ARGB; grey without alpha an 8bpp grey ramp; colour without alpha
    // 24bpp.
    const PixelFormat f = alpha ? PixelFormat32bppARGB : grey ? PixelFormat8bppIndexed : PixelFormat24bppRGB;
    if (!d.Allocate(static_cast<int>(w), static_cast<int>(h), f)) return false;
    if (f == PixelFormat8bppIndexed) {
      for (int i = 0; i < 256; ++i) d.palette.push_back(0xFF000000u | (i << 16) | (i << 8) | i);
      d.paletteFlags = 2;
    }
    const bool wide = bps == 16;
    const bool invert = photo == PHOTOMETRIC_MINISWHITE;
    const size_t rowBytes = static_cast<size_t>(w) * spp * (wide ? 2 : 1);
    // Full scale of the samples as read: 255, or 65535 for 16-bit and half-float samples, which
    // the table maps to 16 bits.
    const uint32_t top = wide ? 65535u : 255u;
    const uint16_t* halves = half ? HalfTable() : nullptr;
    if (!ForRows(t, w, h, rowBytes, [&](uint32_t y, const uint8_t* row) {
          uint8_t* o = d.Row(static_cast<int>(y));
          const uint16_t* r16 = reinterpret_cast<const uint16_t*>(row);
          // Sample i of the row: through the half-float table, as 16-bit, or as 8-bit.
          auto sample = [&](size_t i) -> uint32_t { return halves ? halves[r16[i]] : wide ? r16[i] : row[i]; };
          for (uint32_t x = 0; x < w; ++x) {
            const size_t at = static_cast<size_t>(x) * spp;
            uint32_t c[4];
            const uint32_t a = alpha ? sample(at + base) : top;
            // Divides a premultiplied value by alpha with rounding, clamped to top: 64 at alpha
            // 128 in 8 bits gives 128; alpha 0 gives 0.
            auto straight = [&](uint32_t v) { return a ? std::min(top, (v * top + a / 2) / a) : 0; };
            if (base == 4) {
              // Inks to colours as libtiff's RGBA reader turns them.
              for (int k = 0; k < 4; ++k) c[k] = assoc ? straight(sample(at + k)) : sample(at + k);
              // Colour = (top - K) x (top - ink) / top, so 8-bit C 0, M 255, Y 255, K 0 gives R
              // 255, G 0, B 0; c[3] holds K throughout.
              for (int k = 0; k < 3; ++k) c[k] = (top - c[3]) * (top - c[k]) / top;
            } else {
              // Grey copies sample 0 into all three channels; RGB takes samples 0 to 2.
              for (int k = 0; k < 3; ++k) c[k] = sample(at + (base == 3 ? k : 0));
              if (invert) c[0] = c[1] = c[2] = top - c[0];
              if (assoc)
                for (int k = 0; k < 3; ++k) c[k] = straight(c[k]);
            }
            // 16-bit results are rounded to 8 bits through To8; 8-bit ones pass unchanged.
            auto to8 = [&](uint32_t v) { return wide ? To8(static_cast<uint16_t>(v)) : static_cast<uint8_t>(v); };
            if (f == PixelFormat8bppIndexed) {
              o[x] = to8(c[0]);
            } else if (f == PixelFormat24bppRGB) {
              // Written B, G, R, and A last in the 32bpp case, the byte order of the target
              // formats.
              o[x * 3] = to8(c[2]), o[x * 3 + 1] = to8(c[1]), o[x * 3 + 2] = to8(c[0]);
            } else {
              o[x * 4] = to8(c[2]), o[x * 4 + 1] = to8(c[1]), o[x * 4 + 2] = to8(c[0]), o[x * 4 + 3] = to8(a);
            }
          }
        }))
      return false;
  } else {
    // Everything else (YCbCr, CMYK, Lab, separate planes, other depths)
    // through libtiff's RGBA reader, rows as stored, stopping at the first
    // damaged strip or tile.
    char emsg[1024] = {};
    if (!TIFFRGBAImageOK(t, emsg)) return false;
    TIFFRGBAImage img;
    // stopOnError 1 makes the reader stop at the first damaged strip or tile.
    if (!TIFFRGBAImageBegin(&img, t, 1, emsg)) return false;
    // Requesting the file's own orientation leaves the rows as stored.
    img.req_orientation = img.orientation;
    std::vector<uint32_t, ZeroAlloc<uint32_t>> raster;
    bool got = false;
    try {
      // bad_alloc from the w x h raster is caught so TIFFRGBAImageEnd still runs.
      raster.resize(static_cast<size_t>(w) * h);
      got = TIFFRGBAImageGet(&img, raster.data(), w, h) != 0;
    } catch (const std::bad_alloc&) {
      got = false;
    }
    // Taken before TIFFRGBAImageEnd releases img.
    const bool alpha = img.alpha != 0;
    TIFFRGBAImageEnd(&img);
    if (!got) return false;
    // The RGBA reader gives grey as equal channels, so red alone serves as the index into the grey
    // ramp.
    const bool greyOut = !alpha && grey;
    if (!d.Allocate(static_cast<int>(w), static_cast<int>(h),
                    greyOut ? PixelFormat8bppIndexed : alpha ? PixelFormat32bppARGB : PixelFormat24bppRGB))
      return false;
    if (greyOut) {
      for (int i = 0; i < 256; ++i) d.palette.push_back(0xFF000000u | (i << 16) | (i << 8) | i);
      d.paletteFlags = 2;
    }
    for (uint32_t y = 0; y < h; ++y) {
      const uint32_t* s = raster.data() + static_cast<size_t>(y) * w;
      uint8_t* o = d.Row(static_cast<int>(y));
      for (uint32_t x = 0; x < w; ++x) {
        const uint32_t p = s[x];
        const int r = TIFFGetR(p), g = TIFFGetG(p), b = TIFFGetB(p), a = TIFFGetA(p);
        if (greyOut) {
          o[x] = static_cast<uint8_t>(r);
        } else if (alpha) {
          // The RGBA reader gives premultiplied colours.
          auto un = [a](int c) { return static_cast<uint8_t>(a ? std::min(255, (c * 255 + a / 2) / a) : 0); };
          o[x * 4] = un(b), o[x * 4 + 1] = un(g), o[x * 4 + 2] = un(r), o[x * 4 + 3] = static_cast<uint8_t>(a);
        } else {
          o[x * 3] = static_cast<uint8_t>(b), o[x * 3 + 1] = static_cast<uint8_t>(g), o[x * 3 + 2] = static_cast<uint8_t>(r);
        }
      }
    }
  }
  if (props) {
    props->clear();
    // Properties come from the current page's directory offset; the list is cleared first.
    ReadTiffProps(data, TIFFCurrentDirOffset(t), *props);
  }
  // The page count, like out, is written only on success.
  if (count) *count = pages;
  out = std::move(d);
  return true;
}

bool EncodeTIFF(const Source& src, int depth, int compression, std::vector<uint8_t>& out) {
  Quiet();
  if (src.width <= 0 || src.height <= 0) return false;
  // Depth 0 picks 32 for ARGB and PARGB sources and 24 for all others.
  if (depth == 0) depth = (src.format == PixelFormat32bppARGB || src.format == PixelFormat32bppPARGB) ? 32 : 24;
  if (depth != 24 && depth != 32) return false;
  if (compression != EncoderValueCompressionNone && compression != EncoderValueCompressionLZW) return false;
  std::vector<uint8_t> buf;
  // Write mode: out points at buf, so reads and seeks libtiff makes while writing see buf.
  MemFile mf{{}, &buf, 0};
  bool ok = true;
  {
    // The block closes the TIFF through Tif before buf is moved out, so any bytes written on close
    // reach buf first.
    Tif tif;
    tif.t = TIFFClientOpen("memory", "w", &mf, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc, MapProc, UnmapProc);
    if (!tif.t) return false;
    TIFF* t = tif.t;
    const int spp = depth / 8;
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(src.width));
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(src.height));
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, spp);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, compression == EncoderValueCompressionNone ? COMPRESSION_NONE : COMPRESSION_LZW);
    if (spp == 4) {
      // The fourth sample is declared as unassociated alpha.
      uint16_t types[1] = {EXTRASAMPLE_UNASSALPHA};
      TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, types);
    }
    // About 8 KiB a strip: width 1000 at 3 samples gives 8192 / 3000 = 2 rows; a row wider than
    // 8192 bytes gives 0, raised to 1.
    const uint32_t rows = std::max<uint32_t>(1, 8192 / static_cast<uint32_t>(src.width * spp));
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rows);
    std::vector<uint8_t> line(static_cast<size_t>(src.width) * spp);
    for (int y = 0; ok && y < src.height; ++y) {
      uint8_t* o = line.data();
      for (int x = 0; x < src.width; ++x, o += spp) {
        // Pixel gives packed ARGB; samples are written R, G, B, then A.
        const ARGB c = src.Pixel(x, y);
        o[0] = (c >> 16) & 0xFF, o[1] = (c >> 8) & 0xFF, o[2] = c & 0xFF;
        if (spp == 4) o[3] = c >> 24;
      }
      // The loop ends at the first row that fails to write.
      ok = TIFFWriteScanline(t, line.data(), static_cast<uint32_t>(y), 0) >= 0;
    }
    // Writes the page's directory; a failure there fails the encode.
    if (ok) ok = TIFFWriteDirectory(t) != 0;
  }
  if (!ok) return false;
  out = std::move(buf);
  return true;
}

}  // namespace plat::gp
