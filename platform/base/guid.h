// Class identifiers.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

struct GUID {
  uint32_t Data1 = 0;
  uint16_t Data2 = 0, Data3 = 0;
  uint8_t Data4[8] = {};
};
using CLSID = GUID;
using HRESULT = int32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3u);

bool operator==(const GUID& a, const GUID& b);
inline bool IsEqualGUID(const GUID& a, const GUID& b) { return a == b; }

// Parses "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" (hex digits of either case).
// S_OK, or CO_E_CLASSSTRING with *out zeroed; E_INVALIDARG for null pointers.
HRESULT CLSIDFromString(const char* text, CLSID* out);
// The registry form with upper-case digits.
std::string StringFromGUID(const GUID& g);

}  // namespace plat
