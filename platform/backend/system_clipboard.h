// The system clipboard through Qt (D19): publishes our images as image/png,
// image/bmp and Qt's image type and our text as UTF-8; hands other programs'
// picture bytes (by MIME type, undecoded) and text to the clipboard
// (platform/user/clipboard), which decodes the pictures, and passes on Qt's
// change notices. Start() connects it; tests of the clipboard
// alone may call UseSystemClipboard.
#pragma once

#include <string>

#include "platform/base/types.h"

namespace plat::backend {

// Starts Qt when needed and installs the system clipboard into the
// clipboard; later calls do nothing. False when Qt cannot start.
bool UseSystemClipboard();

// The bytes we publish for a packed DIB under "image/png" or "image/bmp";
// empty for an invalid block or another type.
std::string EncodeDIB(HGLOBAL dib, const std::string& mimeType);

}  // namespace plat::backend
