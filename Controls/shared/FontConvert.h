// The drawing font (FontObject) to and from the run time's StdFont: the
// controls' Font properties, property bags and child controls hold StdFont,
// the drawing objects take FontObject.
#pragma once

#include <memory>

#include "image/FontObject.h"
#include "platform/runtime/core/stdfont.h"

// A bold font below weight 700 goes over as 700.
std::shared_ptr<plat::rt::StdFont> ToStdFont(const FontObject& f);
FontObject FromStdFont(const plat::rt::StdFont& s);
