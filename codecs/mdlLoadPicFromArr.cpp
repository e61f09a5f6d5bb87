#include "codecs/mdlLoadPicFromArr.h"

#include <span>

#include "platform/base/errors.h"

namespace mdlLoadPicFromArr {

plat::rt::Picture LoadPictureFromHGlobal(plat::HGLOBAL& block, bool release) {
  if (!block || plat::GlobalSize(block) == 0) return nullptr;
  const size_t size = plat::GlobalSize(block);
  const auto* bytes = static_cast<const uint8_t*>(plat::GlobalLock(block));
  if (!bytes) {
    // No stream over the block: released here only when asked.
    if (release) {
      plat::GlobalFree(block);
      block = plat::HGLOBAL();
    }
    return nullptr;
  }
  plat::rt::Picture picture;
  try {
    picture = plat::rt::LoadPictureFromBytes(std::span<const uint8_t>(bytes, size));
  } catch (const plat::RuntimeError&) {
    picture = nullptr;
  }
  // The stream over the block owned it: released with the stream.
  plat::GlobalUnlock(block);
  plat::GlobalFree(block);
  block = plat::HGLOBAL();
  return picture;
}

}  // namespace mdlLoadPicFromArr
