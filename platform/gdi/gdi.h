// The GDI of the platform layer: everything the program calls.
#pragma once

#include "platform/gdi/gdi_core.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_text.h"
#include "platform/gdi/olepicture.h"
#include "platform/gdi/syscolor.h"
