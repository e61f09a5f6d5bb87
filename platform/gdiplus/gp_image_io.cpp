// Images from files and streams through the codec back ends, frames,
// property items, the encoder list and saving.
#include <sys/stat.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstring>

#include "platform/gdiplus/gp_codec.h"
#include "platform/gdiplus/gp_internal.h"
#include "platform/kernel/files.h"
#include "platform/kernel/global.h"

namespace plat {

// Our own values for the formats, frame dimensions and encoders; the
// parameter GUIDs are the interface's.
const GUID ImageFormatUndefined{0x4C4D0000, 0x0001, 0x4C4D, {0x80, 0, 0, 0, 0, 0, 0, 0}};
const GUID ImageFormatMemoryBMP{0x4C4D0000, 0x0001, 0x4C4D, {0x80, 0, 0, 0, 0, 0, 0, 1}};
const GUID ImageFormatBMP{0x4C4D0000, 0x0001, 0x4C4D, {0x80, 0, 0, 0, 0, 0, 0, 2}};
const GUID ImageFormatEMF{0x4C4D0000, 0x0001, 0x4C4D, {0x80, 0, 0, 0, 0, 0, 0, 3}};
const GUID ImageFormatWMF{0x4C4D0000, 0x0001, 0x4C4D, {0x80, 0, 0, 0, 0, 0, 0, 4}};
const GUID ImageFormatJPEG{0x4C4D0000, 0x0001, 0x4C4D, {0x80, 0, 0, 0, 0, 0, 0, 5}};
const GUID ImageFormatPNG{0x4C4D0000, 0x0001, 0x4C4D, {0x80, 0, 0, 0, 0, 0, 0, 6}};
const GUID ImageFormatGIF{0x4C4D0000, 0x0001, 0x4C4D, {0x80, 0, 0, 0, 0, 0, 0, 7}};
const GUID ImageFormatTIFF{0x4C4D0000, 0x0001, 0x4C4D, {0x80, 0, 0, 0, 0, 0, 0, 8}};
const GUID ImageFormatEXIF{0x4C4D0000, 0x0001, 0x4C4D, {0x80, 0, 0, 0, 0, 0, 0, 9}};
const GUID ImageFormatIcon{0x4C4D0000, 0x0001, 0x4C4D, {0x80, 0, 0, 0, 0, 0, 0, 10}};
// Frame dimensions use 0x0002 in the second field where the formats use 0x0001, and EncoderClsid
// uses 0x0003, so the three families never compare equal.
const GUID FrameDimensionTime{0x4C4D0000, 0x0002, 0x4C4D, {0x80, 0, 0, 0, 0, 0, 0, 1}};
const GUID FrameDimensionPage{0x4C4D0000, 0x0002, 0x4C4D, {0x80, 0, 0, 0, 0, 0, 0, 2}};
const GUID EncoderQuality{0x1D5BE4B5, 0xFA4A, 0x452D, {0x9C, 0xDD, 0x5D, 0xB3, 0x51, 0x05, 0xE7, 0xEB}};
const GUID EncoderCompression{0xE09D739D, 0xCCD4, 0x44EE, {0x8E, 0xBA, 0x3F, 0xBF, 0x8B, 0xE4, 0xFC, 0x58}};
const GUID EncoderColorDepth{0x66087055, 0xAD66, 0x4C7C, {0x9A, 0x18, 0x38, 0xA2, 0x31, 0x0B, 0x83, 0x37}};
const GUID EncoderTransformation{0x8D0EB2D1, 0xA58E, 0x4EA8, {0xAA, 0x14, 0x10, 0x80, 0x74, 0xB7, 0xB6, 0xF9}};

namespace gp {

// Only bitmaps that came through a decoder count; codec state made later by StateOf leaves decoded
// false.
bool DecodedPixels(const BitmapObj& b) { return b.codec && b.codec->decoded; }

bool Decoded::Allocate(int w, int h, PixelFormat f) {
  if (w <= 0 || h <= 0) return false;
  // Bits per pixel come from bits 8 to 15 of the format value.
  const int bpp = (f >> 8) & 0xFF;
  // Rows are padded to 4 bytes: width 10 at 24 bpp gives (240 + 31) / 32 * 4 = 32 bytes; the
  // product with height is taken in 64 bits, so it cannot overflow before the kMaxBytes test.
  const int64_t s = ((static_cast<int64_t>(w) * bpp + 31) / 32) * 4;
  if (s * h > kMaxBytes) return false;
  if (target && target->fn) {
    BitmapData want;
    want.Width = static_cast<uint32_t>(w), want.Height = static_cast<uint32_t>(h), want.PixelFormat = f;
    ColorPalette pal;
    // At most 256 palette entries are offered to the target, with the flags as they stand before
    // this call.
    pal.Count = static_cast<uint32_t>(std::min<size_t>(palette.size(), 256));
    pal.Flags = paletteFlags;
    std::copy_n(palette.begin(), pal.Count, pal.Entries);
    // A target that declines falls back to own memory below; one that accepts must give a non-null
    // Scan0 and a row pitch of at least the unpadded row, 30 bytes for width 10 at 24 bpp, or the
    // whole allocation fails with no fallback.
    if (target->fn(target->context, &want, &pal)) {
      const int64_t pitch = want.Stride < 0 ? -static_cast<int64_t>(want.Stride) : want.Stride;
      if (!want.Scan0 || pitch < (static_cast<int64_t>(w) * bpp + 7) / 8) return false;
      // Any own memory from an earlier allocation is released; a negative Stride is kept as given,
      // so Row(y) steps to lower addresses for later rows.
      pixels = PixelVec();
      user = static_cast<uint8_t*>(want.Scan0);
      width = w, height = h, format = f, stride = want.Stride;
      // zeroed is set only when the target reports its memory as DecodeTargetZeroed.
      zeroed = want.Reserved == DecodeTargetZeroed;
      return true;
    }
  }
  try {
    pixels = PixelVec(static_cast<size_t>(s * h));
  } catch (const std::bad_alloc&) {
    return false;
  }
  width = w, height = h, format = f, stride = static_cast<int>(s);
  zeroed = true;
  return true;
}

ARGB Source::Pixel(int x, int y) const {
  const uint8_t* row = Row(y);
  switch (format) {
    // Straight ARGB is stored B, G, R, A in memory and read back unchanged.
    case PixelFormat32bppARGB: {
      const uint8_t* p = row + x * 4;
      return (static_cast<ARGB>(p[3]) << 24) | (p[2] << 16) | (p[1] << 8) | p[0];
    }
    case PixelFormat32bppPARGB: {
      const uint8_t* p = row + x * 4;
      const int a = p[3];
      // Zero alpha gives 0 whatever the colour bytes hold.
      if (!a) return 0;
      // Unpremultiplies with rounding and a cap at 255: channel 64 at alpha 128 gives (64 * 255 +
      // 64) / 128 = 128.
      auto un = [a](int c) { return static_cast<ARGB>(std::min(255, (c * 255 + a / 2) / a)); };
      return (static_cast<ARGB>(a) << 24) | (un(p[2]) << 16) | (un(p[1]) << 8) | un(p[0]);
    }
    case PixelFormat32bppRGB: {
      const uint8_t* p = row + x * 4;
      return 0xFF000000u | (p[2] << 16) | (p[1] << 8) | p[0];
    }
    case PixelFormat24bppRGB: {
      const uint8_t* p = row + x * 3;
      return 0xFF000000u | (p[2] << 16) | (p[1] << 8) | p[0];
    }
    default: {
      const int bpp = (format >> 8) & 0xFF;
      // 8 bpp reads one byte per pixel, 4 bpp the high nibble for even x and the low for odd, and
      // every other depth one bit per pixel, most significant bit first.
      const int v = bpp == 8 ? row[x] : bpp == 4 ? (row[x / 2] >> (x & 1 ? 0 : 4)) & 15 : (row[x / 8] >> (7 - x % 8)) & 1;
      // An index past the palette reads as opaque black instead of indexing out of range.
      return v < static_cast<int>(palette.size()) ? palette[static_cast<size_t>(v)] : 0xFF000000u;
    }
  }
}

Raw Sniff(std::span<const uint8_t> d) {
  // A signature matches only when the data is at least that long; the tests run in the order shown
  // and the first match wins, so empty data is Undefined.
  auto is = [&](std::initializer_list<uint8_t> sig) {
    return d.size() >= sig.size() && std::equal(sig.begin(), sig.end(), d.begin());
  };
  if (is({0xFF, 0xD8, 0xFF})) return Raw::JPEG;
  if (is({0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A})) return Raw::PNG;
  if (is({'G', 'I', 'F', '8', '7', 'a'}) || is({'G', 'I', 'F', '8', '9', 'a'})) return Raw::GIF;
  if (is({'I', 'I', 42, 0}) || is({'M', 'M', 0, 42})) return Raw::TIFF;
  if (is({'B', 'M'})) return Raw::BMP;
  if (is({0, 0, 1, 0}) || is({0, 0, 2, 0})) return Raw::Icon;
  return Raw::Undefined;
}

namespace {

// A BMP through Qt's reader, into a cleared picture of the size and format
// its header announces: rows the data does not reach (a file cut short,
// run-length data that ends early) and pixels a run skips read 0, as the
// own reader leaves them, instead of what the memory held before. The
// picture lies in `memory` (calloc: pages Qt never writes are not mapped).
// False when the reader does not fill that picture (one of its own would
// hold such rows unset).
bool ReadQtBmp(std::span<const uint8_t> data, PixelVec& memory, QImage& img) {
  // fromRawData wraps the caller's bytes without copying, and at most 0x7FFFFFFF of them are shown
  // to the reader.
  QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data.data()),
                                             static_cast<qsizetype>(std::min<size_t>(data.size(), 0x7FFFFFFF)));
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return false;
  QImageReader reader(&buffer, "BMP");
  const QSize size = reader.size();
  const QImage::Format format = reader.imageFormat();
  if (!size.isValid() || size.isEmpty() || format == QImage::Format_Invalid) return false;
  // The reader's own bound, which a picture of the caller's would skip: 4
  // bytes a pixel, whatever the format.
  const int64_t pixels = int64_t{size.width()} * size.height();
  if (const int mb = QImageReader::allocationLimit(); mb > 0 && pixels * 4 > int64_t{mb} << 20) return false;
  // The stride pads rows to 4 bytes for the announced format, the scanline alignment QImage uses
  // for its own pictures.
  const int64_t stride = (int64_t{size.width()} * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32 * 4;
  const int64_t bytesNeeded = stride * size.height();
  if (bytesNeeded > kMaxBytes) return false;
  memory = PixelVec(static_cast<size_t>(bytesNeeded));
  // This QImage does not own its pixels, so memory must outlive it, which DecodeQt arranges.
  img = QImage(memory.data(), size.width(), size.height(), static_cast<qsizetype>(stride), format);
  if (img.isNull()) return false;
  // The pointer, size and format checks catch a reader that replaced img with a picture of its
  // own.
  return reader.read(&img) && img.constBits() == memory.data() && img.size() == size && img.format() == format;
}

// BMP and icons the own readers refuse, through Qt's readers. Qt's icon
// reader refuses an icon whose data is cut short.
bool DecodeQt(std::span<const uint8_t> data, const char* fmt, Decoded& out) {
  PixelVec memory;  // outlives img, which may lie in it
  QImage img;
  if (std::strcmp(fmt, "BMP") == 0) {
    if (!ReadQtBmp(data, memory, img)) return false;
  } else if (!img.loadFromData(data.data(), static_cast<int>(std::min<size_t>(data.size(), 0x7FFFFFFF)), fmt)) {
    return false;
  }
  if (img.isNull()) return false;
  Decoded d;
  const int w = img.width(), h = img.height();
  // d has no target, so filling the palette after Allocate is fine; indexed rows copy as they are,
  // (w + 7) / 8 bytes for 1 bpp, whose most-significant-first bit order is what Source::Pixel
  // reads.
  if (img.format() == QImage::Format_Indexed8 || img.format() == QImage::Format_Mono) {
    const bool mono = img.format() == QImage::Format_Mono;
    if (!d.Allocate(w, h, mono ? PixelFormat1bppIndexed : PixelFormat8bppIndexed)) return false;
    for (QRgb c : img.colorTable()) d.palette.push_back(static_cast<ARGB>(c));
    for (int y = 0; y < h; ++y) std::memcpy(d.Row(y), img.constScanLine(y), mono ? (w + 7) / 8 : w);
  } else if (img.hasAlphaChannel()) {
    // ARGB32 rows hold 32-bit 0xAARRGGBB words with straight alpha, which on a little-endian host
    // is the B, G, R, A byte order that Source::Pixel reads for 32bppARGB, so rows copy whole.
    img = img.convertToFormat(QImage::Format_ARGB32);
    if (!d.Allocate(w, h, PixelFormat32bppARGB)) return false;
    for (int y = 0; y < h; ++y) std::memcpy(d.Row(y), img.constScanLine(y), static_cast<size_t>(w) * 4);
  } else {
    img = img.convertToFormat(QImage::Format_RGB32);
    if (!d.Allocate(w, h, PixelFormat24bppRGB)) return false;
    // Opaque pictures go through RGB32 and drop its fourth byte, giving 3-byte 24bppRGB pixels.
    for (int y = 0; y < h; ++y) {
      const uint8_t* s = img.constScanLine(y);
      uint8_t* o = d.Row(y);
      for (int x = 0; x < w; ++x) o[x * 3] = s[x * 4], o[x * 3 + 1] = s[x * 4 + 1], o[x * 3 + 2] = s[x * 4 + 2];
    }
  }
  // out is replaced only on success; any failure leaves it untouched.
  out = std::move(d);
  return true;
}

// JPEG, PNG, BMP and icons have one frame and fail for any other index; GIF and TIFF report their
// counts, and c.frames changes only on success. Only JPEG and TIFF fill props.
bool DecodeFrame(CodecState& c, uint32_t frame, Decoded& d, std::vector<PropItem>* props) {
  uint32_t count = 1;
  bool ok = false;
  switch (c.raw) {
    case Raw::JPEG: ok = frame == 0 && DecodeJPEG(c.source, d, props); break;
    case Raw::PNG: ok = frame == 0 && DecodePNG(c.source, d); break;
    case Raw::GIF: ok = DecodeGIF(c.source, frame, d, &count); break;
    case Raw::TIFF: ok = DecodeTIFF(c.source, frame, d, &count, props); break;
    case Raw::BMP: ok = frame == 0 && DecodeQt(c.source, "BMP", d); break;
    case Raw::Icon: ok = frame == 0 && DecodeQt(c.source, "ICO", d); break;
    default: return false;
  }
  if (ok) c.frames = count;
  return ok;
}

// scan0 is taken after own has been moved in, so it points into the bitmap's own memory, or at the
// caller's top row when the rows live there; the codec state is left alone.
void Adopt(BitmapObj& b, Decoded&& d) {
  b.width = d.width;
  b.height = d.height;
  b.format = d.format;
  b.stride = d.stride;
  b.own = std::move(d.pixels);
  b.scan0 = d.user ? d.user : b.own.data();
  b.palette = std::move(d.palette);
  b.paletteFlags = d.paletteFlags;
}

// `frame`: the frame of a GIF decoded first; the first when there is no such
// frame or it does not decode, as selecting it after the first would leave it.
Status LoadBytes(ByteVec&& bytes, GpImage* image, const UserTarget* target = nullptr, uint32_t frame = 0) {
  if (!image) return InvalidParameter;
  *image = GpImage();
  if (!Live()) return GdiplusNotInitialized;
  auto state = std::make_shared<CodecState>();
  state->raw = Sniff(bytes);
  if (state->raw == Raw::Undefined) return UnknownImageFormat;
  state->source = std::move(bytes);
  state->time = state->raw == Raw::GIF;
  Decoded d;
  // Only GIFs honour a starting frame; every other format decodes frame 0.
  if (state->raw != Raw::GIF) frame = 0;
  auto decode = [&](uint32_t which) {
    d = Decoded();
    // Only the JPEG, PNG and GIF decoders may write into the caller's memory; BMP, icons and TIFF
    // always use their own.
    if (state->raw == Raw::JPEG || state->raw == Raw::PNG || state->raw == Raw::GIF) d.target = target;
    try {
      return DecodeFrame(*state, which, d, &state->props) ? Ok : UnknownImageFormat;
    } catch (const std::bad_alloc&) {
      return OutOfMemory;
    }
  };
  Status s = decode(frame);
  // A GIF frame that fails is retried as frame 0 before the load gives up.
  if (s != Ok && frame != 0) s = decode(frame = 0);
  if (s != Ok) return s;
  // DecodeGIF falls back to frame 0 when there is no such frame, so frame 5 of a 3-frame GIF ends
  // with active 0.
  state->active = frame < state->frames ? frame : 0;
  auto b = std::make_unique<BitmapObj>();
  Adopt(*b, std::move(d));
  state->decoded = true;
  b->codec = std::move(state);
  return AddObject(std::move(b), image);
}

// Bitmaps made in memory get codec state lazily, marked MemoryBMP, with no source bytes and one
// frame; GdipSetPropertyItem relies on this.
CodecState& StateOf(BitmapObj& b) {
  if (!b.codec) {
    b.codec = std::make_shared<CodecState>();
    b.codec->raw = Raw::MemoryBMP;
  }
  return *b.codec;
}

// The encoders: BMP, JPEG, GIF, TIFF, PNG.
struct EncoderRow {
  const char16_t *name, *ext, *mime;
  const GUID* format;
};
// The order sets each encoder's CLSID, EncoderClsid of its index, and the index Encode switches
// on: 0 BMP, 1 JPEG, 2 GIF, 3 TIFF, 4 PNG; the count 5 is also written out in Encode and
// GdipGetImageEncodersSize.
constexpr EncoderRow kEncoders[] = {
    {u"Built-in BMP Codec", u"*.BMP;*.DIB;*.RLE", u"image/bmp", &ImageFormatBMP},
    {u"Built-in JPEG Codec", u"*.JPG;*.JPEG;*.JPE;*.JFIF", u"image/jpeg", &ImageFormatJPEG},
    {u"Built-in GIF Codec", u"*.GIF", u"image/gif", &ImageFormatGIF},
    {u"Built-in TIFF Codec", u"*.TIF;*.TIFF", u"image/tiff", &ImageFormatTIFF},
    {u"Built-in PNG Codec", u"*.PNG", u"image/png", &ImageFormatPNG},
};
CLSID EncoderClsid(int i) {
  return CLSID{0x4C4D0000, 0x0003, 0x4C4D, {0x80, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(i)}};
}
// Counts the terminator as well, so an empty string gives 1.
size_t Len16(const char16_t* s) {
  size_t n = 0;
  while (s[n]) ++n;
  return n + 1;
}

bool EncodeBMP(const Source& src, std::vector<uint8_t>& out) {
  // Formats with alpha keep it in an ARGB32 BMP; every other format, indexed included, becomes
  // RGB32. ARGB and QRgb share the 0xAARRGGBB layout, so Pixel's values are stored without
  // conversion.
  const bool alpha = src.format == PixelFormat32bppARGB || src.format == PixelFormat32bppPARGB;
  QImage img(src.width, src.height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (img.isNull()) return false;
  for (int y = 0; y < src.height; ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < src.width; ++x) row[x] = src.Pixel(x, y);
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!img.save(&buffer, "BMP")) return false;
  out.assign(bytes.begin(), bytes.end());
  return true;
}

Status Encode(GpImage image, const CLSID* clsid, const EncoderParameters* params, std::vector<uint8_t>& out) {
  auto b = Open(image);
  if (!b) return b.Fail();
  if (!clsid) return InvalidParameter;
  if (b->locked) return WrongState;
  int which = -1;
  for (int i = 0; i < 5; ++i)
    if (*clsid == EncoderClsid(i)) which = i;
  if (which < 0) return FileNotFound;  // no such encoder
  // Defaults: quality 75, colour depth by the source's format, LZW compression and no lossless
  // transform.
  int quality = 75, depth = 0, compression = EncoderValueCompressionLZW, transform = -1;
  if (params) {
    // Each parameter must carry exactly one LONG; any parameter not valid for the chosen encoder,
    // such as a quality for PNG or a quality above 100, refuses the whole call.
    if (params->Count > 4) return InvalidParameter;
    for (uint32_t i = 0; i < params->Count; ++i) {
      const EncoderParameter& p = params->Parameter[i];
      if (p.NumberOfValues != 1 || p.Type != EncoderParameterValueTypeLong || !p.Value) return InvalidParameter;
      int32_t v;
      std::memcpy(&v, p.Value, 4);
      if (which == 1 && p.Guid == EncoderQuality && v >= 0 && v <= 100) quality = v;
      else if (which == 1 && p.Guid == EncoderTransformation && v >= 13 && v <= 17) transform = v;
      else if (which == 3 && p.Guid == EncoderCompression && (v == 2 || v == 6)) compression = v;
      else if (which == 3 && p.Guid == EncoderColorDepth && (v == 24 || v == 32)) depth = v;
      else return InvalidParameter;
    }
  }
  // Quality 0 is accepted but encoded as 1.
  if (quality == 0) quality = 1;
  Source src;
  src.width = b->width;
  src.height = b->height;
  src.format = b->format;
  src.scan0 = b->scan0;
  // A negative stride from caller memory still works, since scan0 is the top row either way and
  // Source::Row steps by stride.
  src.stride = b->stride;
  src.palette = b->palette;
  static const std::vector<PropItem> none;
  // Bitmaps without codec state encode with no property items.
  const std::vector<PropItem>& props = b->codec ? b->codec->props : none;
  bool ok = false;
  try {
    switch (which) {
      case 0: ok = EncodeBMP(src, out); break;
      case 1:
        // A lossless transform works on the original JPEG bytes, not the pixels, so it needs a
        // bitmap loaded from a JPEG; the EXIF segment is rebuilt only when the items were changed,
        // and any failure reports InvalidParameter rather than GenericError.
        if (transform >= 0) {
          if (!b->codec || b->codec->raw != Raw::JPEG) return InvalidParameter;
          ok = TransformJPEG(b->codec->source, transform, b->codec->propsChanged ? &props : nullptr, out);
          if (!ok) return InvalidParameter;
        } else {
          ok = EncodeJPEG(src, quality, props, out);
        }
        break;
      case 2: ok = EncodeGIF(src, out); break;
      case 3: ok = EncodeTIFF(src, depth, compression, out); break;
      case 4: ok = EncodePNG(src, out); break;
    }
  } catch (const std::bad_alloc&) {
    return OutOfMemory;
  }
  return ok ? Ok : GenericError;
}

}  // namespace
}  // namespace gp

Status GdipLoadImageFromFile(const char* path, GpImage* image) {
  return GdipLoadImageFromFileInto(path, nullptr, nullptr, image);
}

Status GdipLoadImageFromFileInto(const char* path, DecodeTarget target, void* context, GpImage* image,
                                 uint32_t frame, DecodeProgress progress) {
  if (!image || !path) return InvalidParameter;
  *image = GpImage();
  if (!gp::Live()) return GdiplusNotInitialized;
  // Without a progress callback no clock is read and started stays -1.
  const double started = progress ? gp::ThreadNs() : -1;
  HANDLE h = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0);
  if (h == INVALID_HANDLE_VALUE || !h) return FileNotFound;
  DWORD high = 0;
  const DWORD low = GetFileSize(h, &high);
  // The size is assembled from both halves and refused above 0x7FFFFFFF before any memory is
  // taken, so the single ReadFile below always fits a DWORD.
  const uint64_t size = (static_cast<uint64_t>(high) << 32) | low;
  gp::ByteVec bytes;  // read into whole
  if (size > 0x7FFFFFFF) {
    CloseHandle(h);
    return OutOfMemory;
  }
  try {
    bytes.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    CloseHandle(h);
    return OutOfMemory;
  }
  DWORD done = 0;
  // An empty file skips the read; a short read shrinks the buffer to the bytes actually read.
  const BOOL ok = size == 0 || ReadFile(h, bytes.data(), static_cast<DWORD>(size), &done);
  CloseHandle(h);
  if (!ok) return Win32Error;
  bytes.resize(done);
  // The UserTarget is passed only when a target or a progress callback is given, and it lives
  // until LoadBytes returns.
  const gp::UserTarget user{target, context, progress, started};
  return gp::LoadBytes(std::move(bytes), image, target || progress ? &user : nullptr, frame);
}

Status GdipLoadImageFromStream(IStream* stream, GpImage* image) {
  if (!image || !stream) return InvalidParameter;
  *image = GpImage();
  if (!gp::Live()) return GdiplusNotInitialized;
  uint64_t pos = 0;
  STATSTG st;
  // Reads from the current position to the end; a failed Seek or Stat reports InvalidParameter,
  // and a size below the position or more than 0x7FFFFFFF bytes left reports OutOfMemory.
  if (stream->Seek(0, STREAM_SEEK_CUR, &pos) != S_OK || stream->Stat(&st) != S_OK) return InvalidParameter;
  if (st.cbSize < pos || st.cbSize - pos > 0x7FFFFFFF) return OutOfMemory;
  gp::ByteVec bytes;
  try {
    bytes.resize(static_cast<size_t>(st.cbSize - pos));
  } catch (const std::bad_alloc&) {
    return OutOfMemory;
  }
  ULONG_PTR got = 0;
  // A negative result from Read fails the call; a short read keeps only the bytes received.
  // Streams take no decode target.
  if (!bytes.empty() && stream->Read(bytes.data(), bytes.size(), &got) < 0) return InvalidParameter;
  bytes.resize(got);
  return gp::LoadBytes(std::move(bytes), image);
}

Status GdipLoadImageFromMemory(const void* data, size_t size, GpImage* image, DecodeTarget target, void* context) {
  // Null data is accepted only with size 0.
  if (!image || (!data && size)) return InvalidParameter;
  *image = GpImage();
  if (!gp::Live()) return GdiplusNotInitialized;
  if (size > 0x7FFFFFFF) return OutOfMemory;
  gp::ByteVec bytes;
  try {
    const auto* p = static_cast<const uint8_t*>(data);
    // The bytes are copied, so the caller's buffer need not outlive the image.
    bytes.assign(p, p + size);
  } catch (const std::bad_alloc&) {
    return OutOfMemory;
  }
  const gp::UserTarget user{target, context};
  return gp::LoadBytes(std::move(bytes), image, target ? &user : nullptr);
}

// Reads only headers and does not check initialization; data without a TIFF signature is refused
// before libtiff sees it.
Status GdipGetTiffPageSize(const void* data, size_t size, uint32_t* width, uint32_t* height, uint32_t* tileWidth,
                           uint32_t* tileHeight) {
  if (!data || !width || !height || !tileWidth || !tileHeight) return InvalidParameter;
  const std::span<const uint8_t> bytes(static_cast<const uint8_t*>(data), size);
  if (gp::Sniff(bytes) != gp::Raw::TIFF) return UnknownImageFormat;
  return gp::TiffPageSize(bytes, *width, *height, *tileWidth, *tileHeight) ? Ok : UnknownImageFormat;
}

Status GdipGetImageRawFormat(GpImage image, GUID* format) {
  auto b = gp::Open(image);
  if (!b || !format) return b.Fail();
  using gp::Raw;
  // A bitmap without codec state reports MemoryBMP.
  switch (b->codec ? b->codec->raw : Raw::MemoryBMP) {
    case Raw::MemoryBMP: *format = ImageFormatMemoryBMP; break;
    case Raw::BMP: *format = ImageFormatBMP; break;
    case Raw::JPEG: *format = ImageFormatJPEG; break;
    case Raw::PNG: *format = ImageFormatPNG; break;
    case Raw::GIF: *format = ImageFormatGIF; break;
    case Raw::TIFF: *format = ImageFormatTIFF; break;
    case Raw::Icon: *format = ImageFormatIcon; break;
    default: *format = ImageFormatUndefined; break;
  }
  return Ok;
}

Status GdipImageGetFrameDimensionsCount(GpImage image, uint32_t* count) {
  auto b = gp::Open(image);
  if (!b || !count) return b.Fail();
  *count = 1;
  return Ok;
}

Status GdipImageGetFrameDimensionsList(GpImage image, GUID* dimensions, uint32_t count) {
  auto b = gp::Open(image);
  if (!b || !dimensions || count != 1) return b.Fail();
  // GIFs list the time dimension; everything else, bitmaps made in memory included, lists the page
  // dimension.
  dimensions[0] = b->codec && b->codec->time ? FrameDimensionTime : FrameDimensionPage;
  return Ok;
}

Status GdipImageGetFrameCount(GpImage image, const GUID* dimension, uint32_t* count) {
  auto b = gp::Open(image);
  if (!b || !dimension || !count) return b.Fail();
  const bool time = b->codec && b->codec->time;
  if (*dimension != (time ? FrameDimensionTime : FrameDimensionPage)) return InvalidParameter;
  *count = b->codec ? b->codec->frames : 1;
  return Ok;
}

Status GdipImageSelectActiveFrame(GpImage image, const GUID* dimension, uint32_t index) {
  auto b = gp::Open(image);
  if (!b || !dimension) return b.Fail();
  const bool time = b->codec && b->codec->time;
  if (*dimension != (time ? FrameDimensionTime : FrameDimensionPage)) return InvalidParameter;
  const uint32_t frames = b->codec ? b->codec->frames : 1;
  // The index is checked before the lock, so an out-of-range index reports InvalidParameter even
  // on a locked bitmap.
  if (index >= frames) return InvalidParameter;
  if (b->locked) return WrongState;
  // A bitmap without codec state, whose only frame is 0, and a frame already active need no
  // decode.
  if (!b->codec || b->codec->active == index) return Ok;
  gp::Decoded d;
  try {
    // The frame is decoded again from the stored source into own memory, with no target and
    // without touching the property items; on failure the bitmap keeps its current pixels.
    if (!gp::DecodeFrame(*b->codec, index, d, nullptr)) return GenericError;
  } catch (const std::bad_alloc&) {
    return OutOfMemory;
  }
  gp::Adopt(*b, std::move(d));
  b->codec->active = index;
  return Ok;
}

Status GdipGetPropertyCount(GpImage image, uint32_t* count) {
  auto b = gp::Open(image);
  if (!b || !count) return b.Fail();
  *count = b->codec ? static_cast<uint32_t>(b->codec->props.size()) : 0;
  return Ok;
}

Status GdipGetPropertyIdList(GpImage image, uint32_t count, uint32_t* list) {
  auto b = gp::Open(image);
  if (!b || !list) return b.Fail();
  const size_t n = b->codec ? b->codec->props.size() : 0;
  // count must equal the item count exactly; with no codec state that count is 0 and the loop
  // never reaches b->codec.
  if (count != n) return InvalidParameter;
  for (size_t i = 0; i < n; ++i) list[i] = b->codec->props[i].id;
  return Ok;
}

namespace {
const gp::PropItem* FindProp(const gp::BitmapObj& b, uint32_t id) {
  if (!b.codec) return nullptr;
  for (const gp::PropItem& p : b.codec->props)
    if (p.id == id) return &p;
  return nullptr;
}
}  // namespace

Status GdipGetPropertyItemSize(GpImage image, uint32_t id, uint32_t* size) {
  auto b = gp::Open(image);
  if (!b || !size) return b.Fail();
  const gp::PropItem* p = FindProp(*b, id);
  if (!p) return PropertyNotFound;
  *size = static_cast<uint32_t>(sizeof(PropertyItem) + p->value.size());
  return Ok;
}

Status GdipGetPropertyItem(GpImage image, uint32_t id, uint32_t size, PropertyItem* buffer) {
  auto b = gp::Open(image);
  if (!b || !buffer) return b.Fail();
  const gp::PropItem* p = FindProp(*b, id);
  if (!p) return PropertyNotFound;
  if (size != sizeof(PropertyItem) + p->value.size()) return InvalidParameter;
  buffer->id = p->id;
  buffer->length = static_cast<uint32_t>(p->value.size());
  buffer->type = p->type;
  uint8_t* value = reinterpret_cast<uint8_t*>(buffer) + sizeof(PropertyItem);
  if (!p->value.empty()) std::memcpy(value, p->value.data(), p->value.size());
  // value points into the caller's own buffer, right after the header, so the item stays valid as
  // long as that buffer does.
  buffer->value = value;
  return Ok;
}

Status GdipSetPropertyItem(GpImage image, const PropertyItem* item) {
  auto b = gp::Open(image);
  // Values longer than 0xFFFF bytes are refused, and a null value is allowed only with length 0.
  if (!b || !item || (item->length && !item->value) || item->length > 0xFFFF) return b.Fail();
  gp::CodecState& c = gp::StateOf(*b);
  gp::PropItem p;
  p.id = item->id;
  p.type = item->type;
  const auto* v = static_cast<const uint8_t*>(item->value);
  p.value.assign(v, v + item->length);
  auto it = std::find_if(c.props.begin(), c.props.end(), [&](const gp::PropItem& q) { return q.id == p.id; });
  // An item with the same id is replaced in place, keeping its position; a new id is appended.
  if (it != c.props.end()) *it = std::move(p);
  else c.props.push_back(std::move(p));
  // Marks the items as changed, which makes a JPEG transform write a new EXIF segment from them.
  c.propsChanged = true;
  return Ok;
}

Status GdipRemovePropertyItem(GpImage image, uint32_t id) {
  auto b = gp::Open(image);
  if (!b) return b.Fail();
  // FindProp fails when there is no codec state, so b->codec is used only once the item is known
  // to exist; every item with the id is removed.
  if (!FindProp(*b, id)) return PropertyNotFound;
  auto& v = b->codec->props;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const gp::PropItem& q) { return q.id == id; }), v.end());
  b->codec->propsChanged = true;
  return Ok;
}

Status GdipGetImageEncodersSize(uint32_t* count, uint32_t* size) {
  if (!count || !size) return InvalidParameter;
  if (!gp::Live()) return GdiplusNotInitialized;
  size_t bytes = 0;
  for (const auto& e : gp::kEncoders)
    bytes += sizeof(ImageCodecInfo) + 2 * (gp::Len16(e.name) + gp::Len16(e.ext) + gp::Len16(e.mime) + gp::Len16(u"") * 2);
  *count = 5;
  *size = static_cast<uint32_t>(bytes);
  return Ok;
}

Status GdipGetImageEncoders(uint32_t count, uint32_t size, ImageCodecInfo* encoders) {
  if (!encoders) return InvalidParameter;
  uint32_t n = 0, need = 0;
  const Status s = GdipGetImageEncodersSize(&n, &need);
  if (s != Ok) return s;
  // The caller must ask for exactly five entries and give at least the size computed above.
  if (count != n || size < need) return InvalidParameter;
  // The strings are packed after the array of structs in the same buffer, in the order put is
  // called, which matches the size sum.
  auto* text = reinterpret_cast<char16_t*>(encoders + n);
  auto put = [&](const char16_t* s16) {
    const size_t len = gp::Len16(s16);
    std::memcpy(text, s16, len * 2);
    const char16_t* at = text;
    text += len;
    return at;
  };
  for (uint32_t i = 0; i < n; ++i) {
    const auto& e = gp::kEncoders[i];
    ImageCodecInfo& r = encoders[i];
    r = ImageCodecInfo();
    r.Clsid = gp::EncoderClsid(static_cast<int>(i));
    r.FormatID = *e.format;
    r.CodecName = put(e.name);
    r.DllName = put(u"");
    r.FormatDescription = put(u"");
    r.FilenameExtension = put(e.ext);
    r.MimeType = put(e.mime);
    r.Flags = 0x10007;  // encoder, decoder, supports bitmaps, built in
    r.Version = 1;
  }
  return Ok;
}

Status GdipSaveImageToStream(GpImage image, IStream* stream, const CLSID* encoder, const EncoderParameters* params) {
  if (!stream) return InvalidParameter;
  std::vector<uint8_t> out;
  // The image is encoded wholly in memory first, so a failed encode writes nothing to the stream.
  const Status s = gp::Encode(image, encoder, params, out);
  if (s != Ok) return s;
  ULONG_PTR written = 0;
  // A short write counts as failure; whatever was written stays in the stream.
  if (stream->Write(out.data(), out.size(), &written) != S_OK || written != out.size()) return Win32Error;
  return Ok;
}

Status GdipSaveImageToFile(GpImage image, const char* path, const CLSID* encoder, const EncoderParameters* params) {
  if (!path) return InvalidParameter;
  std::vector<uint8_t> out;
  // Encoding comes before the file is touched, so a failed encode leaves an existing file as it
  // was.
  const Status s = gp::Encode(image, encoder, params, out);
  if (s != Ok) return s;
  // A read-only file (no write permission bit, whoever runs us) stays.
  struct stat st;
  // When stat fails, as for a file that does not exist yet, the save goes ahead.
  if (::stat(path, &st) == 0 && (st.st_mode & 0222) == 0) return Win32Error;
  HANDLE h = CreateFile(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0);
  if (h == INVALID_HANDLE_VALUE || !h) return Win32Error;
  size_t at = 0;
  bool ok = true;
  while (ok && at < out.size()) {
    // Chunks of at most 1 GiB keep each WriteFile length within a DWORD.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(out.size() - at, 1u << 30));
    DWORD done = 0;
    ok = WriteFile(h, out.data() + at, chunk, &done) && done == chunk;
    at += chunk;
  }
  if (!CloseHandle(h)) ok = false;
  if (!ok) {
    // A failed write or close deletes the partly written file rather than leaving it behind.
    DeleteFile(path);
    return Win32Error;
  }
  return Ok;
}

}  // namespace plat
