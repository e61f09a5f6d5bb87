/*
 * Turns a preview id and the list of values a dialog passed into a call on the filter engine that
 * is ready to run, together with a text record of that call. Args converts list entries by index
 * and throws ConversionFailure on a missing, unconvertible or out-of-range entry. It notes each
 * converted or fixed argument in order, and Text joins those notes under the member's name.
 * PreparePreviewFilter handles ids whose values are tables, counts or chooser values in cases of
 * its own, and hands every other id to its row of the table of operations through FromTable. The
 * closures it builds hold copies of the converted values (and, for table rows, a pointer to the
 * row), never the list or the Args. ApplyPreviewFilter prepares and runs in one step.
 */
#include "canvas/preview_filters.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "canvas/mOperations.h"
#include "filters/frame/cDIBFilter.h"

using plat::rt::Variant;

namespace {

// Every converter throws this. PreparePreviewFilter catches it and reports a Failure, so a row
// whose arguments were only partly converted never runs.
struct ConversionFailure {};

// The arguments of one row: converted from the list and recorded as text.
class Args {
 public:
  // p_ is kept by reference, so an Args must not outlive the list it reads. The prepared closures
  // copy what they need instead.
  explicit Args(const std::vector<Variant>& p) : p_(p) {}
  int32_t L(size_t i) { return Whole(Number(At(i)), 'L'); }
  int16_t I(size_t i) { return static_cast<int16_t>(Whole(Number(At(i)), 'I')); }
  // The value is rounded and checked against the letter's range before it is narrowed, so 300 for
  // a B fails instead of wrapping to 44.
  uint8_t B(size_t i) { return static_cast<uint8_t>(Whole(Number(At(i)), 'B')); }
  // There is no range check here. The note prints the float's value, not the list's.
  float S(size_t i) {
    const float f = static_cast<float>(Number(At(i)));
    Note(f);
    return f;
  }
  bool T(size_t i) {
    // Any nonzero number is true; a non-numeric entry still fails.
    const bool b = Number(At(i)) != 0;
    Note(b ? "True" : "False");
    return b;
  }
  // Unlike the other readers, this one reads text that starts without a number as 0 and ignores
  // anything after the number, so " 12abc" gives 12 and "abc" gives 0. It still fails on an index
  // past the end or on a number outside 32 bits.
  int32_t N(size_t i) {
    const std::string s = At(i).ToString();
    const char* c = s.c_str();
    while (*c == ' ') ++c;
    char* end = nullptr;
    const double v = std::strtod(c, &end);
    return Whole(end == c ? 0.0 : v, 'L');
  }
  // A fixed value of the row.
  template <class T>
  T Fixed(T v) {
    if constexpr (std::is_same_v<T, bool>) Note(v ? "True" : "False");
    else if constexpr (std::is_floating_point_v<T>) Note(v);
    else Note(std::to_string(static_cast<int64_t>(v)));
    return v;
  }
  // A row's fixed argument, recorded as a value of its letter is.
  void FixedValue(const mOperations::FixedArg& f) {
    // This only records the argument; the value itself reaches the member through Operation::Call.
    // 'S' goes through float so that the text shows what a float parameter receives.
    switch (f.letter) {
      case 'T': Note(f.v != 0 ? "True" : "False"); break;
      case 'S': Note(static_cast<double>(static_cast<float>(f.v))); break;
      default: Note(std::to_string(static_cast<int64_t>(f.v))); break;
    }
  }
  // Copies n bytes of the byte array at i.
  std::vector<uint8_t> Table(size_t i, size_t n) {
    // Fails unless the entry is a byte array of at least n bytes; a longer array is cut to n.
    const Variant& v = At(i);
    if (v.Type() != plat::rt::VarType::ByteArray) throw ConversionFailure{};
    const auto& b = v.ToBytes();
    if (b.size() < n) throw ConversionFailure{};
    Note("table[" + std::to_string(n) + "]");
    return std::vector<uint8_t>(b.begin(), b.begin() + static_cast<ptrdiff_t>(n));
  }
  size_t Count() const { return p_.size(); }
  // Reads a number without noting it, so a chooser value that only picks the member stays out of
  // the recorded text. It still throws on a bad entry.
  double Peek(size_t i) { return Number(At(i)); }
  std::string Text(const std::string& member) const {
    // Notes appear in the order the converters were called, which is why each case reads its
    // arguments in the member's parameter order.
    std::string s = member + "(";
    for (size_t k = 0; k < notes_.size(); ++k) s += (k ? ", " : "") + notes_[k];
    return s + ")";
  }

 private:
  const Variant& At(size_t i) const {
    if (i >= p_.size()) throw ConversionFailure{};
    return p_[i];
  }
  static double Number(const Variant& v) {
    if (v.IsNumeric()) return v.ToDouble();
    if (v.Type() == plat::rt::VarType::String) {
      // A string must be one whole number, with trailing spaces allowed: "2.5 " reads as 2.5,
      // while "2.5x" fails. An entry that is neither numeric nor a string fails.
      const std::string s = v.ToString();
      const char* c = s.c_str();
      char* end = nullptr;
      const double d = std::strtod(c, &end);
      while (end && *end == ' ') ++end;
      if (end != c && end && *end == 0) return d;
    }
    throw ConversionFailure{};
  }
  // v rounded half to even, within the type of value letter t.
  int32_t Whole(double v, char t) {
    // Under the default rounding mode 254.5 becomes 254 and 255.6 becomes 256, so a B accepts
    // 255.4 but rejects 255.6.
    const double r = std::nearbyint(v);
    if (!mOperations::Fits(t, r)) throw ConversionFailure{};
    Note(std::to_string(static_cast<int64_t>(r)));
    return static_cast<int32_t>(r);
  }
  void Note(const std::string& s) { notes_.push_back(s); }
  void Note(double f) {
    std::ostringstream o;
    o << f;
    notes_.push_back(o.str());
  }
  const std::vector<Variant>& p_;
  std::vector<std::string> notes_;
};

using E = cDIBFilter;
using Fn = std::function<bool(E&, cDIB&)>;

// Wraps members that return nothing.
template <class F>
Fn Void(F f) {
  // For members that return nothing: the preview counts them as always succeeding.
  return [f](E& e, cDIB& d) {
    f(e, d);
    return true;
  };
}

// A row of the table of operations: its values converted to the member's
// types, then its fixed arguments, which its call takes after the values.
Fn FromTable(const mOperations::Operation& op, Args& a, std::string& m) {
  // Entries past count stay zero; Call takes the fixed arguments from the row itself.
  std::array<mOperations::Value, mOperations::kMaxValues> v{};
  size_t n = 0;
  for (; n < op.count; ++n) {
    // Any letter other than L, I, B and T converts as a float.
    switch (op.values[n].letter) {
      case 'L': v[n].v = a.L(n); break;
      case 'I': v[n].v = a.I(n); break;
      case 'B': v[n].v = a.B(n); break;
      case 'T': v[n].v = a.T(n) ? 1 : 0; break;
      default: v[n].v = a.S(n); break;
    }
  }
  // Fixed arguments are only recorded here; the row supplies them when Call runs.
  for (const mOperations::FixedArg& f : op.Fixed()) a.FixedValue(f);
  // With memberAtOne set and value 0 equal to 1, the text names memberAtOne; a row with no values
  // always names member.
  m = op.memberAtOne && n > 0 && v[0].v == 1 ? op.memberAtOne : op.member;
  const mOperations::Operation* row = &op;
  // The closure keeps a pointer into the table and a copy of the converted values, so it can run
  // after the list is gone.
  return [row, v](E& e, cDIB& d) { return row->Call(e, d, v.data()); };
}

}  // namespace

PreviewCall PreparePreviewFilter(int32_t id, const std::vector<Variant>& p) {
  PreviewCall call;
  Args a(p);
  std::string m;
  Fn run;
  try {
    // A row's own case first (a row whose values are tables or counts, or
    // whose value or id chooses the member); any other row runs its call.
    switch (id) {
      case 3: {
        // Value 0 picks the form. 0, 1 and 2 hand the list to the rows of preview ids 0, 1 and 2.
        // Values 3 to 7 run 灰度 with mode v - 3 (5 gives 2) and the gamma at index 1. Any other
        // value runs nothing.
        const double v = a.Peek(0);
        if (v == 0 || v == 1 || v == 2) run = FromTable(*mOperations::Find(static_cast<int32_t>(v)), a, m);
        else if (v >= 3 && v <= 7) {
          const int32_t g = a.Fixed(static_cast<int32_t>(std::nearbyint(v - 3)));
          const float gamma = a.S(1);
          m = "灰度";
          run = [=](E& e, cDIB& d) { return e.灰度(d, g, gamma); };
        }
        break;
      }
      case 5: {
        std::array<int32_t, 20> v{};
        // Twenty whole values at indexes 0 to 19, in the member's order.
        for (size_t i = 0; i < 20; ++i) v[i] = a.L(i);
        m = "调整色阶_多通道";
        run = [=](E& e, cDIB& d) {
          return e.调整色阶_多通道(d, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11],
                                   v[12], v[13], v[14], v[15], v[16], v[17], v[18], v[19]);
        };
        break;
      }
      case 9: {
        std::array<E::CurveTable, 4> t{};
        for (size_t k = 0; k < 4; ++k) {
          // Four 256-byte tables at indexes 0 to 3, one for each table argument in turn.
          const auto b = a.Table(k, 256);
          std::memcpy(t[k].data(), b.data(), 256);
        }
        m = "曲线_多通道";
        run = [=](E& e, cDIB& d) { return e.曲线_多通道(d, t[0], t[1], t[2], t[3]); };
        break;
      }
      case 12: {
        // The one offset at 0 and the one contrast at 1 are each read three times, once for each
        // copy the member takes, so each shows three times in the text.
        const float o1 = a.S(0), o2 = a.S(0), o3 = a.S(0), c1 = a.S(1), c2 = a.S(1), c3 = a.S(1);
        m = "亮度_对比度";
        run = [=](E& e, cDIB& d) { return e.亮度_对比度(d, o1, o2, o3, c1, c2, c3); };
        break;
      }
      case 13: {
        // The list's length chooses the member, 3 values or 21. Any other length runs nothing
        // without failing.
        if (a.Count() == 3) {
          const float h = a.S(0), s = a.S(1), l = a.S(2);
          m = "调整色相";
          run = [=](E& e, cDIB& d) { return e.调整色相(d, h, s, l); };
        } else if (a.Count() == 21) {
          std::array<float, 21> v{};
          for (size_t i = 0; i < 21; ++i) v[i] = a.S(i);
          m = "调整色相_多通道";
          run = [=](E& e, cDIB& d) {
            return e.调整色相_多通道(d, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11],
                                     v[12], v[13], v[14], v[15], v[16], v[17], v[18], v[19], v[20]);
          };
        }
        break;
      }
      case 15: {
        const int32_t mode = a.L(0);
        std::array<float, 36> v{};
        // The mode is at 0, then 36 floats at indexes 1 to 36.
        for (size_t i = 0; i < 36; ++i) v[i] = a.S(i + 1);
        m = "可选颜色_多通道";
        run = [=](E& e, cDIB& d) {
          return e.可选颜色_多通道(d, mode, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11],
                                   v[12], v[13], v[14], v[15], v[16], v[17], v[18], v[19], v[20], v[21], v[22], v[23],
                                   v[24], v[25], v[26], v[27], v[28], v[29], v[30], v[31], v[32], v[33], v[34], v[35]);
        };
        break;
      }
      case 16: {
        // Value 0 chooses. 1, with at least 13 entries, reads twelve lenient numbers at 1 to 12.
        // 2, with at least 6, reads five at 1 to 5. Anything else runs nothing, and value 0 itself
        // is never recorded.
        const double v = a.Peek(0);
        if (v == 1 && a.Count() >= 13) {
          std::array<int32_t, 12> n{};
          for (size_t i = 0; i < 12; ++i) n[i] = a.N(i + 1);
          m = "通道混合器";
          run = [=](E& e, cDIB& d) {
            return e.通道混合器(d, n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], n[9], n[10], n[11]);
          };
        } else if (v == 2 && a.Count() >= 6) {
          const int32_t o = a.N(1), r = a.N(2), g = a.N(3), b = a.N(4), c = a.N(5);
          m = "通道混合器_单通道";
          run = [=](E& e, cDIB& d) { return e.通道混合器_单通道(d, o, r, g, b, c); };
        }
        break;
      }
      case 17: {
        // One 1024-byte table at index 0.
        const auto b = a.Table(0, 1024);
        E::GradientTable t{};
        std::memcpy(t.data(), b.data(), 1024);
        m = "渐变映射";
        run = [=](E& e, cDIB& d) { return e.渐变映射(d, t); };
        break;
      }
      case 35: case 36: case 37: case 38: case 39: case 40: case 41: {
        // The angles of ids 36 to 41 in order, so id 38 takes angles[3], 135. Id 35 reads its
        // angle at 1 and its colour at 2; the others read the colour at 1.
        static constexpr float angles[] = {0, 45, 90, 135, -45, -90, -135};
        const bool md = a.T(0);
        const float ang = id == 35 ? a.S(1) : a.Fixed(angles[id - 35]);
        const uint32_t bk = static_cast<uint32_t>(a.L(id == 35 ? 2 : 1));
        m = "DIBRotate";
        run = [=](E& e, cDIB& d) { return e.DIBRotate(d, md, ang, bk); };
        break;
      }
      case 91: {
        // Value 0 picks which of the three mosaic members runs; other values run nothing.
        const double v = a.Peek(0);
        if (v == 0 || v == 1 || v == 2) {
          const int32_t s = a.L(1);
          const int16_t dis = a.I(2);
          m = v == 0 ? "Mozaic" : v == 1 ? "MozaicDIB" : "MozaicDIBAdv";
          const int which = static_cast<int>(v);
          run = [=](E& e, cDIB& d) {
            return which == 0 ? e.Mozaic(d, s, dis) : which == 1 ? e.MozaicDIB(d, s, dis) : e.MozaicDIBAdv(d, s, dis);
          };
        }
        break;
      }
      case 107: {
        // A second Args reads the count at index 1 so that it is checked and converted but stays
        // out of the recorded text.
        Args count(p);
        const int32_t n = count.L(1);
        if (n < 0) throw ConversionFailure{};
        // With n = 3, 12 bytes are copied into t[0..2] and t[3] stays 0. With n = 0 no table is
        // read, so index 0 may hold anything, and t is a single zero.
        const auto b = n > 0 ? a.Table(0, static_cast<size_t>(n) * 4) : std::vector<uint8_t>{};
        std::vector<int32_t> t(static_cast<size_t>(n) + 1, 0);
        if (n > 0) std::memcpy(t.data(), b.data(), static_cast<size_t>(n) * 4);
        const uint8_t fm = a.B(2);
        m = "切变";
        run = [=](E& e, cDIB& d) { return e.切变(d, t, fm); };
        break;
      }
      case 116: {
        // The fixed 30 comes first in the call and in the text; the two list values at 0 and 1
        // follow.
        const int32_t s = a.Fixed(30), r = a.L(0), l = a.L(1);
        m = "浮雕_角度";
        run = [=](E& e, cDIB& d) { return e.浮雕_角度(d, s, r, l); };
        break;
      }
      case 151: case 152: case 153: case 154: {
        const int32_t s = a.L(0);
        const auto b = a.Table(1, 18);
        E::MorphCells cells{};
        std::memcpy(cells.data(), b.data(), 18);
        const uint8_t bi = a.B(2);
        static const char* names[] = {"腐蚀运算", "膨胀运算", "开运算", "闭运算"};
        // id - 151 picks both the recorded name and the member, so 153 runs 开运算. The setting is at
        // 0, an 18-byte table at 1 and a byte at 2.
        m = names[id - 151];
        const int which = id - 151;
        run = [=](E& e, cDIB& d) {
          switch (which) {
            case 0: return e.腐蚀运算(d, s, cells, bi);
            case 1: return e.膨胀运算(d, s, cells, bi);
            case 2: return e.开运算(d, s, cells, bi);
            default: return e.闭运算(d, s, cells, bi);
          }
        };
        break;
      }
      case 155: {
        const int32_t x = a.L(0), y = a.L(1);
        const uint8_t r = a.B(2);
        // The fill colour when the list gives one (the background colour), else white.
        const uint32_t c = a.Count() > 3 ? static_cast<uint32_t>(a.L(3)) : a.Fixed(16777215u);
        m = "OffsetXY";
        // Wrapped in Void because OffsetXY returns nothing, so this preview cannot report a
        // failure from the member.
        run = Void([=](E& e, cDIB& d) { e.OffsetXY(d, x, y, r, c); });
        break;
      }
      case 158: {
        // A 50-byte kernel at 0, a 16-bit scale at 1 and an offset at 2.
        const auto b = a.Table(0, 50);
        E::Kernel5x5 k{};
        std::memcpy(k.data(), b.data(), 50);
        const int16_t sc = a.I(1);
        const int32_t off = a.L(2);
        m = "自定";
        run = [=](E& e, cDIB& d) { return e.自定(d, k, sc, off); };
        break;
      }
      default:
        // Any id without its own case uses the table. An unknown id, or a row whose run is null,
        // leaves run empty: the result is Nothing, not Failure.
        if (const mOperations::Operation* op = mOperations::Find(id); op && op->run) run = FromTable(*op, a, m);
        break;  // otherwise below 0, above 163, or a row with nothing to run
    }
  } catch (const ConversionFailure&) {
    // On failure, text and run stay empty and whatever was noted so far is dropped.
    call.kind = PreviewCall::Failure;
    return call;
  }
  // An empty run with no failure (an unknown id or an unmatched chooser value) stays Nothing, with
  // no text.
  if (run) {
    call.kind = PreviewCall::Run;
    call.text = a.Text(m);
    call.run = std::move(run);
  }
  return call;
}

bool ApplyPreviewFilter(int32_t id, const std::vector<Variant>& p, cDIBFilter& engine, cDIB& work) {
  const PreviewCall c = PreparePreviewFilter(id, p);
  // Only a conversion failure returns false. Nothing counts as success and leaves work untouched,
  // and a Run returns the member's own result.
  if (c.kind == PreviewCall::Failure) return false;
  if (c.kind == PreviewCall::Run) return c.run(engine, work);
  return true;
}
