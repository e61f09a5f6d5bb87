// A picture object of the run time from an encoded image held in a global
// memory block (the Copy command's BMP file image).
#pragma once

#include "platform/kernel/global.h"
#include "platform/runtime/core/stdpicture.h"

namespace mdlLoadPicFromArr {

// Nothing for a zero handle or an empty block (the block is not touched).
// Otherwise the block is read as a picture file (BMP, ICO, PNG, GIF, JPEG,
// TIFF) and released exactly once, whether or not it decodes; the handle
// then reads 0. A block that does not decode gives nothing. `release` asks
// for the release when the block cannot be read at all.
plat::rt::Picture LoadPictureFromHGlobal(plat::HGLOBAL& block, bool release);

}  // namespace mdlLoadPicFromArr
