/*
 * Implements the run-time arithmetic that is not inline: rounding at n decimals, MulDiv, Val for
 * text to number, and CStr, Str and Format for number to text. Parsing goes through
 * std::from_chars and printing through std::to_chars, so the decimal mark is "." under any locale.
 * All number-to-text paths start from Digits, which gives the shortest round-trip digit string of
 * |x| and the exponent of its first digit. NumText lays those digits out in fixed or exponent
 * form, and Format's RoundDecimal rounds them at a pattern's decimal count. Errors go through
 * RaiseError with the codes the header lists.
 */
#include "platform/base/vbmath.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace plat {
namespace detail {
void Overflow() { RaiseError(err::Overflow); }
void DivByZero() { RaiseError(err::DivisionByZero); }
}  // namespace detail

double Round(double x, int n) {
  // An out-of-range count is error 5 and is checked before any scaling.
  if (n < 0 || n > 22) RaiseError(err::InvalidCall);
  // With no decimals the value is rounded directly, with no scale factor to lose precision.
  if (n == 0) return std::nearbyint(x);
  double scale = std::pow(10.0, n);
  double y = x * scale;
  if (!std::isfinite(y) || std::fabs(y) >= 4503599627370496.0) return x;  // no fraction left
  // Half to even comes from nearbyint on the scaled value: Round(0.125, 2) scales to exactly 12.5,
  // which rounds to 12, giving 0.12.
  return std::nearbyint(y) / scale;
}

int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  // The product is taken in 64 bits, so any two 32-bit operands multiply without overflow before
  // the division.
  int64_t p = static_cast<int64_t>(a) * b;
  int64_t q = p / c, r = p % c;
  // Half away from zero: compare twice the remainder with the divisor.
  int64_t r2 = r < 0 ? -r : r, c2 = c < 0 ? -static_cast<int64_t>(c) : c;
  // A remainder of at least half the divisor moves q one step away from zero, in the direction of
  // the quotient's sign. Example: 7*3/2 has p=21, q=10, r=1, and 2*1 >= 2 gives 11. With a=-7,
  // p=-21, q=-10 and r=-1; the signs differ, so q becomes -11.
  if (2 * r2 >= c2) q += ((p < 0) != (c < 0)) ? -1 : 1;
  if (q < INT32_MIN || q > INT32_MAX) return -1;
  return static_cast<int32_t>(q);
}

// ---- Val ---------------------------------------------------------------------------
double Val(std::string_view text) {
  std::string s;
  s.reserve(text.size());
  // Blanks are removed anywhere in the text, not just at the ends, so "1 2" reads as 12.
  for (char ch : text)
    if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n') s += ch;
  size_t i = 0;
  if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
    bool hex = s[1] == 'H' || s[1] == 'h';
    uint64_t v = 0;
    size_t digits = 0;
    for (i = 2; i < s.size(); ++i) {
      char ch = s[i];
      int d;
      if (ch >= '0' && ch <= '9') d = ch - '0';
      else if (hex && ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
      else if (hex && ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
      else break;
      if (!hex && d > 7) break;
      // The accumulator is masked to 32 bits after each digit, so extra leading digits only keep
      // the low 32 bits.
      v = (v * (hex ? 16 : 8) + d) & 0xFFFFFFFFull;
      ++digits;
    }
    if (digits == 0) return 0;
    // Four hex digits or fewer, or at most six octal digits whose value fits in 16 bits, give a
    // signed 16-bit result: "&HFFFF" and "&O177777" both give -1. "&H10000" has five digits and
    // gives 65536 through Wrap32.
    bool small = hex ? digits <= 4 : (digits <= 6 && v <= 0xFFFF);
    if (small) return Wrap16(static_cast<int64_t>(v));
    return Wrap32(static_cast<int64_t>(v));
  }
  // [sign] digits [. digits] [E|D [sign] digits]
  std::string num;
  // mant counts the digits on both sides of the point, so a sign or a lone "." with no digits
  // gives 0.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) num += s[i++];
  size_t mant = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') num += s[i++], ++mant;
  if (i < s.size() && s[i] == '.') {
    num += s[i++];
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') num += s[i++], ++mant;
  }
  if (mant == 0) return 0;
  if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
    size_t j = i + 1;
    std::string ex = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ex += s[j++];
    size_t ed = 0;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') ex += s[j++], ++ed;
    // An exponent letter is kept only if digits follow it, so "1E" and "1E+" read as 1. "D" is
    // accepted as an exponent letter and is written out as "e" for from_chars.
    if (ed) num += ex;
  }
  const char* b = num.c_str();
  // from_chars does not accept a leading '+', so it is skipped here; a leading '-' is passed
  // through.
  if (*b == '+') ++b;
  double v = 0;
  auto res = std::from_chars(b, num.c_str() + num.size(), v);
  // A value that from_chars reports as out of the double range raises error 6 (overflow) instead
  // of returning.
  if (res.ec == std::errc::result_out_of_range) RaiseError(err::Overflow);
  return v;
}

// ---- number to text -------------------------------------------------------------
namespace {

// Shortest decimal digits of |x| and the exponent of the first digit.
template <class F>
void Digits(F x, std::string& digits, int& exp10) {
  char buf[64];
  // Scientific to_chars with no precision gives the shortest digits that read back to the same
  // value. std::fabs keeps F's type, so a float is printed at single precision. Example: 1234.5
  // gives "1.2345e+03", which becomes digits "12345" and exp10 3.
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific);
  std::string t(buf, res.ptr);
  size_t e = t.find('e');
  digits.clear();
  for (size_t i = 0; i < e; ++i)
    if (t[i] != '.') digits += t[i];
  exp10 = std::atoi(t.c_str() + e + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

template <class F>
std::string NumText(F x, int fixedLimit, bool leadingZero) {
  if (x == 0) return "0";
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-Inf" : "Inf";
  std::string d;
  int e;
  Digits(x, d, e);
  std::string out = x < 0 ? "-" : "";
  // Fixed form is used only when the first digit's exponent is from -5 up to fixedLimit-1.
  // Example: 0.0005 has digits "5" and e=-4, giving "0." + "000" + "5". For a double, 1e15 has
  // e=15 and takes the exponent branch instead, giving "1E+15".
  if (e >= -5 && e < fixedLimit) {
    if (e < 0) {
      out += leadingZero ? "0." : ".";
      out += std::string(static_cast<size_t>(-e - 1), '0') + d;
    } else {
      // k is the number of integer digits. For 123.45 (d="12345", e=2), k=3 and the result is
      // "123.45". For 1200 (d="12", e=3), k=4 and the digits are padded to "1200" with no point.
      size_t k = static_cast<size_t>(e) + 1;
      if (d.size() <= k) {
        out += d + std::string(k - d.size(), '0');
      } else {
        out += d.substr(0, k) + "." + d.substr(k);
      }
    }
    return out;
  }
  out += d.substr(0, 1);
  if (d.size() > 1) out += "." + d.substr(1);
  char eb[16];
  // The exponent always has a sign and at least two digits, as in "E-05".
  std::snprintf(eb, sizeof eb, "E%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
  return out + eb;
}

}  // namespace

std::string CStr(double x) { return NumText(x, 15, true); }
std::string CStr(float x) { return NumText(x, 7, true); }
std::string Str(double x) {
  std::string t = NumText(x, 15, false);
  // NaN and non-negative values get the leading blank; a negative value carries its '-' in that
  // position instead.
  return (x >= 0 || std::isnan(x)) ? " " + t : t;
}
std::string Str(float x) {
  std::string t = NumText(x, 7, false);
  return (x >= 0 || std::isnan(x)) ? " " + t : t;
}

// ---- Format -----------------------------------------------------------------------
namespace {

struct Section {
  std::string prefix, suffix;
  int minInt = 0, minDec = 0, maxDec = 0;
  bool group = false, percent = false, point = false;
};

// Literal text before the first digit placeholder or point becomes the prefix, and all later
// literal text becomes the suffix. Text found between placeholders is moved to the suffix, not
// kept in place.
Section ParseSection(std::string_view p) {
  Section s;
  bool seenDigit = false, afterPoint = false;
  std::string lit;
  auto flushLit = [&] {
    (seenDigit ? s.suffix : s.prefix) += lit;
    lit.clear();
  };
  for (size_t i = 0; i < p.size(); ++i) {
    char ch = p[i];
    if (ch == '0' || ch == '#') {
      if (seenDigit && !lit.empty()) s.suffix += lit, lit.clear();
      if (!seenDigit) flushLit();
      seenDigit = true;
      if (afterPoint) {
        ++s.maxDec;
        // minDec follows the last '0' after the point, so "0.#0" gives maxDec 2 and minDec 2.
        if (ch == '0') s.minDec = s.maxDec;
      } else if (ch == '0') {
        ++s.minInt;
      }
    } else if (ch == '.' && !afterPoint) {
      afterPoint = true;
      s.point = true;
      if (!seenDigit) flushLit();
      seenDigit = true;
    } else if (ch == ',' && seenDigit && !afterPoint) {
      s.group = true;
    } else if (ch == '%') {
      s.percent = true;
      // The '%' is both a flag that scales the value and a literal that gets printed.
      lit += '%';
    } else if (ch == '\\' && i + 1 < p.size()) {
      lit += p[++i];
    } else if (ch == '"') {
      size_t j = p.find('"', i + 1);
      if (j == std::string_view::npos) j = p.size();
      lit += std::string(p.substr(i + 1, j - i - 1));
      i = j;
    } else {
      lit += ch;
    }
  }
  if (!seenDigit) s.prefix += lit;
  else s.suffix += lit;
  return s;
}

// Digits of |x| rounded half away from zero at maxDec decimals:
// integer digits and fraction digits.
void RoundDecimal(double x, int maxDec, std::string& ip, std::string& fp) {
  std::string d;
  int e;
  if (x == 0) {
    d = "0";
    e = 0;
  } else {
    Digits(x, d, e);
  }
  long k = e + 1;
  if (k <= 0) {
    // For a value below 1, zeros are added in front so that exactly one integer digit exists.
    // Example: 0.004 has d="4" and e=-3, so k=-2 and d becomes "0004" with k=1.
    d = std::string(static_cast<size_t>(1 - k), '0') + d;
    k = 1;
  }
  if (static_cast<long>(d.size()) < k) d += std::string(static_cast<size_t>(k - static_cast<long>(d.size())), '0');
  long frac = static_cast<long>(d.size()) - k;
  if (frac > maxDec) {
    size_t cut = static_cast<size_t>(k + maxDec);
    bool up = d[cut] >= '5';
    d.resize(cut);
    if (up) {
      long i = static_cast<long>(cut) - 1;
      for (; i >= 0; --i) {
        if (d[static_cast<size_t>(i)] == '9') {
          d[static_cast<size_t>(i)] = '0';
        } else {
          ++d[static_cast<size_t>(i)];
          break;
        }
      }
      // A carry out of the first digit adds a new leading "1". Example: 9.96 at one decimal has
      // d="996" and cut=2; since '6' rounds up, "99" becomes "00" and then "100", with k=2. The
      // result is ip "10" and fp "0".
      if (i < 0) {
        d = "1" + d;
        ++k;
      }
    }
  }
  ip = d.substr(0, static_cast<size_t>(k));
  fp = d.substr(static_cast<size_t>(k));
}

}  // namespace

std::string Format(double x, std::string_view pattern) {
  if (pattern.empty()) return CStr(x);
  std::vector<std::string_view> secs;
  size_t start = 0;
  bool inQuote = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    // A ';' inside quotes or right after a backslash does not split sections.
    if (pattern[i] == '"') inQuote = !inQuote;
    else if (pattern[i] == '\\') ++i;
    else if (pattern[i] == ';' && !inQuote) secs.push_back(pattern.substr(start, i - start)), start = i + 1;
  }
  secs.push_back(pattern.substr(start));
  bool neg = x < 0;
  bool sign = neg;
  std::string_view sec = secs[0];
  // The second section is used only for negative values and only when it is non-empty; it replaces
  // the minus sign. Sections after the second are not read.
  if (neg && secs.size() >= 2 && !secs[1].empty()) {
    sec = secs[1];
    sign = false;
  }
  Section s = ParseSection(sec);
  double v = std::fabs(x);
  if (s.percent) v *= 100;
  std::string ip, fp;
  RoundDecimal(v, s.maxDec, ip, fp);
  size_t nz = ip.find_first_not_of('0');
  // Leading zeros are stripped so that "#" shows no integer digit: 0.5 with "#.##" gives ".5".
  // minInt then pads zeros back, so "0.00" gives "0.50".
  ip = nz == std::string::npos ? "" : ip.substr(nz);
  if (static_cast<int>(ip.size()) < s.minInt) ip = std::string(static_cast<size_t>(s.minInt) - ip.size(), '0') + ip;
  while (static_cast<int>(fp.size()) > s.minDec && fp.back() == '0') fp.pop_back();
  if (static_cast<int>(fp.size()) < s.minDec) fp += std::string(static_cast<size_t>(s.minDec) - fp.size(), '0');
  if (s.group && ip.size() > 3) {
    std::string g;
    size_t lead = ip.size() % 3;
    for (size_t i = 0; i < ip.size(); ++i) {
      // Commas go before every third digit counted from the first group: "1234567" has lead 1, so
      // commas fall at indexes 1 and 4, giving "1,234,567".
      if (i && (i - lead) % 3 == 0 && i >= lead) g += ',';
      g += ip[i];
    }
    if (lead == 0 && !g.empty() && g[0] == ',') g.erase(0, 1);
    ip = g;
  }
  // A value that rounds to all zeros loses its minus sign, so -0.001 with "0.00" gives "0.00".
  bool zero = ip.find_first_not_of('0') == std::string::npos && fp.find_first_not_of('0') == std::string::npos;
  std::string out = (sign && !zero) ? "-" : "";
  out += s.prefix + ip;
  if (s.point && !fp.empty()) out += "." + fp;
  else if (s.point && s.maxDec == 0) out += ".";
  return out + s.suffix;
}

}  // namespace plat
