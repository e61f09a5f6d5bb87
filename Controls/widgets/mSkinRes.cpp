/*
 * Loads the resource bytes, copies them into a global memory block for the image to decode, and
 * frees the block afterwards.
 */
#include "Controls/widgets/mSkinRes.h"

#include "image/mdlRes.h"
#include "platform/kernel/global.h"

namespace lumora::widgets {

bool LoadSkin(cDIB& into, int32_t id, std::string_view type) {
  std::vector<uint8_t> bytes;
  try {
    bytes = mdlRes::LoadResBytes(id, type);
  } catch (...) {
    return false;
  }
  if (bytes.empty()) return false;
  plat::HGLOBAL block = plat::GlobalFromBytes(bytes);
  bool ok = into.CreateFromPtr(block);
  plat::GlobalFree(block);
  return ok;
}

}  // namespace lumora::widgets
