/*
 * Decodes BMP/DIB, icon/cursor and PNG data into top-down 0xAARRGGBB Pixels, encodes Pixels as
 * PNG, recognises a format from its leading bytes, reads declared sizes from headers alone, and
 * converts Base64. Each public decoder wraps an Impl function in a bad_alloc catch, so running out
 * of memory becomes a false result. Input lengths are checked against the span, and the pixel
 * count against kMaxPixels, before any pixel buffer is sized. DecodeIconFile calls DecodeDIB with
 * a height override and uses the returned rowsEnd to find the AND mask after the colour rows.
 * DeclaredSize calls IconEntry so that it measures the same entry the decoder would pick.
 */
#include "platform/runtime/core/picture_codec.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/gdiplus/gdiplus.h"

namespace plat::rt::codec {
namespace {

// Little-endian reads; the caller must ensure o + 1 (for U32, o + 3) lies inside the span. U32
// casts the top byte first so the shift by 24 is done in unsigned arithmetic.
uint32_t U16(std::span<const uint8_t> b, size_t o) { return b[o] | (b[o + 1] << 8); }
uint32_t U32(std::span<const uint8_t> b, size_t o) {
  return b[o] | (b[o + 1] << 8) | (b[o + 2] << 16) | (static_cast<uint32_t>(b[o + 3]) << 24);
}
// Big-endian read, used for PNG chunk lengths and IHDR fields.
uint32_t B32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// Always compared as a 64-bit width × height product, so the multiplication cannot overflow.
constexpr int64_t kMaxPixels = 1ll << 28;  // 1 GiB of ARGB at the most

// Counts the mask's trailing zero bits; e.g. 0x3E0 gives 5. A zero mask returns 0 at once instead
// of looping forever.
int Shift(uint32_t mask) {
  int s = 0;
  if (!mask) return 0;
  while (!(mask & 1)) mask >>= 1, ++s;
  return s;
}
// Maps a field already shifted down to 0..m onto 0..255 with rounding. With a 5-bit mask, m = 31:
// v = 31 gives (7905 + 15) / 31 = 255, and v = 16 gives (4080 + 15) / 31 = 132.
uint32_t Scale(uint32_t v, uint32_t mask) {
  if (!mask) return 0;
  uint32_t m = mask >> Shift(mask);
  return m ? (v * 255 + m / 2) / m : 0;
}

// RLE4 / RLE8 into palette indexes, bottom-up rows; absent pixels stay 0.
// Without idx the stream is only walked. False when the data ends before an
// end of bitmap or the end of the last row: such a picture is cut short.
bool DecodeRle(std::span<const uint8_t> d, int bits, int w, int h, std::vector<uint8_t>* idx) {
  // Zero-filled, so pixels skipped by a delta or an early end of line read as palette index 0.
  if (idx) idx->assign(static_cast<size_t>(w) * h, 0);
  int64_t x = 0, y = 0;
  size_t i = 0;
  // Writes only inside the picture. x still advances, so a run past the right edge is dropped
  // instead of wrapping into the next row.
  auto put = [&](int v) {
    if (idx && x < w && y < h) (*idx)[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(v);
    ++x;
  };
  while (i + 1 < d.size()) {
    uint8_t n = d[i], c = d[i + 1];
    i += 2;
    if (n) {
      // With no output buffer, or once past the last row, an encoded run only moves x.
      if (!idx || y >= h) {
        x += n;
        continue;
      }
      // In RLE4 the colour byte holds two indexes, high nibble first, used alternately; e.g. n =
      // 5, c = 0x12 gives 1, 2, 1, 2, 1.
      for (int k = 0; k < n; ++k) put(bits == 8 ? c : (k & 1 ? c & 15 : c >> 4));
      continue;
    }
    // Escape 0,0 ends the line; reaching h rows counts as a complete picture.
    if (c == 0) {
      x = 0;
      if (++y >= h) return true;
      continue;
    }
    // Escape 0,1 ends the bitmap.
    if (c == 1) return true;
    // Escape 0,2 is a delta: two more bytes move right and down. x is not clamped here, because
    // put ignores writes outside the picture.
    if (c == 2) {
      if (i + 1 >= d.size()) return false;
      x += d[i];
      y += d[i + 1];
      i += 2;
      if (y >= h) return true;
      continue;
    }
    // Any other c starts absolute mode: c literal indexes follow, two per byte in RLE4, padded to
    // an even byte count. For example, RLE4 with c = 5 uses 3 bytes, and i then advances by 4.
    size_t bytes = bits == 8 ? c : (c + 1) / 2;
    if (i + bytes > d.size()) return false;
    for (int k = 0; k < c; ++k) put(bits == 8 ? d[i + k] : (k & 1 ? d[i + k / 2] & 15 : d[i + k / 2] >> 4));
    i += (bytes + 1) & ~size_t(1);
  }
  // The data ran out before an end of bitmap or the end of the last row.
  return false;
}

}  // namespace

bool DecodeDIBImpl(std::span<const uint8_t> b, Pixels& out, int heightOverride, size_t* rowsEnd);

// Other exceptions propagate; only bad_alloc is turned into false.
bool DecodeDIB(std::span<const uint8_t> b, Pixels& out, int heightOverride, size_t* rowsEnd) {
  try {
    return DecodeDIBImpl(b, out, heightOverride, rowsEnd);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool DecodeDIBImpl(std::span<const uint8_t> b, Pixels& out, int heightOverride, size_t* rowsEnd) {
  // 40 bytes is the smallest header read. A header size larger than the buffer is refused.
  if (b.size() < 40) return false;
  uint32_t hs = U32(b, 0);
  if (hs < 40 || hs > b.size()) return false;
  // The height is signed: a negative value means the rows are stored top-down.
  int32_t w = static_cast<int32_t>(U32(b, 4)), h = static_cast<int32_t>(U32(b, 8));
  int bits = U16(b, 14);
  uint32_t comp = U32(b, 16), used = U32(b, 32);
  bool topDown = h < 0;
  // A non-zero heightOverride replaces the header's row count, but the direction still comes from
  // the header's sign. Negation is done in 64 bits so the most negative int32 does not overflow.
  int64_t rows = heightOverride ? heightOverride : (h < 0 ? -static_cast<int64_t>(h) : h);
  if (w <= 0 || rows <= 0 || static_cast<int64_t>(w) * rows > kMaxPixels) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
  uint32_t rm = 0, gm = 0, bm = 0, am = 0;
  size_t pos = hs;
  // With bit fields, the masks sit inside a header of 52 bytes or more (alpha at 56 or more); a
  // 40-byte header is followed by 12 bytes of masks, which pos then skips.
  if (comp == 3) {  // BI_BITFIELDS
    if (bits != 16 && bits != 32) return false;
    if (hs >= 52) {
      rm = U32(b, 40), gm = U32(b, 44), bm = U32(b, 48);
      if (hs >= 56) am = U32(b, 52);
    } else {
      if (pos + 12 > b.size()) return false;
      rm = U32(b, pos), gm = U32(b, pos + 4), bm = U32(b, pos + 8);
      pos += 12;
    }
  } else if (comp == 0) {
    // Uncompressed 16-bit data uses 5-5-5 masks. Uncompressed 24-bit and 32-bit data are read as
    // bytes and leave the masks at 0.
    if (bits == 16) rm = 0x7C00, gm = 0x3E0, bm = 0x1F;
  } else if (!((comp == 1 && bits == 8) || (comp == 2 && bits == 4))) {
    return false;
  }
  std::vector<uint32_t> pal;
  if (bits <= 8) {
    // A colour count of 0 means the full 2^bits table, and a larger count is clamped to it.
    // Entries are stored blue, green, red, reserved and are made opaque.
    size_t n = used ? std::min<uint32_t>(used, 1u << bits) : (1u << bits);
    if (pos + n * 4 > b.size()) return false;
    for (size_t k = 0; k < n; ++k)
      pal.push_back(0xFF000000u | (b[pos + 4 * k + 2] << 16) | (b[pos + 4 * k + 1] << 8) | b[pos + 4 * k]);
    pos += n * 4;
  }
  // The data must be there before the picture's memory is touched.
  const bool rle = comp == 1 || comp == 2;
  // Rows are padded to 4-byte multiples: w = 10 at 24 bits is 240 bits, and (240 + 31) / 32 × 4 =
  // 32 bytes.
  size_t stride = ((static_cast<size_t>(w) * bits + 31) / 32) * 4;
  // An RLE stream is walked once without output to prove it completes; otherwise every row must
  // fit in the buffer. Both checks come before out is resized.
  if (rle ? !DecodeRle(b.subspan(pos), bits, w, static_cast<int>(rows), nullptr) : pos + stride * rows > b.size())
    return false;
  out.width = w;
  out.height = static_cast<int>(rows);
  out.argb.assign(static_cast<size_t>(w) * rows, 0xFF000000u);
  // An index past the palette reads as opaque black.
  auto palAt = [&](uint32_t i) { return i < pal.size() ? pal[i] : 0xFF000000u; };
  if (rle) {
    std::vector<uint8_t> idx;
    if (!DecodeRle(b.subspan(pos), bits, w, static_cast<int>(rows), &idx)) return false;
    // RLE indexes are produced bottom-up, so row y lands at rows − 1 − y; topDown is not consulted
    // here.
    for (int64_t y = 0; y < rows; ++y)
      for (int x = 0; x < w; ++x)
        out.argb[(rows - 1 - y) * w + x] = palAt(idx[y * w + x]);
    // For RLE the end of the stream is not tracked, so the whole buffer is reported.
    if (rowsEnd) *rowsEnd = b.size();
    return true;
  }
  bool anyAlpha = false;
  for (int64_t r = 0; r < rows; ++r) {
    const uint8_t* s = b.data() + pos + stride * r;
    // Bottom-up files (positive height) are flipped so out is always top-down.
    uint32_t* d = &out.argb[(topDown ? r : rows - 1 - r) * w];
    for (int x = 0; x < w; ++x) {
      switch (bits) {
        // One bit per pixel; the most significant bit is the leftmost pixel.
        case 1: d[x] = palAt((s[x >> 3] >> (7 - (x & 7))) & 1); break;
        case 4: d[x] = palAt(x & 1 ? s[x >> 1] & 15 : s[x >> 1] >> 4); break;
        case 8: d[x] = palAt(s[x]); break;
        case 16: {
          uint32_t v = s[2 * x] | (s[2 * x + 1] << 8);
          d[x] = 0xFF000000u | (Scale((v & rm) >> Shift(rm), rm) << 16) |
                 (Scale((v & gm) >> Shift(gm), gm) << 8) | Scale((v & bm) >> Shift(bm), bm);
          break;
        }
        case 24: d[x] = 0xFF000000u | (s[3 * x + 2] << 16) | (s[3 * x + 1] << 8) | s[3 * x]; break;
        case 32: {
          uint32_t v = s[4 * x] | (s[4 * x + 1] << 8) | (s[4 * x + 2] << 16) |
                       (static_cast<uint32_t>(s[4 * x + 3]) << 24);
          if (comp == 3) {
            // Without an alpha mask, bit-field pixels are opaque.
            uint32_t a = am ? Scale((v & am) >> Shift(am), am) : 255;
            d[x] = (a << 24) | (Scale((v & rm) >> Shift(rm), rm) << 16) |
                   (Scale((v & gm) >> Shift(gm), gm) << 8) | Scale((v & bm) >> Shift(bm), bm);
          } else {
            // Plain 32-bit pixels are blue, green, red, alpha bytes; read little-endian, they
            // already form 0xAARRGGBB.
            d[x] = v;
            if (v >> 24) anyAlpha = true;
          }
          break;
        }
      }
    }
  }
  // 32-bit rows whose fourth bytes are all 0 are opaque.
  if (bits == 32 && comp == 0 && !anyAlpha)
    for (uint32_t& p : out.argb) p |= 0xFF000000u;
  // The offset of the first byte after the colour rows; DecodeIconFile reads the AND mask from
  // here.
  if (rowsEnd) *rowsEnd = pos + stride * rows;
  return true;
}

bool DecodeBmpFile(std::span<const uint8_t> f, Pixels& out) {
  // Past the two signature bytes the file header is not read: the DIB is taken to start at byte
  // 14.
  if (f.size() < 14 + 40 || f[0] != 'B' || f[1] != 'M') return false;
  return DecodeDIB(f.subspan(14), out);
}

namespace {

// The icon entry DecodeIconFile decodes: the one nearest to 32 x 32, then of
// the highest depth; -1 when no entry lies within the file.
int IconEntry(std::span<const uint8_t> f) {
  // The first word must be 0; type 1 is an icon and type 2 a cursor. All 16-byte entries must lie
  // within the file.
  if (f.size() < 6 || U16(f, 0) != 0) return -1;
  int type = U16(f, 2), count = U16(f, 4);
  if ((type != 1 && type != 2) || count == 0 || 6 + 16ull * count > f.size()) return -1;
  int best = -1;
  long bestScore = 0;
  for (int i = 0; i < count; ++i) {
    size_t e = 6 + 16 * i;
    // A stored width or height of 0 means 256.
    int w = f[e] ? f[e] : 256, h = f[e + 1] ? f[e + 1] : 256;
    uint32_t size = U32(f, e + 8), off = U32(f, e + 12);
    // An entry whose data lies outside the file is skipped. The test is written as size > f.size()
    // − off so it cannot overflow.
    if (off > f.size() || size > f.size() - off) continue;
    int depth = 0;
    // Depth is known only for DIB entries with a 40-byte header; PNG entries score depth 0.
    if (size >= 16 && U32(f, off) == 40) depth = U16(f, off + 14);
    // Nearest to 32 x 32 first, then the highest depth.
    long score = -(std::labs(w - 32) + std::labs(h - 32)) * 1000 + depth;
    // Because the comparison is strict, equal scores keep the earlier entry.
    if (best < 0 || score > bestScore) best = i, bestScore = score;
  }
  return best;
}

}  // namespace

bool DecodeIconFile(std::span<const uint8_t> f, IconImage& out) {
  const int best = IconEntry(f);
  if (best < 0) return false;
  const int type = U16(f, 2);
  size_t e = 6 + 16 * best;
  uint32_t size = U32(f, e + 8), off = U32(f, e + 12);
  // IconEntry already checked that off and size lie within f.
  std::span<const uint8_t> img = f.subspan(off, size);
  out.cursor = type == 2;
  // For cursors, the entry's words at offsets 4 and 6 are read as the hotspot; icons get 0,0.
  out.hotX = out.cursor ? static_cast<int>(U16(f, e + 4)) : 0;
  out.hotY = out.cursor ? static_cast<int>(U16(f, e + 6)) : 0;
  // For a PNG entry, the mask is derived from alpha: only fully transparent pixels are marked 1.
  if (img.size() >= 8 && img[0] == 0x89 && img[1] == 'P') {
    if (!DecodePng(img, out.color)) return false;
    out.mask.assign(out.color.argb.size(), 0);
    for (size_t k = 0; k < out.mask.size(); ++k) out.mask[k] = (out.color.argb[k] >> 24) == 0;
    return true;
  }
  if (img.size() < 40) return false;
  // The DIB's height counts the colour rows plus the mask rows, so half is decoded; e.g. 64 gives
  // 32 rows.
  int32_t h2 = static_cast<int32_t>(U32(img, 8));
  int rows = std::abs(h2) / 2;
  size_t end = 0;
  if (rows <= 0 || !DecodeDIB(img, out.color, rows, &end)) return false;
  int w = out.color.width;
  // A 32-bit entry counts as having alpha only if some pixel's alpha is not 0xFF. DecodeDIB has
  // already made an all-zero alpha channel opaque, so such an entry falls back to the mask.
  bool hasAlpha = U16(img, 14) == 32;
  if (hasAlpha) {
    bool any = false;
    for (uint32_t p : out.color.argb) any |= (p >> 24) != 0xFF;
    hasAlpha = any;
  }
  // The AND mask has 1 bit per pixel, with rows padded to 4 bytes: width 32 takes 4 bytes and
  // width 48 takes 8.
  size_t mstride = ((static_cast<size_t>(w) + 31) / 32) * 4;
  out.mask.assign(static_cast<size_t>(w) * rows, 0);
  // A mask that is missing or cut short leaves every mask byte 0, so every pixel stays visible.
  if (end + mstride * rows <= img.size()) {
    for (int r = 0; r < rows; ++r) {
      const uint8_t* s = img.data() + end + mstride * r;
      // Mask rows are stored bottom-up and are flipped to top-down here.
      for (int x = 0; x < w; ++x) out.mask[static_cast<size_t>(rows - 1 - r) * w + x] = (s[x >> 3] >> (7 - (x & 7))) & 1;
    }
  }
  // With real alpha, the mask is rebuilt from alpha and the AND bits are discarded. Otherwise,
  // masked pixels get alpha 0 but keep their colour bits.
  for (size_t k = 0; k < out.mask.size(); ++k) {
    if (hasAlpha) out.mask[k] = (out.color.argb[k] >> 24) == 0;
    else if (out.mask[k]) out.color.argb[k] &= 0x00FFFFFFu;
  }
  return true;
}

// ---- PNG ----------------------------------------------------------------------

namespace {

// The image data inflated a row at a time, so that a stream that ends early
// costs no more than the rows it holds.
class RowInflater {
 public:
  // The input vector must outlive the inflater, because z_ points into its buffer.
  explicit RowInflater(const std::vector<uint8_t>& in) {
    z_.next_in = const_cast<uint8_t*>(in.data());
    z_.avail_in = static_cast<uInt>(in.size());
    // If initialisation fails, live_ stays false: Next then returns false and the destructor skips
    // inflateEnd.
    live_ = inflateInit(&z_) == Z_OK;
  }
  ~RowInflater() {
    if (live_) inflateEnd(&z_);
  }
  RowInflater(const RowInflater&) = delete;
  RowInflater& operator=(const RowInflater&) = delete;
  // The next n bytes; false when the data ends first or is damaged.
  bool Next(uint8_t* out, size_t n) {
    if (!live_) return false;
    z_.next_out = out;
    z_.avail_out = static_cast<uInt>(n);
    while (z_.avail_out > 0) {
      const int rc = inflate(&z_, Z_NO_FLUSH);
      // The end of the stream counts as success only when it completes this request exactly.
      if (rc == Z_STREAM_END) return z_.avail_out == 0;
      // Any other code fails the row, including Z_BUF_ERROR when the input runs out.
      if (rc != Z_OK) return false;
    }
    return true;
  }

 private:
  z_stream z_{};
  bool live_ = false;
};

// Picks whichever of left, up and upper-left lies nearest to left + up − upper-left, breaking ties
// toward left, then up. For a = 10, b = 20, c = 15: p = 15, pa = 5, pb = 5, pc = 0, so c is
// chosen.
uint8_t Paeth(int a, int b, int c) {
  int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// Appends the length big-endian, the type, the data, then a CRC-32 over the type and data only.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  uint32_t n = static_cast<uint32_t>(data.size());
  uint8_t len[4] = {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
  out.insert(out.end(), len, len + 4);
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0, out.data() + start, static_cast<uInt>(out.size() - start));
  uint8_t c[4] = {uint8_t(crc >> 24), uint8_t(crc >> 16), uint8_t(crc >> 8), uint8_t(crc)};
  out.insert(out.end(), c, c + 4);
}

}  // namespace

bool DecodePngImpl(std::span<const uint8_t> f, Pixels& out, bool* monochrome);

bool DecodePng(std::span<const uint8_t> f, Pixels& out, bool* monochrome) {
  try {
    return DecodePngImpl(f, out, monochrome);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool DecodePngImpl(std::span<const uint8_t> f, Pixels& out, bool* monochrome) {
  static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
  if (f.size() < 8 || std::memcmp(f.data(), sig, 8) != 0) return false;
  size_t pos = 8;
  int w = 0, h = 0, depth = 0, ctype = -1;
  std::vector<uint8_t> idat;
  std::vector<uint32_t> pal;
  std::vector<uint8_t> trns;
  // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, hence the 12. CRCs
  // are not checked.
  while (pos + 12 <= f.size()) {
    uint32_t len = B32(f.data() + pos);
    // Written as a subtraction so that a huge len cannot overflow pos + 12 + len.
    if (len > f.size() - pos - 12) return false;
    const uint8_t* t = f.data() + pos + 4;
    const uint8_t* d = t + 4;
    if (!std::memcmp(t, "IHDR", 4)) {
      // The header comes first, once, and is 13 bytes long (as libpng requires).
      if (pos != 8 || len != 13) return false;
      w = static_cast<int>(B32(d)), h = static_cast<int>(B32(d + 4));
      depth = d[8], ctype = d[9];
      if (d[10] || d[11] || d[12]) return false;  // compression, filter, interlace
    } else if (!std::memcmp(t, "PLTE", 4)) {
      // Trailing bytes short of a full triple are ignored.
      for (uint32_t k = 0; k + 2 < len; k += 3) pal.push_back(0xFF000000u | (d[k] << 16) | (d[k + 1] << 8) | d[k + 2]);
    } else if (!std::memcmp(t, "tRNS", 4)) {
      // tRNS is kept raw and used only for palette images: byte k is the alpha of entry k.
      trns.assign(d, d + len);
    } else if (!std::memcmp(t, "IDAT", 4)) {
      // IDAT chunks are joined into one zlib stream. Unknown chunks are skipped, and anything
      // after IEND is never read.
      idat.insert(idat.end(), d, d + len);
    } else if (!std::memcmp(t, "IEND", 4)) {
      break;
    }
    pos += 12 + len;
  }
  // Without an IHDR, w and h stay 0 and the file is refused.
  if (w <= 0 || h <= 0 || static_cast<int64_t>(w) * h > kMaxPixels) return false;
  int channels;
  switch (ctype) {
    case 0: channels = 1; break;
    case 2: channels = 3; break;
    case 3: channels = 1; break;
    case 4: channels = 2; break;
    case 6: channels = 4; break;
    default: return false;
  }
  // Depth 8 is accepted for every colour type; depths 1, 2 and 4 only for grey and palette.
  bool okDepth = depth == 8 || ((ctype == 0 || ctype == 3) && (depth == 1 || depth == 2 || depth == 4));
  if (!okDepth) return false;
  // The distance the filters look back: the bytes in one pixel, or at least 1 for sub-byte depths.
  // RGBA at 8 bits gives 4; 2-bit grey gives 1.
  size_t bpp = std::max<size_t>(1, channels * depth / 8);
  // e.g. w = 5 in 2-bit grey is 10 bits, rounded up to 2 bytes.
  size_t stride = (static_cast<size_t>(w) * channels * depth + 7) / 8;
  // A deflate stream gives at most 1032 bytes for each of its bytes: data
  // that cannot fill the rows is refused before anything is allocated.
  if (static_cast<uint64_t>(stride) * h > (idat.size() + 1) * uint64_t{1032}) return false;
  RowInflater z(idat);
  // Each row is one filter-type byte plus stride bytes.
  std::vector<uint8_t> raw(stride + 1);
  // prev starts as zeros, standing in for the row above the first.
  std::vector<uint8_t> prev(stride, 0), cur(stride);
  out.width = w, out.height = h;
  out.argb.clear();
  out.argb.reserve(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y) {
    // A short or damaged stream fails the whole decode. out keeps the width, the height and the
    // rows decoded so far.
    if (!z.Next(raw.data(), raw.size())) return false;
    const uint8_t* s = raw.data();
    uint8_t ft = s[0];
    ++s;
    for (size_t i = 0; i < stride; ++i) {
      // a is left, b is above and c is upper-left, all taken from reconstructed bytes; bytes
      // before the first pixel count as 0.
      int a = i >= bpp ? cur[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      switch (ft) {
        case 0: cur[i] = s[i]; break;
        case 1: cur[i] = static_cast<uint8_t>(s[i] + a); break;
        case 2: cur[i] = static_cast<uint8_t>(s[i] + b); break;
        // The sum is formed in int, so it cannot wrap before it is halved.
        case 3: cur[i] = static_cast<uint8_t>(s[i] + (a + b) / 2); break;
        case 4: cur[i] = static_cast<uint8_t>(s[i] + Paeth(a, b, c)); break;
        default: return false;
      }
    }
    // argb grows one row at a time, so memory follows the rows actually decoded.
    out.argb.resize(static_cast<size_t>(y + 1) * w);
    uint32_t* d = &out.argb[static_cast<size_t>(y) * w];
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = cur.data() + x * channels * depth / 8;
      switch (ctype) {
        case 0:
        case 3: {
          int v;
          if (depth == 8) v = p[0];
          else {
            // Sub-byte pixels are packed high bits first. At depth 2, per = 4; for x = 5, sh = 8 −
            // 2 × 2 = 4, read from cur[1].
            int per = 8 / depth, sh = 8 - depth * (x % per + 1);
            v = (cur[x / per] >> sh) & ((1 << depth) - 1);
          }
          if (ctype == 3) {
            // An index past PLTE gives opaque black. A tRNS entry replaces only the alpha.
            d[x] = v < static_cast<int>(pal.size()) ? pal[v] : 0xFF000000u;
            if (v < static_cast<int>(trns.size())) d[x] = (d[x] & 0xFFFFFF) | (uint32_t(trns[v]) << 24);
          } else {
            // Stretches grey onto 0..255: at depth 4, value 5 gives 5 × 255 / 15 = 85.
            int g = v * 255 / ((1 << depth) - 1);
            d[x] = 0xFF000000u | (g << 16) | (g << 8) | g;
          }
          break;
        }
        case 2: d[x] = 0xFF000000u | (p[0] << 16) | (p[1] << 8) | p[2]; break;
        case 4: d[x] = (uint32_t(p[1]) << 24) | (p[0] << 16) | (p[0] << 8) | p[0]; break;
        case 6: d[x] = (uint32_t(p[3]) << 24) | (p[0] << 16) | (p[1] << 8) | p[2]; break;
      }
    }
    // The decoded row becomes the previous row, and cur's old contents are overwritten on the next
    // pass.
    std::swap(prev, cur);
  }
  if (monochrome) *monochrome = ctype == 0 && depth == 1;
  return true;
}

std::vector<uint8_t> EncodePng(const Pixels& p, PngKind kind) {
  // Grey1 writes 1-bit greyscale, Rgb writes 8-bit RGB, and Rgba writes 8-bit RGBA.
  int depth = kind == PngKind::Grey1 ? 1 : 8, ctype = kind == PngKind::Grey1 ? 0 : kind == PngKind::Rgb ? 2 : 6;
  int channels = kind == PngKind::Rgb ? 3 : kind == PngKind::Rgba ? 4 : 1;
  size_t stride = (static_cast<size_t>(p.width) * channels * depth + 7) / 8;
  // Each row's filter byte stays 0, so no filtering is applied; the zero fill also clears the
  // Grey1 bits before they are ORed in.
  std::vector<uint8_t> raw((stride + 1) * p.height, 0);
  for (int y = 0; y < p.height; ++y) {
    uint8_t* d = raw.data() + (stride + 1) * y + 1;
    const uint32_t* s = &p.argb[static_cast<size_t>(y) * p.width];
    for (int x = 0; x < p.width; ++x) {
      uint32_t v = s[x];
      if (kind == PngKind::Grey1) {
        // A pixel is set white when any of its RGB bits is non-zero; alpha is ignored.
        if ((v & 0xFFFFFF) != 0) d[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
      } else {
        d[x * channels] = static_cast<uint8_t>(v >> 16);
        d[x * channels + 1] = static_cast<uint8_t>(v >> 8);
        d[x * channels + 2] = static_cast<uint8_t>(v);
        if (kind == PngKind::Rgba) d[x * channels + 3] = static_cast<uint8_t>(v >> 24);
      }
    }
  }
  uLongf zlen = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> z(zlen);
  // compress2 shrinks zlen to the compressed length.
  compress2(z.data(), &zlen, raw.data(), static_cast<uLong>(raw.size()), 6);
  z.resize(zlen);
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
  std::vector<uint8_t> ihdr(13, 0);
  auto put32 = [&](size_t o, uint32_t v) {
    ihdr[o] = uint8_t(v >> 24), ihdr[o + 1] = uint8_t(v >> 16), ihdr[o + 2] = uint8_t(v >> 8), ihdr[o + 3] = uint8_t(v);
  };
  put32(0, static_cast<uint32_t>(p.width));
  put32(4, static_cast<uint32_t>(p.height));
  // IHDR bytes 10 to 12 stay 0: deflate compression, standard filtering, no interlace.
  ihdr[8] = static_cast<uint8_t>(depth);
  ihdr[9] = static_cast<uint8_t>(ctype);
  Chunk(out, "IHDR", ihdr);
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", {});
  return out;
}

// ---- Declared sizes ------------------------------------------------------------

namespace {

uint32_t B16(const uint8_t* p) { return (p[0] << 8) | p[1]; }

// A packed DIB's header as DecodeDIB reads it: 40 bytes or more (a core
// header of 12 is not read), a width above 0 and a height other than 0 (below
// 0 for rows top-down); an icon's DIB holds the mask's rows too.
bool DibSize(std::span<const uint8_t> b, bool icon, int64_t& w, int64_t& h) {
  // Applies the same header checks DecodeDIB makes before decoding.
  if (b.size() < 40 || U32(b, 0) < 40 || U32(b, 0) > b.size()) return false;
  w = static_cast<int32_t>(U32(b, 4));
  h = std::abs(static_cast<int64_t>(static_cast<int32_t>(U32(b, 8))));
  // An icon's DIB height also counts the mask rows, so it is halved, as DecodeIconFile does.
  if (icon) h /= 2;
  return w > 0 && h > 0;
}

// The IHDR, which DecodePng reads only as the first chunk: a file with
// another before IEND is refused, as the decoder refuses it.
bool PngSize(std::span<const uint8_t> f, int64_t& w, int64_t& h) {
  bool any = false;
  for (size_t pos = 8; pos + 12 <= f.size();) {
    const uint32_t len = B32(f.data() + pos);
    // A chunk that overruns the file ends the walk; the result then rests on whether an IHDR was
    // already seen.
    if (len > f.size() - pos - 12) break;
    const uint8_t* t = f.data() + pos + 4;
    if (!std::memcmp(t, "IEND", 4)) break;
    if (!std::memcmp(t, "IHDR", 4)) {
      if (pos != 8 || len != 13) return false;
      // t + 4 is the start of the chunk data: width first, then height.
      w = B32(t + 4), h = B32(t + 8);
      any = true;
    }
    pos += 12 + len;
  }
  return any;
}

// The logical screen, and the first frame, each side the larger: the decoder
// reads the frame's rows whole, also where they reach beyond the screen.
bool GifSize(std::span<const uint8_t> f, int64_t& w, int64_t& h) {
  if (f.size() < 13) return false;
  // The logical screen's width and height are at bytes 6 and 8.
  w = U16(f, 6), h = U16(f, 8);
  size_t pos = 13;
  // When the flag bit is set, a global colour table of 3 × 2^(n+1) bytes follows; low bits 7 give
  // 768 bytes.
  if (f[10] & 0x80) pos += 3 * (size_t{2} << (f[10] & 7));
  while (pos < f.size() && f[pos] == 0x21) {
    // An extension: its label, then sub-blocks up to an empty one.
    pos += 2;
    while (pos < f.size() && f[pos]) pos += 1 + f[pos];
    ++pos;
  }
  // 0x2C introduces an image descriptor; the frame's width and height are at +5 and +7.
  if (pos + 9 <= f.size() && f[pos] == 0x2C)
    w = std::max<int64_t>(w, U16(f, pos + 5)), h = std::max<int64_t>(h, U16(f, pos + 7));
  return true;
}

// The frame header, reached through the segments before the first scan;
// false when the scan or the end comes without one, when a second comes
// before the scan (libjpeg refuses such a file) or the walk meets anything
// else.
bool JpegSize(std::span<const uint8_t> f, int64_t& w, int64_t& h) {
  bool frame = false;
  // The walk starts after the two start-of-image bytes.
  for (size_t pos = 2; pos + 4 <= f.size();) {
    if (f[pos] != 0xFF) return false;
    const uint8_t m = f[pos + 1];
    // Extra 0xFF bytes before a marker are fill and are skipped one at a time.
    if (m == 0xFF) {
      ++pos;
      continue;
    }
    // These markers stand alone and carry no length field.
    if (m == 0x01 || (m >= 0xD0 && m <= 0xD8)) {
      pos += 2;
      continue;
    }
    if (m == 0xD9) return false;
    if (m == 0xDA) return frame && h > 0;  // a height given later (DNL) is not read
    // Every frame-header marker in this range except 0xC4, 0xC8 and 0xCC.
    if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
      if (frame || pos + 9 > f.size()) return false;
      // After the 2-byte length and a precision byte come the height, then the width, both
      // big-endian.
      h = B16(f.data() + pos + 5), w = B16(f.data() + pos + 7);
      frame = true;
    }
    // The length counts its own two bytes, so a value below 2 is refused.
    const size_t len = B16(f.data() + pos + 2);
    if (len < 2) return false;
    pos += 2 + len;
  }
  return false;
}

// The first page's width and length as the decoder's libtiff reads them, or
// its tiles' where larger (a tile's rows are decoded whole).
bool TiffSize(std::span<const uint8_t> f, int64_t& w, int64_t& h) {
  uint32_t pw = 0, ph = 0, tw = 0, th = 0;
  if (GdipGetTiffPageSize(f.data(), f.size(), &pw, &ph, &tw, &th) != Ok) return false;
  // Each side is the larger of the page value and the tile value.
  w = std::max(pw, tw), h = std::max(ph, th);
  return true;
}

}  // namespace

bool DeclaredSize(std::span<const uint8_t> f, int64_t& width, int64_t& height) {
  // The kind chooses the header reader; "wmf", "emf" and "" leave ok false.
  const std::string kind = Sniff(f);
  int64_t w = 0, h = 0;
  bool ok = false;
  if (kind == "bmp") {
    ok = f.size() >= 14 && DibSize(f.subspan(14), false, w, h);
  } else if (kind == "png") {
    ok = PngSize(f, w, h);
  } else if (kind == "ico" || kind == "cur") {
    if (const int best = IconEntry(f); best >= 0) {
      const size_t e = 6 + 16 * static_cast<size_t>(best);
      // IconEntry already checked that this offset and size lie within the file.
      const std::span<const uint8_t> img = f.subspan(U32(f, e + 12), U32(f, e + 8));
      ok = img.size() >= 8 && img[0] == 0x89 && img[1] == 'P' ? PngSize(img, w, h) : DibSize(img, true, w, h);
    }
  } else if (kind == "gif") {
    ok = GifSize(f, w, h);
  } else if (kind == "jpeg") {
    ok = JpegSize(f, w, h);
  } else if (kind == "tiff") {
    ok = TiffSize(f, w, h);
  }
  // width and height are left untouched when the size cannot be read.
  if (ok) width = w, height = h;
  return ok;
}

std::string Sniff(std::span<const uint8_t> f) {
  auto starts = [&](std::initializer_list<uint8_t> s) {
    if (f.size() < s.size()) return false;
    return std::equal(s.begin(), s.end(), f.begin());
  };
  if (starts({'B', 'M'})) return "bmp";
  if (starts({0x89, 'P', 'N', 'G'})) return "png";
  // The icon and cursor tests check the reserved word and the type word, little-endian.
  if (starts({0, 0, 1, 0})) return "ico";
  if (starts({0, 0, 2, 0})) return "cur";
  if (starts({'G', 'I', 'F', '8'})) return "gif";
  if (starts({0xFF, 0xD8, 0xFF})) return "jpeg";
  if (starts({'I', 'I', 42, 0}) || starts({'M', 'M', 0, 42})) return "tiff";
  if (starts({0xD7, 0xCD, 0xC6, 0x9A}) || starts({1, 0, 9, 0})) return "wmf";
  // The EMF test needs a first record of type 1 and the four bytes at offset 40.
  if (starts({1, 0, 0, 0}) && f.size() >= 44 && f[40] == ' ' && f[41] == 'E' && f[42] == 'M' && f[43] == 'F') return "emf";
  return "";
}

static const char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64Encode(std::span<const uint8_t> b) {
  std::string s;
  // Four characters for every three bytes, rounded up.
  s.reserve((b.size() + 2) / 3 * 4);
  for (size_t i = 0; i < b.size(); i += 3) {
    // Missing trailing bytes count as 0, and the characters they would fill become '='. Two input
    // bytes give three characters and one '='.
    uint32_t v = b[i] << 16 | (i + 1 < b.size() ? b[i + 1] << 8 : 0) | (i + 2 < b.size() ? b[i + 2] : 0);
    s += kB64[v >> 18];
    s += kB64[(v >> 12) & 63];
    s += i + 1 < b.size() ? kB64[(v >> 6) & 63] : '=';
    s += i + 2 < b.size() ? kB64[v & 63] : '=';
  }
  return s;
}

bool Base64Decode(std::string_view t, std::vector<uint8_t>& out) {
  out.clear();
  uint32_t acc = 0;
  int bits = 0;
  for (char c : t) {
    // '=' and whitespace are skipped wherever they appear.
    if (c == '=' || c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    const char* p = std::strchr(kB64, c);
    // strchr matches the terminating NUL when c is 0, hence the separate !c test.
    if (!p || !c) return false;
    acc = (acc << 6) | static_cast<uint32_t>(p - kB64);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      // Only the low 8 bits below the current bit count form each byte. Leftover bits at the end
      // are dropped; two characters give 12 bits, which is one byte.
      out.push_back(static_cast<uint8_t>(acc >> bits));
    }
  }
  return true;
}

}  // namespace plat::rt::codec
