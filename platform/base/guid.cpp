/*
 * Compares, parses and formats GUIDs in the braced 8-4-4-4-12 hex form.
 */
#include "platform/base/guid.h"

#include <cstdio>
#include <cstring>

namespace plat {

// Compared field by field, with the eight Data4 bytes compared as raw memory.
bool operator==(const GUID& a, const GUID& b) {
  return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
         std::memcmp(a.Data4, b.Data4, 8) == 0;
}

namespace {
// -1 marks a non-hex character, and the parser rejects the text on it.
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

// *out is zeroed before any other check, so every failure after a null out leaves a zero GUID. The
// text must be exactly 38 characters; each x in shape needs a hex digit and every other position
// must match shape literally.
HRESULT CLSIDFromString(const char* text, CLSID* out) {
  if (!out) return E_INVALIDARG;
  *out = GUID{};
  if (!text) return E_INVALIDARG;
  // {8-4-4-4-12}
  static const char shape[] = "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
  if (std::strlen(text) != sizeof shape - 1) return CO_E_CLASSSTRING;
  uint8_t nib[32];
  int n = 0;
  for (size_t i = 0; i < sizeof shape - 1; ++i) {
    if (shape[i] == 'x') {
      int h = Hex(text[i]);
      if (h < 0) return CO_E_CLASSSTRING;
      nib[n++] = static_cast<uint8_t>(h);
    } else if (text[i] != shape[i]) {
      return CO_E_CLASSSTRING;
    }
  }
  // Joins count nibbles, most significant first: nibbles 1,2,A,B give 0x12AB. Nibbles 16 to 31
  // span the last two groups and fill Data4 two at a time.
  auto take = [&](int from, int count) {
    uint32_t v = 0;
    for (int i = 0; i < count; ++i) v = v << 4 | nib[from + i];
    return v;
  };
  GUID g;
  g.Data1 = take(0, 8);
  g.Data2 = static_cast<uint16_t>(take(8, 4));
  g.Data3 = static_cast<uint16_t>(take(12, 4));
  for (int i = 0; i < 8; ++i) g.Data4[i] = static_cast<uint8_t>(take(16 + 2 * i, 2));
  *out = g;
  return S_OK;
}

std::string StringFromGUID(const GUID& g) {
  char buf[40];
  // Upper-case hex; 38 characters plus the NUL fit the 40-byte buffer.
  std::snprintf(buf, sizeof buf, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return buf;
}

}  // namespace plat
