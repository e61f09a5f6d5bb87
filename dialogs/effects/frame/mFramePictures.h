// The pictures of the parameter dialogs' buttons, drawn once and shared:
// OK (a green tick with 确定), Cancel (a red cross with 取消) and Reset (an
// orange return arrow with 复位), 43 x 16; the zoom glyphs minus and plus,
// 16 x 16; the step triangles left and right, 12 x 20. 32-bit pictures with
// premultiplied alpha, transparent around the drawing.
#pragma once

#include "platform/runtime/core/stdpicture.h"

namespace mFramePictures {

plat::rt::Picture OkPicture();
plat::rt::Picture CancelPicture();
plat::rt::Picture ResetPicture();
plat::rt::Picture ZoomOutPicture();
plat::rt::Picture ZoomInPicture();
plat::rt::Picture StepDownPicture();
plat::rt::Picture StepUpPicture();

}  // namespace mFramePictures
