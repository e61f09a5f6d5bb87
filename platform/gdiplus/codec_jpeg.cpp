// JPEG through TurboJPEG: decoding (RGB, grey, CMYK/YCCK), encoding, lossless
// transforms, and the EXIF segment.
#include <turbojpeg.h>

#include <algorithm>
#include <cstring>

#include "platform/gdiplus/gp_codec.h"

namespace plat::gp {
namespace {

struct Tj {
  tjhandle h;
  explicit Tj(tjhandle v) : h(v) {}
  ~Tj() {
    if (h) tjDestroy(h);
  }
  Tj(const Tj&) = delete;
  Tj& operator=(const Tj&) = delete;
};

struct Markers {
  std::span<const uint8_t> exif;  // TIFF header onwards
  bool adobe = false;
  size_t app1At = 0, app1Len = 0;  // the EXIF segment (whole marker) when found
};

// Walks the marker segments before the first scan.
Markers ScanMarkers(std::span<const uint8_t> d) {
  Markers m;
  size_t i = 2;
  while (i + 4 <= d.size()) {
    if (d[i] != 0xFF) break;
    const uint8_t code = d[i + 1];
    if (code == 0xFF) {
      ++i;
      continue;
    }
    if (code == 0xD8 || (code >= 0xD0 && code <= 0xD7) || code == 0x01) {
      i += 2;
      continue;
    }
    if (code == 0xDA || code == 0xD9) break;
    const size_t len = (static_cast<size_t>(d[i + 2]) << 8) | d[i + 3];
    if (len < 2 || i + 2 + len > d.size()) break;
    const uint8_t* p = d.data() + i + 4;
    const size_t n = len - 2;
    if (code == 0xE1 && n >= 6 && std::memcmp(p, "Exif\0\0", 6) == 0 && m.exif.empty()) {
      m.exif = std::span<const uint8_t>(p + 6, n - 6);
      m.app1At = i;
      m.app1Len = len + 2;
    } else if (code == 0xEE && n >= 5 && std::memcmp(p, "Adobe", 5) == 0) {
      m.adobe = true;
    }
    i += 2 + len;
  }
  return m;
}

}  // namespace

bool DecodeJPEG(std::span<const uint8_t> data, Decoded& out, std::vector<PropItem>* props) {
  if (data.size() < 4 || data.size() > 0xFFFFFFFFu) return false;
  Tj tj(tjInitDecompress());
  if (!tj.h) return false;
  int w = 0, h = 0, sub = 0, cs = 0;
  if (tjDecompressHeader3(tj.h, data.data(), static_cast<unsigned long>(data.size()), &w, &h, &sub, &cs) != 0)
    return false;
  if (w <= 0 || h <= 0) return false;
  const Markers m = ScanMarkers(data);
  const int flags = TJFLAG_STOPONWARNING;
  Decoded d;
  d.target = out.target;
  // Straight into the rows, in whichever order they lie in memory.
  auto into = [&](int pf) {
    return tjDecompress2(tj.h, data.data(), static_cast<unsigned long>(data.size()), d.Lowest(), w, d.Pitch(), h, pf,
                         flags | (d.stride < 0 ? TJFLAG_BOTTOMUP : 0)) == 0;
  };
  if (cs == TJCS_GRAY) {
    for (int i = 0; i < 256; ++i) d.palette.push_back(0xFF000000u | (i << 16) | (i << 8) | i);
    d.paletteFlags = 2;
    if (!d.Allocate(w, h, PixelFormat8bppIndexed) || !into(TJPF_GRAY)) return false;
  } else if (cs == TJCS_CMYK || cs == TJCS_YCCK) {
    if (!d.Allocate(w, h, PixelFormat24bppRGB)) return false;
    PixelVec all;
    try {
      all.resize(static_cast<size_t>(w) * 4 * static_cast<size_t>(h));
    } catch (const std::bad_alloc&) {
      return false;
    }
    if (tjDecompress2(tj.h, data.data(), static_cast<unsigned long>(data.size()), all.data(), w, w * 4, h,
                      TJPF_CMYK, flags) != 0)
      return false;
    // Adobe files store the inks inverted.
    for (int y = 0; y < h; ++y) {
      const uint8_t* s = all.data() + static_cast<size_t>(y) * w * 4;
      uint8_t* o = d.Row(y);
      for (int x = 0; x < w; ++x, s += 4, o += 3) {
        int c = s[0], mm = s[1], yy = s[2], k = s[3];
        if (m.adobe) c = 255 - c, mm = 255 - mm, yy = 255 - yy, k = 255 - k;
        o[2] = static_cast<uint8_t>(((255 - c) * (255 - k) + 127) / 255);
        o[1] = static_cast<uint8_t>(((255 - mm) * (255 - k) + 127) / 255);
        o[0] = static_cast<uint8_t>(((255 - yy) * (255 - k) + 127) / 255);
      }
    }
  } else {
    if (!d.Allocate(w, h, PixelFormat24bppRGB) || !into(TJPF_BGR)) return false;
  }
  if (props) {
    props->clear();
    if (!m.exif.empty()) ParseExif(m.exif, *props);
  }
  out = std::move(d);
  return true;
}

bool EncodeJPEG(const Source& src, int quality, const std::vector<PropItem>& props, std::vector<uint8_t>& out) {
  if (src.width <= 0 || src.height <= 0) return false;
  quality = std::clamp(quality, 1, 100);
  Tj tj(tjInitCompress());
  if (!tj.h) return false;
  const uint8_t* pixels = src.scan0;
  int pitch = static_cast<int>(src.stride);
  int pf = TJPF_BGR, flags = 0;
  std::vector<uint8_t> tmp;
  const bool direct = src.format == PixelFormat24bppRGB || src.format == PixelFormat32bppARGB ||
                      src.format == PixelFormat32bppPARGB || src.format == PixelFormat32bppRGB;
  if (direct) {
    if (src.format != PixelFormat24bppRGB) pf = TJPF_BGRX;  // alpha dropped
    if (src.stride < 0) {
      pixels = src.Row(src.height - 1);
      pitch = static_cast<int>(-src.stride);
      flags = TJFLAG_BOTTOMUP;
    }
  } else {
    try {
      tmp.resize(static_cast<size_t>(src.width) * 3 * static_cast<size_t>(src.height));
    } catch (const std::bad_alloc&) {
      return false;
    }
    for (int y = 0; y < src.height; ++y) {
      uint8_t* o = tmp.data() + static_cast<size_t>(y) * src.width * 3;
      for (int x = 0; x < src.width; ++x, o += 3) {
        const ARGB c = src.Pixel(x, y);
        o[0] = c & 0xFF, o[1] = (c >> 8) & 0xFF, o[2] = (c >> 16) & 0xFF;
      }
    }
    pixels = tmp.data();
    pitch = src.width * 3;
  }
  if (pitch < 0) return false;
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  const int rc = tjCompress2(tj.h, pixels, src.width, pitch, src.height, pf, &buf, &size, TJSAMP_420, quality, flags);
  if (rc != 0 || !buf) {
    if (buf) tjFree(buf);
    return false;
  }
  const std::vector<uint8_t> app1 = BuildExifApp1(props);
  try {
    out.clear();
    out.reserve(size + app1.size());
    // After SOI and the JFIF segment.
    size_t at = 2;
    if (size > 6 && buf[2] == 0xFF && buf[3] == 0xE0) at = 4 + ((static_cast<size_t>(buf[4]) << 8) | buf[5]);
    if (at > size) at = 2;
    out.insert(out.end(), buf, buf + at);
    out.insert(out.end(), app1.begin(), app1.end());
    out.insert(out.end(), buf + at, buf + size);
  } catch (const std::bad_alloc&) {
    tjFree(buf);
    return false;
  }
  tjFree(buf);
  return true;
}

bool TransformJPEG(std::span<const uint8_t> jpeg, int transform, const std::vector<PropItem>* props,
                   std::vector<uint8_t>& out) {
  int op;
  switch (transform) {
    case EncoderValueTransformRotate90: op = TJXOP_ROT90; break;
    case EncoderValueTransformRotate180: op = TJXOP_ROT180; break;
    case EncoderValueTransformRotate270: op = TJXOP_ROT270; break;
    case EncoderValueTransformFlipHorizontal: op = TJXOP_HFLIP; break;
    case EncoderValueTransformFlipVertical: op = TJXOP_VFLIP; break;
    default: return false;
  }
  if (jpeg.size() < 4 || jpeg.size() > 0xFFFFFFFFu) return false;
  Tj tj(tjInitTransform());
  if (!tj.h) return false;
  tjtransform xf{};
  xf.op = op;
  xf.options = TJXOPT_PERFECT;
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  if (tjTransform(tj.h, jpeg.data(), static_cast<unsigned long>(jpeg.size()), 1, &buf, &size, &xf,
                  TJFLAG_STOPONWARNING) != 0 ||
      !buf) {
    if (buf) tjFree(buf);
    return false;
  }
  try {
    out.assign(buf, buf + size);
  } catch (const std::bad_alloc&) {
    tjFree(buf);
    return false;
  }
  tjFree(buf);
  if (props) {
    // The copied EXIF segment gives way to one made from the items.
    const Markers m = ScanMarkers(out);
    const std::vector<uint8_t> app1 = BuildExifApp1(*props);
    std::vector<uint8_t> r;
    if (m.app1Len) {
      r.assign(out.begin(), out.begin() + static_cast<ptrdiff_t>(m.app1At));
      r.insert(r.end(), app1.begin(), app1.end());
      r.insert(r.end(), out.begin() + static_cast<ptrdiff_t>(m.app1At + m.app1Len), out.end());
    } else {
      size_t at = 2;
      if (out.size() > 6 && out[2] == 0xFF && out[3] == 0xE0) at = 4 + ((static_cast<size_t>(out[4]) << 8) | out[5]);
      if (at > out.size()) at = 2;
      r.assign(out.begin(), out.begin() + static_cast<ptrdiff_t>(at));
      r.insert(r.end(), app1.begin(), app1.end());
      r.insert(r.end(), out.begin() + static_cast<ptrdiff_t>(at), out.end());
    }
    out = std::move(r);
  }
  return true;
}

}  // namespace plat::gp
