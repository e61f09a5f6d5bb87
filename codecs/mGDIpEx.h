// Saving through the platform image encoders, the encoder lookup and the
// picture type names.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/guid.h"

class cDIB;

namespace mGDIpEx {

// Writes the image as picture type 2 (JPEG, quality 0..100), 3 (GIF), 4 (PNG,
// alpha kept straight) or 6 (TIFF, colour depth and compression). The file
// is replaced only when the encoder finished (the old one stays otherwise).
bool SaveImageGDIP(cDIB& image, const std::string& path, int32_t picType, int32_t quality = 75,
                   int32_t tiffDepth = 24, int32_t tiffCompression = 6);
// 1-based position of the encoder of the MIME type (clsid receives its class
// id), or -1 (clsid unchanged).
int32_t GetEncoderClsid(const std::string& mimeType, plat::CLSID& clsid);
// A NUL-terminated wide text.
std::string PtrToStringW(const char16_t* p);
plat::GUID GUIDFromString(const std::string& s);
// 0 "未知", 1 "BMP", 2 "JPG", 3 "GIF", 4 "PNG", 5 "TGA", 6 "TIFF", 7 "PCX"; else "".
std::string PicTypeName(int32_t code);

}  // namespace mGDIpEx
