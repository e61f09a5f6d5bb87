// Saving through the platform encoders.
#include "codecs/mGDIpEx.h"

#include <memory>
#include <vector>

#include "codecs/SafeWriter.h"
#include "image/cDIB.h"
#include "platform/gdiplus/gdiplus.h"
#include "platform/kernel/global.h"

using namespace plat;

namespace mGDIpEx {

std::string PtrToStringW(const char16_t* p) {
  std::string s;
  if (!p) return s;
  // Keeps only code units below 0x80 and drops the rest, which is enough for ASCII MIME types. A
  // null pointer gives "".
  for (; *p; ++p)
    if (*p < 0x80) s.push_back(static_cast<char>(*p));
  return s;
}

GUID GUIDFromString(const std::string& s) {
  GUID g;
  CLSIDFromString(s.c_str(), &g);
  return g;
}

// Returns the 1-based index of the first encoder whose MIME type matches, ignoring ASCII case, and
// fills clsid. Returns -1 when nothing matches or the list cannot be read.
int32_t GetEncoderClsid(const std::string& mimeType, CLSID& clsid) {
  uint32_t n = 0, size = 0;
  if (GdipGetImageEncodersSize(&n, &size) != Ok || n == 0 || size == 0) return -1;
  // The reported size covers the strings stored after the array, so the buffer is rounded up to
  // whole ImageCodecInfo entries.
  std::vector<ImageCodecInfo> buf((size + sizeof(ImageCodecInfo) - 1) / sizeof(ImageCodecInfo));
  if (GdipGetImageEncoders(n, static_cast<uint32_t>(buf.size() * sizeof(ImageCodecInfo)), buf.data()) != Ok) return -1;
  auto lower = [](std::string s) {
    for (char& c : s)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
  };
  for (uint32_t i = 0; i < n; ++i)
    if (lower(PtrToStringW(buf[i].MimeType)) == lower(mimeType)) {
      clsid = buf[i].Clsid;
      return static_cast<int32_t>(i + 1);
    }
  return -1;
}

std::string PicTypeName(int32_t code) {
  static const char* const names[] = {"未知", "BMP", "JPG", "GIF", "PNG", "TGA", "TIFF", "PCX"};
  // Codes 0 to 7 have names; any other code gives "".
  return code >= 0 && code <= 7 ? names[code] : "";
}

bool SaveImageGDIP(cDIB& image, const std::string& path, int32_t picType, int32_t quality, int32_t tiffDepth,
                   int32_t tiffCompression) {
  if (!image.hDib() || !image.lpBits()) return false;
  ULONG_PTR token = 0;
  GdiplusStartupInput in;
  if (GdiplusStartup(&token, &in, nullptr) != Ok) return false;
  // Shuts GDI+ down on every return once startup has succeeded.
  struct Session {
    ULONG_PTR t;
    ~Session() { GdiplusShutdown(t); }
  } session{token};

  cDIB copy;
  cDIB* work = &image;
  // Depths other than 24 and 32 bits are first painted into a 24-bit copy.
  if (image.ColorBit() != 24 && image.ColorBit() != 32) {
    if (!copy.Create(image.Width(), image.Height(), 24)) return false;
    image.Paint(copy.hdc(), 0, 0, 0, 0, 0, 0, 100);
    work = &copy;
  }
  // The pixels as they are held: straight alpha for 32 bits.
  const int w = work->Width(), h = work->Height();
  const int64_t stride = work->widthBytes();
  const plat::PixelFormat fmt = work->ColorBit() == 32 ? PixelFormat32bppARGB : PixelFormat24bppRGB;
  // Rows are stored bottom-up, so the top row is the last in memory and the negative stride walks
  // upward through it.
  uint8_t* top = work->lpBits() + (h - 1) * stride;
  GpBitmap bmp;
  if (GdipCreateBitmapFromScan0(w, h, static_cast<INT>(-stride), fmt, top, &bmp) != Ok) return false;
  // The bitmap is released when the function returns.
  Unique<GpImage> owner(bmp);

  const char* mime = picType == 2 ? "image/jpeg" : picType == 3 ? "image/gif" : picType == 4 ? "image/png"
                                                 : picType == 6 ? "image/tiff" : nullptr;
  CLSID clsid{};
  if (mime) GetEncoderClsid(mime, clsid);
  EncoderParameters params;
  int32_t v0 = 0, v1 = 0;
  if (picType == 2) {
    v0 = quality;
    params.Count = 1;
    // A single 4-byte value: the quality.
    params.Parameter[0] = {GUIDFromString("{1D5BE4B5-FA4A-452D-9CDD-5DB35105E7EB}"), 1, 4, &v0};
  } else if (picType == 6) {
    v0 = tiffCompression, v1 = tiffDepth;
    params.Count = 2;
    // Two 4-byte values: the compression first, then the depth.
    params.Parameter[0] = {GUIDFromString("{E09D739D-CCD4-44EE-8EBA-3FBF8BE4FC58}"), 1, 4, &v0};
    params.Parameter[1] = {GUIDFromString("{66087055-AD66-4C7C-9A18-38A2310B8337}"), 1, 4, &v1};
  }
  // Encoded into memory, then written through a temporary file.
  std::shared_ptr<IStream> stream;
  if (CreateStreamOnHGlobal(HGLOBAL(), TRUE, &stream) != S_OK || !stream) return false;
  if (GdipSaveImageToStream(bmp, stream.get(), &clsid, &params) != Ok) return false;
  const std::span<uint8_t> bytes = GlobalBytes(stream->Block());
  STATSTG st;
  stream->Stat(&st);
  // A reported stream size larger than the memory block fails the save.
  if (st.cbSize > bytes.size()) return false;
  SafeWriter out(path);
  // Only the cbSize bytes are written. Returns false if the file cannot be opened, written or
  // committed.
  return out.ok() && out.Write(bytes.data(), static_cast<size_t>(st.cbSize)) && out.Commit();
}

}  // namespace mGDIpEx
