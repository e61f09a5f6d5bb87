/*
 * Runs one input through three checks: property-bag text must write back to text that parses to
 * the same count, a thumbnail load capped at 1024 must stay within the cap or fail with error 481,
 * and a full load must fail only with 481. Each failed check prints a line to stderr and clears
 * the result, so one run reports every failure.
 */
#include "fuzz/bag_fuzz.h"

#include <cstdio>
#include <span>
#include <string_view>

#include "platform/base/errors.h"
#include "platform/runtime/core/picture_codec.h"
#include "platform/runtime/core/propertybag.h"
#include "platform/runtime/core/stdpicture.h"

namespace codecfuzz {
namespace {

bool Check(bool ok, const char* what) {
  if (!ok) std::fprintf(stderr, "bag fuzz: %s\n", what);
  return ok;
}

}  // namespace

bool Bag(const uint8_t* data, size_t size) {
  bool ok = true;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto bag = plat::rt::PropertyBag::FromText(text)) {
    auto again = plat::rt::PropertyBag::FromText(bag->Text());
    ok &= Check(again.has_value(), "the bag's text does not parse again");
    ok &= Check(!again || again->Count() == bag->Count(), "the bag's text parses to another count");
  }
  const std::span<const uint8_t> bytes(data, size);
  try {
    const plat::rt::Picture p = plat::rt::LoadPictureFromBytes(bytes, 1024);
    ok &= Check(p->PixelWidth() <= 1024 && p->PixelHeight() <= 1024, "a thumbnail beyond 1024 x 1024 was decoded");
  } catch (const plat::RuntimeError& e) {
    ok &= Check(e.Number == 481, "a thumbnail raised an error other than 481");
  }
  constexpr int64_t kMost = int64_t{1} << 22;
  int64_t w = 0, h = 0;
  // Inputs whose header declares a side or an area above 2^22 pixels skip only the full-size load;
  // the earlier checks still count.
  if (plat::rt::codec::DeclaredSize(bytes, w, h) && (w > kMost || h > kMost || w * h > kMost)) return ok;
  try {
    plat::rt::LoadPictureFromBytes(bytes);
  } catch (const plat::RuntimeError& e) {
    ok &= Check(e.Number == 481, "a picture raised an error other than 481");
  }
  return ok;
}

}  // namespace codecfuzz
