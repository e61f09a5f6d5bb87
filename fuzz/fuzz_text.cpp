// Arbitrary bytes through the text conversions: GBK <-> UTF-8, UTF-8 <->
// UTF-16 (code units and little-endian bytes) and the character-counting
// run-time functions. Results are well-formed, and UTF-16 round trips keep
// the text.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/base/text.h"

namespace {

void Check(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // GBK bytes in: UTF-8 out; back to GBK and again to UTF-8 is stable.
  const std::string fromGbk = plat::FromGBK(bytes);
  Check(plat::IsValidUTF8(fromGbk));
  const std::string gbk = plat::ToGBK(fromGbk);
  Check(plat::FromGBK(gbk) == plat::FromGBK(plat::ToGBK(plat::FromGBK(gbk))));

  // The bytes as UTF-8 (often damaged).
  const bool valid = plat::IsValidUTF8(bytes);
  const std::string toGbk = plat::ToGBK(bytes);
  Check(plat::IsValidUTF8(plat::FromGBK(toGbk)));
  const std::u16string u16 = plat::ToUTF16(bytes);
  const std::string back = plat::FromUTF16(u16);
  Check(plat::IsValidUTF8(back));
  if (valid) Check(back == bytes);
  Check(plat::FromUTF16LE(plat::ToUTF16LE(bytes)) == back);
  const std::u32string u32 = plat::ToUTF32(bytes);
  Check(plat::IsValidUTF8(plat::FromUTF32(u32)));
  Check(static_cast<size_t>(plat::Len(bytes)) == u32.size());

  // The bytes as UTF-16 units, host order and little-endian.
  std::u16string units(size / 2, u'\0');
  if (!units.empty()) std::memcpy(units.data(), data, units.size() * 2);
  const std::string fromU16 = plat::FromUTF16(units);
  Check(plat::IsValidUTF8(fromU16));
  bool lone = false;
  for (size_t i = 0; i < units.size(); ++i) {
    char16_t c = units[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF)
      ++i;
    else if (c >= 0xD800 && c <= 0xDFFF)
      lone = true;
  }
  if (!lone) Check(plat::ToUTF16(fromU16) == units);
  Check(plat::IsValidUTF8(plat::FromUTF16LE(bytes)));

  // Character-counting functions on the (possibly damaged) text.
  const int32_t len = plat::Len(bytes);
  const int32_t k = size ? data[0] % (len + 2) : 0;
  Check(plat::Left(bytes, k).size() <= size);
  Check(plat::Right(bytes, k).size() <= size);
  Check(plat::Mid(bytes, k + 1, k).size() <= size);
  Check(plat::ByteOffset(bytes, k) <= size);
  if (size >= 2) {
    // A needle cut mid-character may be found inside one: only >= 1 holds.
    Check(plat::InStr(1, bytes, bytes.substr(size / 2)) >= 1);
  }
  plat::LenB(bytes);
  for (const std::string& line : plat::SplitLines(bytes)) Check(line.size() <= size);
  if (size) {
    plat::Asc(bytes);
    plat::AscW(bytes);
  }
  return 0;
}
