// Pictures of the geometry dialogs, drawn once: the aspect link (a bracket
// over both size rows with a chain link beside it, 26 x 34) and the two flip
// buttons' arrows (24 x 24).
#pragma once

#include "platform/runtime/core/stdpicture.h"

namespace mGeometryPictures {

plat::rt::Picture LinkPicture();
plat::rt::Picture FlipHorizontalPicture();
plat::rt::Picture FlipVerticalPicture();

}  // namespace mGeometryPictures
