// The arithmetic of the run time the program is written against.
//
// Conversions to integers round halves to even (2.5 -> 2, 3.5 -> 4, -0.5 -> 0)
// and check the target range after rounding:
//   CLng  -> int32_t  [-2147483648, 2147483647]
//   CInt  -> int16_t  [-32768, 32767]
//   CByte -> uint8_t  [0, 255]        (CByte(-0.5) is 0; CByte(255.5) overflows)
// Overflow (and NaN) is reported by throwing plat::RuntimeError{6, "lumora",
// "溢出"} (platform/base/errors.h), the run time's error 6; callers that the
// program lets fail catch it where it would have. Division by zero in IntDiv
// and Mod throws error 11 ("除数为零").
//
// Rounding uses the FPU's round-to-nearest-even mode, which nothing changes.
#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "platform/base/errors.h"

namespace plat {

namespace detail {
[[noreturn]] void Overflow();
[[noreturn]] void DivByZero();

inline double RoundEven(double x) { return std::nearbyint(x); }

template <class T>
inline T ToIntChecked(double x) {
  double r = RoundEven(x);
  // NaN fails both comparisons.
  if (!(r >= static_cast<double>(std::numeric_limits<T>::min()) &&
        r <= static_cast<double>(std::numeric_limits<T>::max())))
    Overflow();
  return static_cast<T>(r);
}

template <class T, std::integral I>
inline T IntChecked(I v) {
  if (!std::in_range<T>(v)) Overflow();
  return static_cast<T>(v);
}
}  // namespace detail

// ---- conversions -------------------------------------------------------------
inline int32_t CLng(double x) { return detail::ToIntChecked<int32_t>(x); }
inline int32_t CLng(float x) { return detail::ToIntChecked<int32_t>(x); }
template <std::integral I> inline int32_t CLng(I v) { return detail::IntChecked<int32_t>(v); }

inline int16_t CInt(double x) { return detail::ToIntChecked<int16_t>(x); }
inline int16_t CInt(float x) { return detail::ToIntChecked<int16_t>(x); }
template <std::integral I> inline int16_t CInt(I v) { return detail::IntChecked<int16_t>(v); }

inline uint8_t CByte(double x) { return detail::ToIntChecked<uint8_t>(x); }
inline uint8_t CByte(float x) { return detail::ToIntChecked<uint8_t>(x); }
template <std::integral I> inline uint8_t CByte(I v) { return detail::IntChecked<uint8_t>(v); }

// Rounds to single precision; a finite value beyond the single range overflows.
inline float CSng(double x) {
  float f = static_cast<float>(x);
  if (std::isinf(f) && std::isfinite(x)) detail::Overflow();
  return f;
}
inline double CDbl(double x) { return x; }

// Round(x, n): half to even at n decimals (0 <= n <= 22, else error 5).
double Round(double x, int n = 0);

// ---- pi ------------------------------------------------------------------------
// Pi in double precision: the value every angle and circle uses.
inline constexpr double kPi = 3.14159265358979323846;
// The rounded values some formulas are written with: their results depend on
// the rounding, so these are kept exactly as written there.
inline constexpr double kPi14 = 3.14159265358979;  // 14 decimals
inline constexpr double kPi7 = 3.1415927;          // 7 decimals

// ---- integer division and remainder ---------------------------------------------
// a \ b: both operands rounded half to even to 32-bit integers (error 6 when
// out of range), then truncating division. b = 0 is error 11.
template <class A, class B>
inline int32_t IntDiv(A a, B b) {
  int32_t x = CLng(a), y = CLng(b);
  if (y == 0) detail::DivByZero();
  if (x == std::numeric_limits<int32_t>::min() && y == -1) detail::Overflow();
  return x / y;
}

// a Mod b: operands rounded like IntDiv; the result has the sign of a.
template <class A, class B>
inline int32_t Mod(A a, B b) {
  int32_t x = CLng(a), y = CLng(b);
  if (y == 0) detail::DivByZero();
  if (y == -1) return 0;
  return x % y;
}

// Int: floor; Fix: toward zero. Both keep the argument's type.
inline double Int(double x) { return std::floor(x); }
inline float Int(float x) { return std::floor(x); }
inline double Fix(double x) { return std::trunc(x); }
inline float Fix(float x) { return std::trunc(x); }
template <std::integral I> inline I Int(I v) { return v; }
template <std::integral I> inline I Fix(I v) { return v; }

// Sgn: -1, 0 or 1.
inline int32_t Sgn(double x) { return (x > 0) - (x < 0); }

// ---- 16-bit words ----------------------------------------------------------------
// Keeps the low 16 bits as a signed Integer (0x8000 -> -32768).
constexpr int16_t Wrap16(int64_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF)); }
constexpr uint16_t Wrap16U(int64_t v) { return static_cast<uint16_t>(v & 0xFFFF); }
// Keeps the low 32 bits as a signed Long.
constexpr int32_t Wrap32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v & 0xFFFFFFFF)); }
// Signed halves of a 32-bit value (HiWord(0x80000000) = -32768).
constexpr int16_t LoWord(int64_t v) { return Wrap16(v); }
constexpr int16_t HiWord(int64_t v) { return Wrap16(static_cast<int64_t>(static_cast<uint32_t>(v)) >> 16); }

// Integer results of Integer (16-bit) arithmetic: error 6 when out of range.
inline int16_t CheckInt(int64_t v) { return detail::IntChecked<int16_t>(v); }
inline int32_t CheckLng(int64_t v) { return detail::IntChecked<int32_t>(v); }

// ---- MulDiv --------------------------------------------------------------------
// a*b/c in 64 bits rounded half away from zero; -1 when c = 0 or the result
// does not fit in 32 bits.
int32_t MulDiv(int32_t a, int32_t b, int32_t c);

// ---- text <-> numbers -------------------------------------------------------------
// Val: the longest numeric prefix after removing blanks (space, tab, CR, LF);
// "&H" and "&O" prefixes (up to 4 hex / 6 octal digits give a 16-bit value);
// "." is the decimal mark; nothing numeric gives 0.
double Val(std::string_view text);

// CStr of a double / single: the shortest text that reads back, whole numbers
// without a decimal point, "0.5" with its leading zero; exponent form
// ("1E+15", "1E-05") outside 1e-5 <= |x| < 1e15 (single: 1e7).
std::string CStr(double x);
std::string CStr(float x);
template <std::integral I> std::string CStr(I v) { return std::to_string(v); }
inline std::string CStr(bool b) { return b ? "True" : "False"; }
// Str: like CStr with a leading blank for non-negative numbers and no
// leading zero before the decimal mark (" .5", "-.5").
std::string Str(double x);
std::string Str(float x);
template <std::integral I> std::string Str(I v) { return v >= 0 ? " " + std::to_string(v) : std::to_string(v); }

// Format of a number with the patterns the program uses: digits "0" (forced)
// and "#" (optional), "." decimal mark, "," grouping by three, "%" (value
// times 100), literal text, and up to two sections "positive;negative" (the
// negative section is shown without a minus sign). Rounds half away from zero.
std::string Format(double x, std::string_view pattern);

}  // namespace plat
