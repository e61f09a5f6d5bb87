// GBK byte counts of UTF-8 texts (lengths at the GDI text interface).
#include <iconv.h>

#include <array>
#include <cstring>

#include "platform/gdi/gdi_text.h"

namespace plat::gdi {
namespace {

// The length is read from the lead byte. A continuation byte or an invalid lead byte counts as
// one.
size_t Utf8Len(uint8_t b) {
  if (b < 0x80) return 1;
  if ((b & 0xE0) == 0xC0) return 2;
  if ((b & 0xF0) == 0xE0) return 3;
  if ((b & 0xF8) == 0xF0) return 4;
  return 1;
}

// GBK bytes of one UTF-8 character.
size_t GbkCharBytes(const char* p, size_t n) {
  // ASCII needs no conversion. The converter is opened once for the process. If opening it fails,
  // each non-ASCII character counts as 2.
  if (n == 1 && static_cast<uint8_t>(*p) < 0x80) return 1;
  static iconv_t cd = iconv_open("GBK", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return 2;
  std::array<char, 8> in{};
  std::memcpy(in.data(), p, n);
  std::array<char, 16> out{};
  char* ip = in.data();
  size_t il = n;
  char* op = out.data();
  size_t ol = out.size();
  // Resets the converter's shift state before each character.
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  size_t r = iconv(cd, &ip, &il, &op, &ol);
  // A character GBK cannot hold counts as one byte.
  if (r == static_cast<size_t>(-1) || il != 0) return 1;  // becomes "?"
  return out.size() - ol;
}

}  // namespace

size_t GbkLength(std::string_view text) {
  size_t total = 0;
  for (size_t i = 0; i < text.size();) {
    // A sequence cut short at the end of the text is taken as only the bytes that remain.
    size_t n = std::min(Utf8Len(static_cast<uint8_t>(text[i])), text.size() - i);
    total += GbkCharBytes(text.data() + i, n);
    i += n;
  }
  return total;
}

// Returns the longest prefix whose GBK size is at most bytes, never splitting a UTF-8 character.
// With "a中" and bytes 2 it gives "a", since 中 takes 2 GBK bytes. A negative count takes the whole
// text.
std::string_view GbkPrefix(std::string_view text, long long bytes) {
  if (bytes < 0) return text;
  long long total = 0;
  size_t i = 0;
  while (i < text.size()) {
    size_t n = std::min(Utf8Len(static_cast<uint8_t>(text[i])), text.size() - i);
    long long b = static_cast<long long>(GbkCharBytes(text.data() + i, n));
    if (total + b > bytes) break;
    total += b;
    i += n;
  }
  return text.substr(0, i);
}

}  // namespace plat::gdi
