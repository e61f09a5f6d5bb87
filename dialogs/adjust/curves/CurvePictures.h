// The pictures of the curve editors and the curves dialog, drawn once:
// the point-mode and freehand-mode buttons (16 x 16) and the shear editor's
// handles (5 x 5: a black outline with a transparent inside, and a solid
// black square for the selected one). Premultiplied 32-bit pictures.
#pragma once

#include "platform/runtime/core/stdpicture.h"

namespace CurvePictures {

plat::rt::Picture PointModePicture();
plat::rt::Picture FreehandPicture();
plat::rt::Picture HandlePicture();
plat::rt::Picture SelectedHandlePicture();

}  // namespace CurvePictures
