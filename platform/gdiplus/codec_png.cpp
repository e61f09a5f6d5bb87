// PNG through libpng: every colour type and depth to the formats of D26, and
// the encoder (RGBA, RGB, palette).
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "platform/gdiplus/gp_codec.h"

namespace plat::gp {
namespace {

struct Reader {
  std::span<const uint8_t> data;
  size_t at = 0;
};

// Copies the next n bytes and advances the cursor. A request past the end raises a libpng error,
// which ends in ErrorFn's longjmp, so a truncated file fails the decode instead of reading beyond
// the span; at never exceeds the size, so the subtraction cannot wrap.
void ReadFn(png_structp png, png_bytep out, png_size_t n) {
  auto* r = static_cast<Reader*>(png_get_io_ptr(png));
  if (n > r->data.size() - r->at) png_error(png, "short");
  std::memcpy(out, r->data.data() + r->at, n);
  r->at += n;
}
// Errors jump back to the setjmp in ReadPng or WritePng and the message is dropped; warnings are
// ignored.
void ErrorFn(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void WarnFn(png_structp, png_const_charp) {}

// Everything a decode owns lives here rather than in ReadPng's locals, so after a longjmp the
// destructor still frees it; info is passed to libpng only when it was created.
struct ReadState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  Reader reader;
  Decoded d;
  PixelVec scratch;  // 2-bit palette rows expanded to bytes
  ~ReadState() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// All libpng calls of a decode; a libpng error comes back here as false.
bool ReadPng(ReadState& s) {
  // A libpng error comes back to this point a second time with a nonzero value; the function
  // returns false and DecodePNG's ReadState releases what was allocated.
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_set_read_fn(s.png, &s.reader, ReadFn);
  // libpng's own width and height limits are opened to the 31-bit range; DataCanFill and the
  // header check below bound the size instead.
  png_set_user_limits(s.png, 0x7FFFFFFF, 0x7FFFFFFF);
  // Ancillary chunks other than tRNS play no part in the picture: skipped
  // unread, so compressed text or profile chunks cost nothing.
  static const png_byte kSkip[] = "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0pHYs\0sBIT\0sCAL\0sPLT\0sRGB\0"
                                  "tEXt\0tIME\0zTXt\0";
  // Each name takes five bytes with its terminating zero, and the literal's own final zero adds
  // one: 17 names give sizeof 86, and 86 / 5 = 17.
  png_set_keep_unknown_chunks(s.png, PNG_HANDLE_CHUNK_NEVER, kSkip, static_cast<int>(sizeof kSkip / 5));
  // Unknown chunks not named in the list are never kept either.
  png_set_keep_unknown_chunks(s.png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
  // Caps the memory libpng may allocate for a single chunk at 1 MiB.
  png_set_chunk_malloc_max(s.png, 1 << 20);
  png_read_info(s.png, s.info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, type = 0, interlace = 0;
  png_get_IHDR(s.png, s.info, &w, &h, &depth, &type, &interlace, nullptr, nullptr);
  // Keeps both sizes within int, so the casts in Allocate and Row stay positive.
  if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
  const bool trns = png_get_valid(s.png, s.info, PNG_INFO_tRNS) != 0;
  PixelFormat f;
  bool twoBit = false;
  if (type == PNG_COLOR_TYPE_PALETTE) {
    png_colorp pal = nullptr;
    int n = 0;
    if (!png_get_PLTE(s.png, s.info, &pal, &n) || n <= 0) return false;
    png_bytep alpha = nullptr;
    int na = 0;
    png_color_16p tc = nullptr;
    if (trns) png_get_tRNS(s.png, s.info, &alpha, &na, &tc);
    // At most 256 entries are taken. tRNS gives alpha for the first na indices and the rest stay
    // opaque: with na = 2, entries 2 and up get 255. Flag bit 1 is set once any entry is not
    // opaque.
    for (int i = 0; i < n && i < 256; ++i) {
      const uint32_t a = (alpha && i < na) ? alpha[i] : 255;
      s.d.palette.push_back((a << 24) | (pal[i].red << 16) | (pal[i].green << 8) | pal[i].blue);
      if (a != 255) s.d.paletteFlags |= 1;
    }
    // There is no 2-bit target format, so 2-bit images go to 4bpp indexed; png_set_packing gives
    // one byte per index and pack() repacks them as nibbles.
    if (depth == 1) f = PixelFormat1bppIndexed;
    else if (depth <= 4) f = PixelFormat4bppIndexed, twoBit = depth == 2;
    else f = PixelFormat8bppIndexed;
    if (twoBit) png_set_packing(s.png);
  } else if ((type == PNG_COLOR_TYPE_GRAY) && !trns) {
    // Grey without tRNS becomes 8bpp indexed over a 256-step grey ramp, so each sample is its own
    // index; lower depths are scaled up to 8 bits by libpng, so 2-bit 3 becomes 255.
    f = PixelFormat8bppIndexed;
    for (int i = 0; i < 256; ++i) s.d.palette.push_back(0xFF000000u | (i << 16) | (i << 8) | i);
    s.d.paletteFlags = 2;
    if (depth < 8) png_set_expand_gray_1_2_4_to_8(s.png);
    if (depth == 16) png_set_scale_16(s.png);
  } else if (type == PNG_COLOR_TYPE_RGB && !trns) {
    f = PixelFormat24bppRGB;
    if (depth == 16) png_set_scale_16(s.png);
    // Rows come out as B, G, R, the byte order of the 24bpp target.
    png_set_bgr(s.png);
  } else {
    // Everything left (grey or RGB with tRNS, grey with alpha, RGBA) ends as B, G, R, A: tRNS
    // becomes an alpha channel, grey is widened to RGB, and an opaque filler byte is added only
    // when no alpha channel exists or will be made.
    f = PixelFormat32bppARGB;
    if (depth == 16) png_set_scale_16(s.png);
    if (depth < 8) png_set_expand_gray_1_2_4_to_8(s.png);
    if (trns) png_set_tRNS_to_alpha(s.png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(s.png);
    if (!(type & PNG_COLOR_MASK_ALPHA) && !trns) png_set_filler(s.png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(s.png);
  }
  // 7 for Adam7 interlacing, otherwise 1; the loop below must read every row once per pass.
  const int passes = png_set_interlace_handling(s.png);
  // Makes png_get_rowbytes report the row size after the transforms set above, not the stored
  // size.
  png_read_update_info(s.png, s.info);
  if (!s.d.Allocate(static_cast<int>(w), static_cast<int>(h), f)) return false;
  const size_t rowBytes = png_get_rowbytes(s.png, s.info);
  // Row by row (each pass over every row when interlaced): memory is touched
  // only as far as the data goes.
  const bool wholeScratch = twoBit && passes > 1;
  if (twoBit) {
    // After unpacking there is one byte per pixel, and pack() reads w bytes of each row.
    if (rowBytes < w) return false;
    s.scratch.resize(wholeScratch ? rowBytes * h : rowBytes);
  } else if (rowBytes > static_cast<size_t>(s.d.Pitch())) {
    return false;
  }
  // 2-bit indices (a byte each after unpacking) to the 4-bit row.
  auto pack = [&](png_uint_32 y, const uint8_t* in) {
    uint8_t* o = s.d.Row(static_cast<int>(y));
    for (png_uint_32 x = 0; x < w; ++x) {
      // An even x writes the high nibble and clears the low one, the next odd x fills the low one:
      // indices 1, 3, 2 give bytes 0x13 and 0x20.
      const uint8_t v = in[x] & 0x0F;
      if (x & 1) o[x / 2] |= v;
      else o[x / 2] = static_cast<uint8_t>(v << 4);
    }
  };
  for (int pass = 0; pass < passes; ++pass) {
    for (png_uint_32 y = 0; y < h; ++y) {
      if (!twoBit) {
        png_read_row(s.png, s.d.Row(static_cast<int>(y)), nullptr);
      } else if (wholeScratch) {
        png_read_row(s.png, s.scratch.data() + y * rowBytes, nullptr);
      } else {
        png_read_row(s.png, s.scratch.data(), nullptr);
        pack(y, s.scratch.data());
      }
    }
  }
  // Reads the chunks after the image data up to IEND; nullptr means they are not stored.
  png_read_end(s.png, nullptr);
  if (wholeScratch)
    for (png_uint_32 y = 0; y < h; ++y) pack(y, s.scratch.data() + y * rowBytes);
  return true;
}

// Whether the image data could hold the picture the header declares: a
// deflate stream gives at most 1032 bytes for each of its bytes, so a file
// whose data cannot fill its rows is refused before anything is allocated.
// Chunks are walked by their lengths only (libpng checks the rest).
bool DataCanFill(std::span<const uint8_t> d) {
  // Big-endian 32-bit read; every offset passed keeps its four bytes inside d.
  auto be32 = [&](size_t at) {
    return static_cast<uint32_t>(d[at]) << 24 | static_cast<uint32_t>(d[at + 1]) << 16 | d[at + 2] << 8 | d[at + 3];
  };
  // Offsets follow the fixed layout: 8-byte signature, the first chunk's type at 12, then IHDR
  // width at 16, height at 20, depth at 24 and colour type at 25. Shorter data, or data not
  // opening with IHDR, is let through for libpng to refuse.
  if (d.size() < 33 || std::memcmp(d.data() + 12, "IHDR", 4) != 0) return true;
  const uint64_t w = be32(16), h = be32(20);
  const int depth = d[24], type = d[25];
  // Samples per pixel by colour type: RGB 3, grey with alpha 2, RGBA 4, grey and palette 1.
  const int channels = type == 2 ? 3 : type == 4 ? 2 : type == 6 ? 4 : 1;
  uint64_t idat = 0;
  // A chunk is length, type, data and CRC, so the next one starts 12 + len bytes on; the walk ends
  // at IEND or at a chunk cut off by the end of the data.
  for (size_t at = 8; at + 8 <= d.size();) {
    const uint64_t len = be32(at);
    const bool image = std::memcmp(d.data() + at + 4, "IDAT", 4) == 0;
    if (std::memcmp(d.data() + at + 4, "IEND", 4) == 0) break;
    // Only bytes actually present count, so a truncated IDAT adds what is there and ends the walk.
    const uint64_t there = std::min<uint64_t>(len, d.size() - at - 8);
    if (image) idat += there;
    if (there < len) break;
    at += 12 + len;
  }
  // The pixels' bits, whatever the interlacing: w x h x bits per pixel.
  const uint64_t pixelBits = static_cast<uint64_t>(channels) * depth;
  // The +1 leaves a small allowance when no IDAT was found.
  const uint64_t most = (idat + 1) * 1032 * 8;  // bits the data can inflate to
  // Dividing instead of multiplying keeps 32-bit sizes from overflowing: for 100 x 100 RGBA at 8
  // bits and no IDAT, most is 8256, 8256 / 32 / 100 = 2, and 100 > 2 is refused.
  return pixelBits == 0 || w == 0 || h <= most / pixelBits / w;
}

// Sink for WriteFn; failed records that growing the vector ran out of memory.
struct Writer {
  std::vector<uint8_t>* out;
  bool failed = false;
};
// Appends n bytes. bad_alloc is caught here and turned into a libpng error, so no C++ exception
// unwinds through libpng's frames.
void WriteFn(png_structp png, png_bytep data, png_size_t n) {
  auto* w = static_cast<Writer*>(png_get_io_ptr(png));
  try {
    w->out->insert(w->out->end(), data, data + n);
  } catch (const std::bad_alloc&) {
    w->failed = true;
    png_error(png, "memory");
  }
}
void FlushFn(png_structp) {}

// Owns the encode's objects for the same reason as ReadState: a longjmp out of WritePng skips no
// destructor.
struct WriteState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  Writer writer;
  std::vector<uint8_t> row;
  ~WriteState() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

bool WritePng(WriteState& s, const Source& src) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_set_write_fn(s.png, &s.writer, WriteFn, FlushFn);
  // Bit 0x10000 of the format marks an indexed format; bits 8 to 15 give the bits per pixel.
  const bool indexed = (src.format & 0x10000) != 0;
  const bool alpha = src.format == PixelFormat32bppARGB || src.format == PixelFormat32bppPARGB;
  const int bpp = (src.format >> 8) & 0xFF;
  const uint32_t w = static_cast<uint32_t>(src.width), h = static_cast<uint32_t>(src.height);
  if (indexed) {
    png_set_IHDR(s.png, s.info, w, h, bpp, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> pal;
    std::vector<png_byte> trans;
    bool anyAlpha = false;
    for (ARGB c : src.palette) {
      pal.push_back({static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8), static_cast<png_byte>(c)});
      trans.push_back(static_cast<png_byte>(c >> 24));
      anyAlpha |= (c >> 24) != 255;
    }
    // An empty palette still gets one black entry, so a PLTE chunk can be written.
    if (pal.empty()) pal.push_back({0, 0, 0});
    png_set_PLTE(s.png, s.info, pal.data(), static_cast<int>(std::min<size_t>(pal.size(), 256)));
    // tRNS is written only when some entry is not fully opaque.
    if (anyAlpha) png_set_tRNS(s.png, s.info, trans.data(), static_cast<int>(trans.size()), nullptr);
  } else {
    png_set_IHDR(s.png, s.info, w, h, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  }
  png_write_info(s.png, s.info);
  // Indexed rows are copied packed, ceil(w x bpp / 8) bytes, so w = 5 at 4 bpp needs 3; direct
  // rows become 8-bit RGB or RGBA.
  const size_t rowBytes = indexed ? (static_cast<size_t>(w) * bpp + 7) / 8 : static_cast<size_t>(w) * (alpha ? 4 : 3);
  s.row.resize(rowBytes);
  for (int y = 0; y < src.height; ++y) {
    const uint8_t* in = src.Row(y);
    uint8_t* o = s.row.data();
    if (indexed) {
      std::memcpy(o, in, rowBytes);
    } else if (src.format == PixelFormat32bppARGB) {
      // Source bytes are B, G, R, A; PNG takes R, G, B, A.
      for (uint32_t x = 0; x < w; ++x, in += 4, o += 4) o[0] = in[2], o[1] = in[1], o[2] = in[0], o[3] = in[3];
    } else if (src.format == PixelFormat32bppPARGB) {
      for (uint32_t x = 0; x < w; ++x, in += 4, o += 4) {
        const int a = in[3];
        // Undoes premultiplication with rounding, clamped to 255: c = 64 at a = 128 gives (16320 +
        // 64) / 128 = 128, and a = 0 gives 0.
        auto un = [a](int c) { return static_cast<uint8_t>(a ? std::min(255, (c * 255 + a / 2) / a) : 0); };
        o[0] = un(in[2]), o[1] = un(in[1]), o[2] = un(in[0]), o[3] = static_cast<uint8_t>(a);
      }
    } else if (src.format == PixelFormat24bppRGB) {
      for (uint32_t x = 0; x < w; ++x, in += 3, o += 3) o[0] = in[2], o[1] = in[1], o[2] = in[0];
    } else {
      // Any other direct format is read as four bytes a pixel and written as RGB, the fourth byte
      // dropped.
      for (uint32_t x = 0; x < w; ++x, in += 4, o += 3) o[0] = in[2], o[1] = in[1], o[2] = in[0];
    }
    png_write_row(s.png, s.row.data());
  }
  png_write_end(s.png, s.info);
  return !s.writer.failed;
}

}  // namespace

bool DecodePNG(std::span<const uint8_t> data, Decoded& out) {
  // The signature is checked first; DataCanFill then refuses impossible sizes before libpng or
  // Allocate reserve memory.
  if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0) return false;
  if (!DataCanFill(data)) return false;
  ReadState s;
  s.reader.data = data;
  // Carries out.target into the new image before ReadPng calls Allocate.
  s.d.target = out.target;
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorFn, WarnFn);
  if (!s.png) return false;
  s.info = png_create_info_struct(s.png);
  if (!s.info) return false;
  bool ok = false;
  // Catches bad_alloc from Allocate or the scratch buffer; out is replaced only on success.
  try {
    ok = ReadPng(s);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (!ok) return false;
  out = std::move(s.d);
  return true;
}

bool EncodePNG(const Source& src, std::vector<uint8_t>& out) {
  if (src.width <= 0 || src.height <= 0) return false;
  const int bpp = (src.format >> 8) & 0xFF;
  // Indexed sources must have 1, 4 or 8 bits per pixel.
  if ((src.format & 0x10000) && bpp != 1 && bpp != 4 && bpp != 8) return false;
  std::vector<uint8_t> buf;
  WriteState s;
  // Output goes to a local buffer, so out is left untouched on failure.
  s.writer.out = &buf;
  s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorFn, WarnFn);
  if (!s.png) return false;
  s.info = png_create_info_struct(s.png);
  if (!s.info) return false;
  bool ok = false;
  try {
    ok = WritePng(s, src);
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  if (!ok) return false;
  out = std::move(buf);
  return true;
}

}  // namespace plat::gp
