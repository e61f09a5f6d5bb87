// The run time's Variant: the kinds the program stores in property bags,
// collections and control tags. Numbers and Booleans compare by value across
// kinds (True is -1), strings exactly, byte arrays by content, fonts by value
// and pictures only when both are none.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace plat::rt {

class StdFont;
class StdPicture;

// Currency: a 64-bit count of ten-thousandths.
struct Currency {
  int64_t v = 0;
  static Currency FromDouble(double d);  // rounds half to even at the fourth decimal
  double ToDouble() const { return static_cast<double>(v) / 10000.0; }
  friend bool operator==(Currency a, Currency b) { return a.v == b.v; }
};

// The Variant's kinds, numbered as the run time's VarType.
enum class VarType : int32_t {
  Empty = 0, Integer = 2, Long = 3, Single = 4, Double = 5, Currency = 6, String = 8,
  Object = 9, Boolean = 11, Byte = 17, ByteArray = 0x2011,
};

class Variant {
 public:
  struct EmptyT {};
  using Bytes = std::vector<uint8_t>;
  using Font = std::shared_ptr<StdFont>;
  using Picture = std::shared_ptr<StdPicture>;

  Variant() = default;
  Variant(bool b) : v_(b) {}
  Variant(uint8_t b) : v_(b) {}
  Variant(int16_t i) : v_(i) {}
  Variant(int32_t l) : v_(l) {}
  Variant(float f) : v_(f) {}
  Variant(double d) : v_(d) {}
  Variant(Currency c) : v_(c) {}
  Variant(const char* s) : v_(std::string(s)) {}
  Variant(std::string s) : v_(std::move(s)) {}
  Variant(Bytes b) : v_(std::move(b)) {}
  Variant(Font f) : v_(std::move(f)) {}
  Variant(Picture p) : v_(std::move(p)) {}

  VarType Type() const;
  bool IsEmpty() const { return v_.index() == 0; }
  bool IsNumeric() const;  // Boolean, Byte, Integer, Long, Single, Double, Currency

  // Conversions as the run time makes them; a kind that does not convert
  // raises error 13, a number out of range error 6.
  double ToDouble() const;
  int32_t ToLong() const;     // rounds half to even
  int16_t ToInteger() const;  // rounds half to even
  uint8_t ToByte() const;
  bool ToBool() const;
  float ToSingle() const;
  Currency ToCurrency() const;
  std::string ToString() const;
  const Bytes& ToBytes() const;
  Font ToFont() const;        // nullptr for Empty
  Picture ToPicture() const;  // nullptr for Empty

  template <class T> const T* Get() const { return std::get_if<T>(&v_); }

  // Equality as WriteProperty compares a value with its default.
  friend bool SameValue(const Variant& a, const Variant& b);

 private:
  std::variant<EmptyT, bool, uint8_t, int16_t, int32_t, float, double, Currency, std::string, Bytes,
               Font, Picture>
      v_;
};

}  // namespace plat::rt
