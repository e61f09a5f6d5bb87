/*
 * Loads each marker picture from the resources at most once, keeping a failed load as nullptr.
 * PaintMarker then composes the picture over a solid block and copies the block to the target DC.
 */
#include "dialogs/adjust/colourmaps/mGradientMarkers.h"

#include <array>
#include <memory>
#include <vector>

#include "Controls/widgets/cDIB_Progress.h"
#include "image/cDIBPal.h"
#include "image/mdlRes.h"

namespace mGradientMarkers {

namespace {

// The decoded picture of id, nullptr when it cannot be read.
cDIB_Progress* Picture(int32_t id) {
  static std::array<std::unique_ptr<cDIB_Progress>, 4> pictures;
  // Marks an id as attempted, so a picture that fails to load is not read again on every paint.
  static std::array<bool, 4> tried{};
  if (id < 101 || id > 104) return nullptr;
  // Maps ids 101..104 onto slots 0..3; for example, 103 uses slot 2.
  const size_t k = static_cast<size_t>(id - 101);
  if (!tried[k]) {
    tried[k] = true;
    try {
      const std::vector<uint8_t> bytes = mdlRes::LoadResBytes(id, "GRADIENTPANELIMAGE");
      auto p = std::make_unique<cDIB_Progress>();
      cDIBPal pal;
      if (p->CreateFromPtr(bytes, pal)) pictures[k] = std::move(p);
    } catch (...) {
      // a missing picture leaves the plain block
    }
  }
  return pictures[k].get();
}

}  // namespace

void PaintMarker(plat::HDC dc, int32_t id, int32_t w, int32_t h, uint32_t back) {
  cDIB_Progress block;
  if (!block.Create(w, h, 32, back)) return;
  // The block is filled with back before the picture is blended onto it, so a missing picture
  // leaves the plain colour.
  if (cDIB_Progress* p = Picture(id)) p->AlphaPaintPicture(block.hdc(), 0, 0, p->Width(), p->Height(), 0, 0, -1, -1, 255);
  block.Paint(dc, 0, 0);
}

}  // namespace mGradientMarkers
