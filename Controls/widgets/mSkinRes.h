// Decodes a custom resource holding an image file into an image; false (the
// image left empty) when the resource is missing or does not decode.
#pragma once

#include <string_view>

#include "image/cDIB.h"

namespace lumora::widgets {
bool LoadSkin(cDIB& into, int32_t id, std::string_view type);
}
