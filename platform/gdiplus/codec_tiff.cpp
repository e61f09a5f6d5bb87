// TIFF through libtiff over memory: pages counted, a page decoded (palette
// and grey to indexed, the rest through libtiff's RGBA reader), and the
// encoder (RGB or RGBA, uncompressed or LZW).
#include <tiffio.h>

#include <algorithm>
#include <cstring>

#include "platform/gdiplus/gp_codec.h"

namespace plat::gp {
namespace {

struct MemFile {
  std::span<const uint8_t> in;
  std::vector<uint8_t>* out = nullptr;
  toff_t pos = 0;
};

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
int MapProc(thandle_t, tdata_t*, toff_t*) { return 0; }
void UnmapProc(thandle_t, tdata_t, toff_t) {}

struct Tif {
  TIFF* t = nullptr;
  ~Tif() {
    if (t) TIFFClose(t);
  }
};

void Quiet() {
  static bool done = false;
  if (done) return;
  TIFFSetErrorHandler(nullptr);
  TIFFSetWarningHandler(nullptr);
  done = true;
}

}  // namespace

bool DecodeTIFF(std::span<const uint8_t> data, uint32_t page, Decoded& out, uint32_t* count) {
  Quiet();
  if (data.size() < 8) return false;
  MemFile mf{data, nullptr, 0};
  Tif tif;
  tif.t = TIFFClientOpen("memory", "rm", &mf, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc, MapProc, UnmapProc);
  if (!tif.t) return false;
  TIFF* t = tif.t;
  const tdir_t pages = TIFFNumberOfDirectories(t);
  if (pages == 0 || page >= pages) return false;
  if (!TIFFSetDirectory(t, static_cast<tdir_t>(page))) return false;
  uint32_t w = 0, h = 0;
  uint16_t bps = 1, spp = 1, photo = 0, planar = PLANARCONFIG_CONTIG, extra = 0;
  uint16_t* extraTypes = nullptr;
  if (!TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w) || !TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h)) return false;
  TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bps);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
  TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(t, TIFFTAG_EXTRASAMPLES, &extra, &extraTypes);
  if (!TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &photo)) photo = spp >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
  if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
  if (static_cast<int64_t>(w) * 4 * h > kMaxBytes) return false;
  Decoded d;
  const bool simple = spp == 1 && planar == PLANARCONFIG_CONTIG && !TIFFIsTiled(t) &&
                      ((photo == PHOTOMETRIC_PALETTE && (bps == 1 || bps == 4 || bps == 8)) ||
                       ((photo == PHOTOMETRIC_MINISBLACK || photo == PHOTOMETRIC_MINISWHITE) && (bps == 1 || bps == 8)));
  if (simple) {
    const PixelFormat f = bps == 1 ? PixelFormat1bppIndexed : bps == 4 ? PixelFormat4bppIndexed : PixelFormat8bppIndexed;
    if (!d.Allocate(static_cast<int>(w), static_cast<int>(h), f)) return false;
    const int n = 1 << bps;
    if (photo == PHOTOMETRIC_PALETTE) {
      uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
      if (!TIFFGetField(t, TIFFTAG_COLORMAP, &r, &g, &b) || !r || !g || !b) return false;
      auto c8 = [](uint16_t v) { return static_cast<uint32_t>((v * 255u + 32767u) / 65535u); };
      for (int i = 0; i < n; ++i) d.palette.push_back(0xFF000000u | (c8(r[i]) << 16) | (c8(g[i]) << 8) | c8(b[i]));
    } else {
      for (int i = 0; i < n; ++i) {
        int v = i * 255 / (n - 1);
        if (photo == PHOTOMETRIC_MINISWHITE) v = 255 - v;
        d.palette.push_back(0xFF000000u | (v << 16) | (v << 8) | v);
      }
      d.paletteFlags = 2;
    }
    const tmsize_t line = TIFFScanlineSize(t);
    if (line <= 0 || line > d.stride) return false;
    std::vector<uint8_t> buf(static_cast<size_t>(line));
    for (uint32_t y = 0; y < h; ++y) {
      if (TIFFReadScanline(t, buf.data(), y, 0) < 0) return false;
      std::memcpy(d.Row(static_cast<int>(y)), buf.data(), static_cast<size_t>(line));
    }
  } else {
    char emsg[1024] = {};
    if (!TIFFRGBAImageOK(t, emsg)) return false;
    std::vector<uint32_t> raster;
    try {
      raster.resize(static_cast<size_t>(w) * h);
    } catch (const std::bad_alloc&) {
      return false;
    }
    if (!TIFFReadRGBAImageOriented(t, w, h, raster.data(), ORIENTATION_TOPLEFT, 0)) return false;
    const bool alpha = extra > 0;
    const bool grey = !alpha && (photo == PHOTOMETRIC_MINISBLACK || photo == PHOTOMETRIC_MINISWHITE);
    if (!d.Allocate(static_cast<int>(w), static_cast<int>(h),
                    grey ? PixelFormat8bppIndexed : alpha ? PixelFormat32bppARGB : PixelFormat24bppRGB))
      return false;
    if (grey) {
      for (int i = 0; i < 256; ++i) d.palette.push_back(0xFF000000u | (i << 16) | (i << 8) | i);
      d.paletteFlags = 2;
    }
    for (uint32_t y = 0; y < h; ++y) {
      const uint32_t* s = raster.data() + static_cast<size_t>(y) * w;
      uint8_t* o = d.Row(static_cast<int>(y));
      for (uint32_t x = 0; x < w; ++x) {
        const uint32_t p = s[x];
        const int r = TIFFGetR(p), g = TIFFGetG(p), b = TIFFGetB(p), a = TIFFGetA(p);
        if (grey) {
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
  if (count) *count = pages;
  out = std::move(d);
  return true;
}

bool EncodeTIFF(const Source& src, int depth, int compression, std::vector<uint8_t>& out) {
  Quiet();
  if (src.width <= 0 || src.height <= 0) return false;
  if (depth == 0) depth = (src.format == PixelFormat32bppARGB || src.format == PixelFormat32bppPARGB) ? 32 : 24;
  if (depth != 24 && depth != 32) return false;
  if (compression != EncoderValueCompressionNone && compression != EncoderValueCompressionLZW) return false;
  std::vector<uint8_t> buf;
  MemFile mf{{}, &buf, 0};
  bool ok = true;
  {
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
      uint16_t types[1] = {EXTRASAMPLE_UNASSALPHA};
      TIFFSetField(t, TIFFTAG_EXTRASAMPLES, 1, types);
    }
    const uint32_t rows = std::max<uint32_t>(1, 8192 / static_cast<uint32_t>(src.width * spp));
    TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, rows);
    std::vector<uint8_t> line(static_cast<size_t>(src.width) * spp);
    for (int y = 0; ok && y < src.height; ++y) {
      uint8_t* o = line.data();
      for (int x = 0; x < src.width; ++x, o += spp) {
        const ARGB c = src.Pixel(x, y);
        o[0] = (c >> 16) & 0xFF, o[1] = (c >> 8) & 0xFF, o[2] = c & 0xFF;
        if (spp == 4) o[3] = c >> 24;
      }
      ok = TIFFWriteScanline(t, line.data(), static_cast<uint32_t>(y), 0) >= 0;
    }
    if (ok) ok = TIFFWriteDirectory(t) != 0;
  }
  if (!ok) return false;
  out = std::move(buf);
  return true;
}

}  // namespace plat::gp
