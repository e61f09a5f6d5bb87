// Arbitrary bytes as property-bag text and as a picture file. Text that
// parses must write back to text that parses to the same number of items;
// pictures either decode or raise run-time error 481. Every input goes
// through the load of a thumbnail (sides up to 1024), which refuses from the
// headers what it would not decode quickly; the load of any size leaves out
// pictures declaring more than 2^22 pixels (valid ones of a few bytes, as
// run-length data, a GIF screen or a deflate stream of zeros make them, cost
// their size).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/base/errors.h"
#include "platform/runtime/core/picture_codec.h"
#include "platform/runtime/core/propertybag.h"
#include "platform/runtime/core/stdpicture.h"

namespace {
void Check(bool ok) {
  if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto bag = plat::rt::PropertyBag::FromText(text)) {
    auto again = plat::rt::PropertyBag::FromText(bag->Text());
    Check(again.has_value());
    Check(again->Count() == bag->Count());
  }
  const std::span<const uint8_t> bytes(data, size);
  try {
    const plat::rt::Picture p = plat::rt::LoadPictureFromBytes(bytes, 1024);
    Check(p->PixelWidth() <= 1024 && p->PixelHeight() <= 1024);
  } catch (const plat::RuntimeError& e) {
    Check(e.Number == 481);
  }
  constexpr int64_t kMost = int64_t{1} << 22;
  int64_t w = 0, h = 0;
  if (plat::rt::codec::DeclaredSize(bytes, w, h) && (w > kMost || h > kMost || w * h > kMost)) return 0;
  try {
    plat::rt::LoadPictureFromBytes(bytes);
  } catch (const plat::RuntimeError& e) {
    Check(e.Number == 481);
  }
  return 0;
}
