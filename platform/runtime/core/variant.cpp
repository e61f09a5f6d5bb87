#include "platform/runtime/core/variant.h"

#include <cmath>
#include <limits>

#include "platform/base/errors.h"
#include "platform/base/vbmath.h"
#include "platform/runtime/core/stdfont.h"
#include "platform/runtime/core/stdpicture.h"

namespace plat::rt {

Currency Currency::FromDouble(double d) {
  // nearbyint uses the current rounding mode, round-to-nearest-even by default: 2.5
  // ten-thousandths becomes 2. A NaN fails the < test, so it raises Overflow like a value at or
  // beyond 9.2e18.
  double s = std::nearbyint(d * 10000.0);
  if (!(std::fabs(s) < 9.2e18)) RaiseError(err::Overflow);
  return Currency{static_cast<int64_t>(s)};
}

VarType Variant::Type() const {
  // Indices 10 and 11, Font and Picture, both report Object.
  switch (v_.index()) {
    case 0: return VarType::Empty;
    case 1: return VarType::Boolean;
    case 2: return VarType::Byte;
    case 3: return VarType::Integer;
    case 4: return VarType::Long;
    case 5: return VarType::Single;
    case 6: return VarType::Double;
    case 7: return VarType::Currency;
    case 8: return VarType::String;
    case 9: return VarType::ByteArray;
    default: return VarType::Object;
  }
}

// Index 1 is Boolean, so Booleans count as numeric and compare with numbers by value.
bool Variant::IsNumeric() const { return v_.index() >= 1 && v_.index() <= 7; }

double Variant::ToDouble() const {
  switch (v_.index()) {
    case 0: return 0;
    // True converts to -1, not 1.
    case 1: return std::get<bool>(v_) ? -1 : 0;
    case 2: return std::get<uint8_t>(v_);
    case 3: return std::get<int16_t>(v_);
    case 4: return std::get<int32_t>(v_);
    case 5: return std::get<float>(v_);
    case 6: return std::get<double>(v_);
    case 7: return std::get<Currency>(v_).ToDouble();
    case 8: {
      const std::string& s = std::get<std::string>(v_);
      // Only the exact spellings "True" and "False" are recognised; "true" goes to stod and raises
      // TypeMismatch.
      if (s == "True") return -1;
      if (s == "False") return 0;
      size_t used = 0;
      double d = 0;
      try {
        d = std::stod(s, &used);
      } catch (...) {
        RaiseError(err::TypeMismatch);
      }
      while (used < s.size() && s[used] == ' ') ++used;
      if (used != s.size()) RaiseError(err::TypeMismatch);
      return d;
    }
    default: RaiseError(err::TypeMismatch);
  }
}

int32_t Variant::ToLong() const { return CLng(ToDouble()); }
int16_t Variant::ToInteger() const { return CInt(ToDouble()); }
uint8_t Variant::ToByte() const { return CByte(ToDouble()); }
bool Variant::ToBool() const { return ToDouble() != 0; }
float Variant::ToSingle() const { return CSng(ToDouble()); }
Currency Variant::ToCurrency() const {
  // A Currency is returned as is, without a round trip through double that could lose digits of
  // large amounts.
  if (auto c = Get<Currency>()) return *c;
  return Currency::FromDouble(ToDouble());
}

std::string Variant::ToString() const {
  switch (v_.index()) {
    case 0: return "";
    case 1: return std::get<bool>(v_) ? "True" : "False";
    // The byte is widened so CStr formats it as a number rather than as a character.
    case 2: return CStr(static_cast<int32_t>(std::get<uint8_t>(v_)));
    case 3: return CStr(std::get<int16_t>(v_));
    case 4: return CStr(std::get<int32_t>(v_));
    case 5: return CStr(std::get<float>(v_));
    case 6: return CStr(std::get<double>(v_));
    case 7: return CStr(std::get<Currency>(v_).ToDouble());
    case 8: return std::get<std::string>(v_);
    case 9: {
      const Bytes& b = std::get<Bytes>(v_);
      // Each byte becomes one char, with no decoding.
      return std::string(b.begin(), b.end());
    }
    default: RaiseError(err::TypeMismatch);
  }
}

const Variant::Bytes& Variant::ToBytes() const {
  if (auto b = Get<Bytes>()) return *b;
  RaiseError(err::TypeMismatch);
}

Variant::Font Variant::ToFont() const {
  // Empty converts to a null font, not an error. Any other non-font kind raises TypeMismatch.
  if (IsEmpty()) return nullptr;
  if (auto f = Get<Font>()) return *f;
  RaiseError(err::TypeMismatch);
}

Variant::Picture Variant::ToPicture() const {
  if (IsEmpty()) return nullptr;
  if (auto p = Get<Picture>()) return *p;
  RaiseError(err::TypeMismatch);
}

bool SameValue(const Variant& a, const Variant& b) {
  // Numeric kinds compare as doubles: Integer 1 equals Double 1.0, and Boolean True equals Long
  // -1.
  if (a.IsNumeric() && b.IsNumeric()) return a.ToDouble() == b.ToDouble();
  // Otherwise, kinds must match: the String "1" and the Integer 1 are unequal.
  if (a.v_.index() != b.v_.index()) return false;
  switch (a.v_.index()) {
    case 0: return true;
    case 8: return std::get<std::string>(a.v_) == std::get<std::string>(b.v_);
    case 9: return std::get<Variant::Bytes>(a.v_) == std::get<Variant::Bytes>(b.v_);
    case 10: {
      auto& fa = std::get<Variant::Font>(a.v_);
      auto& fb = std::get<Variant::Font>(b.v_);
      // Two null fonts are equal, and a null font never equals a set one.
      if (!fa || !fb) return !fa && !fb;
      return fa->SameAs(*fb);
    }
    case 11: {
      auto& pa = std::get<Variant::Picture>(a.v_);
      auto& pb = std::get<Variant::Picture>(b.v_);
      // Pictures are equal only when both are null or of type none; two references to the same
      // loaded picture compare unequal.
      return (!pa || pa->Type() == 0) && (!pb || pb->Type() == 0);
    }
  }
  return false;
}

}  // namespace plat::rt
