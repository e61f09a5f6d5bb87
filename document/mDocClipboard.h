// Cut, Copy and Paste of the document: the selection (the engine's process
// rectangle as the engine clamps it) goes to the clipboard as a bitmap, and
// a device-independent bitmap or a bitmap, whichever the clipboard lists
// first, is painted back at the selection's top-left corner, cut to the
// selection and never scaled.
#pragma once

#include <cstdint>

#include "platform/base/rect.h"

class cDIB;
class cDIBFilter;
class cClipBoard;

namespace mDocClipboard {

// The process rectangle as the engine clamps it (inclusive edges): negative
// left or top 0, right or bottom of 0 or less or beyond the image the last
// column or row, reversed edges swapped.
plat::RECT ClampedRect(const cDIBFilter& engine, const cDIB& image);

// Copies the selection (any selection of 1 x 1 or more; the whole image
// without one) to the clipboard as a bitmap. Nothing changes in the image.
void Copy(cDIB& image, const cDIBFilter& engine);
// Copy, then clear the selection to backColour through the engine (which
// raises its end-of-operation event, where the caller records the change).
void Cut(cDIB& image, cDIBFilter& engine, uint32_t backColour);
// Paints the clipboard picture into the image at the selection's top-left
// corner, cut to the selection. False when the clipboard holds no image or
// it does not decode (nothing changed); the caller then redraws and records
// the change only on true.
bool Paste(cDIB& image, const cDIBFilter& engine, const cClipBoard& clipboard);

}  // namespace mDocClipboard
