// The system clipboard through Qt (D19): publishes our images as image/png,
// image/bmp and Qt's image type and our text as UTF-8; offers other
// programs' images and text to the clipboard (platform/user/clipboard), and
// passes on Qt's change notices. Start() connects it; tests of the clipboard
// alone may call UseSystemClipboard.
#pragma once

#include <cstddef>
#include <string>

#include "platform/base/types.h"

namespace plat::backend {

// Starts Qt when needed and installs the system clipboard into the
// clipboard; later calls do nothing. False when Qt cannot start.
bool UseSystemClipboard();

// What another program's image data of the given MIME type becomes on our
// side: a packed DIB (40-byte header, bottom-up, BI_RGB); a valid BMP keeps
// its depth, anything else Qt reads becomes 24 bits, or 32 bits with alpha.
// 0 when the data cannot be read.
HGLOBAL DIBFromImageData(const std::string& mimeType, const void* data, size_t size);
// The bytes we publish for a packed DIB under "image/png" or "image/bmp";
// empty for an invalid block or another type.
std::string EncodeDIB(HGLOBAL dib, const std::string& mimeType);

}  // namespace plat::backend
