#include "canvas/preview_filters.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "filters/frame/cDIBFilter.h"

using plat::rt::Variant;

namespace {

struct ConversionFailure {};

// The arguments of one row: converted from the list and recorded as text.
class Args {
 public:
  explicit Args(const std::vector<Variant>& p) : p_(p) {}
  int32_t L(size_t i) { return Whole(Number(At(i)), -2147483648.0, 2147483647.0); }
  int16_t I(size_t i) { return static_cast<int16_t>(Whole(Number(At(i)), -32768, 32767)); }
  uint8_t B(size_t i) { return static_cast<uint8_t>(Whole(Number(At(i)), 0, 255)); }
  float S(size_t i) {
    const float f = static_cast<float>(Number(At(i)));
    Note(f);
    return f;
  }
  bool T(size_t i) {
    const bool b = Number(At(i)) != 0;
    Note(b ? "True" : "False");
    return b;
  }
  int32_t N(size_t i) {
    const std::string s = At(i).ToString();
    const char* c = s.c_str();
    while (*c == ' ') ++c;
    char* end = nullptr;
    const double v = std::strtod(c, &end);
    return Whole(end == c ? 0.0 : v, -2147483648.0, 2147483647.0);
  }
  // A fixed value of the row.
  template <class T>
  T Fixed(T v) {
    if constexpr (std::is_same_v<T, bool>) Note(v ? "True" : "False");
    else if constexpr (std::is_floating_point_v<T>) Note(v);
    else Note(std::to_string(static_cast<int64_t>(v)));
    return v;
  }
  // Copies n bytes of the byte array at i.
  std::vector<uint8_t> Table(size_t i, size_t n) {
    const Variant& v = At(i);
    if (v.Type() != plat::rt::VarType::ByteArray) throw ConversionFailure{};
    const auto& b = v.ToBytes();
    if (b.size() < n) throw ConversionFailure{};
    Note("table[" + std::to_string(n) + "]");
    return std::vector<uint8_t>(b.begin(), b.begin() + static_cast<ptrdiff_t>(n));
  }
  size_t Count() const { return p_.size(); }
  double Peek(size_t i) { return Number(At(i)); }
  std::string Text(const std::string& member) const {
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
      const std::string s = v.ToString();
      const char* c = s.c_str();
      char* end = nullptr;
      const double d = std::strtod(c, &end);
      while (end && *end == ' ') ++end;
      if (end != c && end && *end == 0) return d;
    }
    throw ConversionFailure{};
  }
  int32_t Whole(double v, double lo, double hi) {
    const double r = std::nearbyint(v);
    if (!(r >= lo && r <= hi)) throw ConversionFailure{};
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
  return [f](E& e, cDIB& d) {
    f(e, d);
    return true;
  };
}

}  // namespace

PreviewCall PreparePreviewFilter(int32_t id, const std::vector<Variant>& p) {
  PreviewCall call;
  Args a(p);
  std::string m;
  Fn run;
  try {
    switch (id) {
      case 0: m = "黑白"; run = [](E& e, cDIB& d) { return e.黑白(d); }; break;
      case 1: m = "去色"; run = [](E& e, cDIB& d) { return e.去色(d); }; break;
      case 2: m = "Lab灰度"; run = [](E& e, cDIB& d) { return e.Lab灰度(d); }; break;
      case 3: {
        const double v = a.Peek(0);
        if (v == 0) m = "黑白", run = [](E& e, cDIB& d) { return e.黑白(d); };
        else if (v == 1) m = "去色", run = [](E& e, cDIB& d) { return e.去色(d); };
        else if (v == 2) m = "Lab灰度", run = [](E& e, cDIB& d) { return e.Lab灰度(d); };
        else if (v >= 3 && v <= 7) {
          const int32_t g = a.Fixed(static_cast<int32_t>(std::nearbyint(v - 3)));
          const float gamma = a.S(1);
          m = "灰度";
          run = [=](E& e, cDIB& d) { return e.灰度(d, g, gamma); };
        }
        break;
      }
      case 4: {
        const float r = a.S(0), y = a.S(1), g = a.S(2), c = a.S(3), b = a.S(4), mg = a.S(5);
        const bool hs = a.T(6);
        const float h = a.S(7), s = a.S(8);
        m = "黑白Mk3";
        run = [=](E& e, cDIB& d) { return e.黑白Mk3(d, r, y, g, c, b, mg, hs, h, s); };
        break;
      }
      case 5: {
        std::array<int32_t, 20> v{};
        for (size_t i = 0; i < 20; ++i) v[i] = a.L(i);
        m = "调整色阶_多通道";
        run = [=](E& e, cDIB& d) {
          return e.调整色阶_多通道(d, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11],
                                   v[12], v[13], v[14], v[15], v[16], v[17], v[18], v[19]);
        };
        break;
      }
      case 6: {
        const float lp = a.Fixed(0.5f);
        m = "自动色阶";
        run = [=](E& e, cDIB& d) { return e.自动色阶(d, lp); };
        break;
      }
      case 7: m = "自动对比度"; run = [](E& e, cDIB& d) { return e.自动对比度(d); }; break;
      case 8: {
        const float c = a.Fixed(0.0f);
        m = "自动色调";
        run = [=](E& e, cDIB& d) { return e.自动色调(d, c); };
        break;
      }
      case 9: {
        std::array<E::CurveTable, 4> t{};
        for (size_t k = 0; k < 4; ++k) {
          const auto b = a.Table(k, 256);
          std::memcpy(t[k].data(), b.data(), 256);
        }
        m = "曲线_多通道";
        run = [=](E& e, cDIB& d) { return e.曲线_多通道(d, t[0], t[1], t[2], t[3]); };
        break;
      }
      case 10: {
        const bool pl = a.T(0);
        std::array<int16_t, 9> v{};
        for (size_t i = 0; i < 9; ++i) v[i] = a.I(i + 1);
        m = "色彩平衡";
        run = [=](E& e, cDIB& d) { return e.色彩平衡(d, pl, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]); };
        break;
      }
      case 11: {
        const int32_t r = a.L(0), g = a.L(1), b = a.L(2);
        const uint8_t s = a.Fixed(uint8_t{0});
        m = "调整颜色";
        run = [=](E& e, cDIB& d) { return e.调整颜色(d, r, g, b, s); };
        break;
      }
      case 12: {
        const float o1 = a.S(0), o2 = a.S(0), o3 = a.S(0), c1 = a.S(1), c2 = a.S(1), c3 = a.S(1);
        m = "亮度_对比度";
        run = [=](E& e, cDIB& d) { return e.亮度_对比度(d, o1, o2, o3, c1, c2, c3); };
        break;
      }
      case 13: {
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
      case 14: {
        const uint32_t c = static_cast<uint32_t>(a.L(0)), b = static_cast<uint32_t>(a.L(1));
        const uint8_t t = a.B(2);
        m = "替换颜色";
        run = [=](E& e, cDIB& d) { return e.替换颜色(d, c, b, t); };
        break;
      }
      case 15: {
        const int32_t mode = a.L(0);
        std::array<float, 36> v{};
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
        const auto b = a.Table(0, 1024);
        E::GradientTable t{};
        std::memcpy(t.data(), b.data(), 1024);
        m = "渐变映射";
        run = [=](E& e, cDIB& d) { return e.渐变映射(d, t); };
        break;
      }
      case 18: m = "色彩均衡"; run = [](E& e, cDIB& d) { return e.色彩均衡(d); }; break;
      case 19: m = "色彩均衡_亮度对比度"; run = [](E& e, cDIB& d) { return e.色彩均衡_亮度对比度(d); }; break;
      case 20: {
        a.Fixed(255);
        m = "色彩均衡_色彩饱和度";
        run = [](E& e, cDIB& d) {
          uint8_t s = 255;
          return e.色彩均衡_色彩饱和度(d, s);
        };
        break;
      }
      case 21: m = "HistogramLog"; run = [](E& e, cDIB& d) { return e.HistogramLog(d); }; break;
      case 22: m = "HistogramNormalize"; run = [](E& e, cDIB& d) { return e.HistogramNormalize(d); }; break;
      case 23: m = "HistogramRoot"; run = [](E& e, cDIB& d) { return e.HistogramRoot(d); }; break;
      case 24: {
        const uint8_t md = a.B(0);
        const float t = a.S(1);
        m = "HistogramStretch";
        run = [=](E& e, cDIB& d) { return e.HistogramStretch(d, md, t); };
        break;
      }
      case 25: m = "自动白平衡"; run = [](E& e, cDIB& d) { return e.自动白平衡(d); }; break;
      case 26: {
        const float r = a.S(0), g = a.S(1), b = a.S(2);
        m = "GammaRGB";
        run = [=](E& e, cDIB& d) { return e.GammaRGB(d, r, g, b); };
        break;
      }
      case 27: {
        const int32_t r = a.L(0);
        m = "RepairChannel";
        run = [=](E& e, cDIB& d) { return e.RepairChannel(d, r); };
        break;
      }
      case 28: {
        const int32_t s = a.L(0);
        m = "FlipXY";
        run = Void([=](E& e, cDIB& d) { e.FlipXY(d, s); });
        break;
      }
      case 29: m = "FlipX"; run = Void([](E& e, cDIB& d) { e.FlipX(d); }); break;
      case 30: m = "FlipY"; run = Void([](E& e, cDIB& d) { e.FlipY(d); }); break;
      case 31: m = "MirrorX"; run = Void([](E& e, cDIB& d) { e.MirrorX(d); }); break;
      case 32: m = "MirrorXRev"; run = Void([](E& e, cDIB& d) { e.MirrorXRev(d); }); break;
      case 33: m = "MirrorY"; run = Void([](E& e, cDIB& d) { e.MirrorY(d); }); break;
      case 34: m = "MirrorYRev"; run = Void([](E& e, cDIB& d) { e.MirrorYRev(d); }); break;
      case 35: case 36: case 37: case 38: case 39: case 40: case 41: {
        static constexpr float angles[] = {0, 45, 90, 135, -45, -90, -135};
        const bool md = a.T(0);
        const float ang = id == 35 ? a.S(1) : a.Fixed(angles[id - 35]);
        const uint32_t bk = static_cast<uint32_t>(a.L(id == 35 ? 2 : 1));
        m = "DIBRotate";
        run = [=](E& e, cDIB& d) { return e.DIBRotate(d, md, ang, bk); };
        break;
      }
      case 42: m = "DIBRotate180Self"; run = [](E& e, cDIB& d) { return e.DIBRotate180Self(d); }; break;
      case 43: case 44: case 45: case 46: case 47: case 48: {
        const uint8_t s = a.B(0);
        m = "单色";
        run = [=](E& e, cDIB& d) { return e.单色(d, s); };
        break;
      }
      case 49: case 50: case 51: case 52: case 53: {
        const int32_t s = a.L(0);
        m = "颜色互换";
        run = [=](E& e, cDIB& d) { return e.颜色互换(d, s); };
        break;
      }
      case 54: case 55: case 56: case 57: case 58: case 59: case 60: {
        const int32_t s = a.L(0);
        m = "反色";
        run = [=](E& e, cDIB& d) { return e.反色(d, s); };
        break;
      }
      case 61: { const int32_t s = a.L(0); m = "HardColor"; run = [=](E& e, cDIB& d) { return e.HardColor(d, s); }; break; }
      case 62: { const int32_t s = a.L(0); m = "SoftColor"; run = [=](E& e, cDIB& d) { return e.SoftColor(d, s); }; break; }
      case 63: {
        const uint32_t c = static_cast<uint32_t>(a.L(0));
        m = "灰阶着色";
        run = [=](E& e, cDIB& d) { return e.灰阶着色(d, c); };
        break;
      }
      case 64: m = "灰阶转彩色"; run = [](E& e, cDIB& d) { return e.灰阶转彩色(d); }; break;
      case 65: { const uint32_t c = static_cast<uint32_t>(a.L(0)); m = "色调1"; run = [=](E& e, cDIB& d) { return e.色调1(d, c); }; break; }
      case 66: {
        const uint32_t c = static_cast<uint32_t>(a.L(0));
        m = "色调2";
        run = [=](E& e, cDIB& d) {
          cDIBPal pal;
          return e.色调2(d, c, pal);
        };
        break;
      }
      case 67: { const int32_t c = a.L(0); m = "色调3"; run = [=](E& e, cDIB& d) { return e.色调3(d, c); }; break; }
      case 68: {
        const uint8_t t = a.B(0);
        a.Fixed(0), a.Fixed(16777215);
        m = "二值化_阈值";
        run = [=](E& e, cDIB& d) { return e.二值化_阈值(d, t, 0, 0xFFFFFF); };
        break;
      }
      case 69: a.Fixed(0), a.Fixed(16777215); m = "二值化"; run = [](E& e, cDIB& d) { return e.二值化(d, 0, 0xFFFFFF); }; break;
      case 70: a.Fixed(0), a.Fixed(16777215); m = "二值化_BestThreshold"; run = [](E& e, cDIB& d) { return e.二值化_BestThreshold(d, 0, 0xFFFFFF); }; break;
      case 71: a.Fixed(0), a.Fixed(16777215); m = "二值化_MaxEntropy"; run = [](E& e, cDIB& d) { return e.二值化_MaxEntropy(d, 0, 0xFFFFFF); }; break;
      case 72: a.Fixed(0), a.Fixed(16777215); m = "二值化_Otsu"; run = [](E& e, cDIB& d) { return e.二值化_Otsu(d, 0, 0xFFFFFF); }; break;
      case 73: {
        a.Fixed(0.5f), a.Fixed(0), a.Fixed(16777215);
        m = "二值化_PTile";
        run = [](E& e, cDIB& d) {
          float t = 0.5f;
          return e.二值化_PTile(d, t, 0, 0xFFFFFF);
        };
        break;
      }
      case 74: m = "补色"; run = [](E& e, cDIB& d) { return e.补色(d); }; break;
      case 75: { const int16_t v = a.I(0); m = "色调分离"; run = [=](E& e, cDIB& d) { return e.色调分离(d, v); }; break; }
      case 76: {
        const int32_t pm = a.L(0), hm = a.L(1);
        m = "色调均化";
        run = [=](E& e, cDIB& d) { return e.色调均化(d, pm, hm); };
        break;
      }
      case 77: case 78: case 79: {
        if (a.Peek(0) == 1) {
          a.Fixed(int16_t{1});
          m = "模糊ONE2";
          run = [](E& e, cDIB& d) { return e.模糊ONE2(d, 1); };
        } else {
          const int32_t s = a.L(0);
          m = "模糊";
          run = [=](E& e, cDIB& d) { return e.模糊(d, s); };
        }
        break;
      }
      case 80: case 81: {
        const int16_t s = a.I(0);
        a.Fixed(int16_t{1});
        m = "运动模糊";
        run = [=](E& e, cDIB& d) { return e.运动模糊(d, s, 1); };
        break;
      }
      case 82: { const int32_t v = a.L(0); m = "BlurZoom"; run = [=](E& e, cDIB& d) { return e.BlurZoom(d, v); }; break; }
      case 83: { const int32_t v = a.L(0); m = "BlurRadian"; run = [=](E& e, cDIB& d) { return e.BlurRadian(d, v); }; break; }
      case 84: case 85: case 86: { const float v = a.S(0); m = "锐化"; run = [=](E& e, cDIB& d) { return e.锐化(d, v); }; break; }
      case 87: {
        const int32_t r = a.L(0), am = a.L(1), t = a.L(2);
        m = "UnsharpMask";
        run = [=](E& e, cDIB& d) { return e.UnsharpMask(d, r, am, t); };
        break;
      }
      case 88: case 89: {
        const int32_t v = a.L(0);
        const bool s = a.Fixed(id == 89);
        m = "斑点";
        run = [=](E& e, cDIB& d) { return e.斑点(d, v, s); };
        break;
      }
      case 90: { const int32_t v = a.L(0); m = "点化"; run = [=](E& e, cDIB& d) { return e.点化(d, v); }; break; }
      case 91: {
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
      case 93: { const int32_t v = a.L(0); m = "素描"; run = [=](E& e, cDIB& d) { return e.素描(d, v); }; break; }
      case 94: case 96: {
        const int32_t v = a.L(0);
        const uint8_t s = a.Fixed(uint8_t{id == 94 ? uint8_t{1} : uint8_t{0}});
        m = "轮廓线_水彩";
        run = [=](E& e, cDIB& d) { return e.轮廓线_水彩(d, v, s); };
        break;
      }
      case 95: case 97: {
        const int32_t v = a.L(0);
        const uint8_t s = a.Fixed(uint8_t{id == 95 ? uint8_t{1} : uint8_t{0}});
        m = "轮廓线_炭笔画";
        run = [=](E& e, cDIB& d) { return e.轮廓线_炭笔画(d, v, s); };
        break;
      }
      case 98: m = "水彩2"; run = [](E& e, cDIB& d) { return e.水彩2(d); }; break;
      case 99: m = "脱色"; run = [](E& e, cDIB& d) { return e.脱色(d); }; break;
      case 100: m = "霓虹"; run = [](E& e, cDIB& d) { return e.霓虹(d); }; break;
      case 101: { const int32_t s = a.L(0); m = "ErodePic"; run = [=](E& e, cDIB& d) { return e.ErodePic(d, s); }; break; }
      case 102: { const int32_t s = a.L(0); m = "BlowPic"; run = [=](E& e, cDIB& d) { return e.BlowPic(d, s); }; break; }
      case 103: { const int32_t s = a.L(0); m = "Erode"; run = [=](E& e, cDIB& d) { return e.Erode(d, s); }; break; }
      case 104: { const int32_t s = a.L(0); m = "Dilate"; run = [=](E& e, cDIB& d) { return e.Dilate(d, s); }; break; }
      case 105: { const int32_t s = a.L(0); m = "FogPic"; run = [=](E& e, cDIB& d) { return e.FogPic(d, s); }; break; }
      case 106: { const int32_t s = a.L(0); m = "RainPic"; run = [=](E& e, cDIB& d) { return e.RainPic(d, s); }; break; }
      case 107: {
        Args count(p);
        const int32_t n = count.L(1);
        if (n < 0) throw ConversionFailure{};
        const auto b = n > 0 ? a.Table(0, static_cast<size_t>(n) * 4) : std::vector<uint8_t>{};
        std::vector<int32_t> t(static_cast<size_t>(n) + 1, 0);
        if (n > 0) std::memcpy(t.data(), b.data(), static_cast<size_t>(n) * 4);
        const uint8_t fm = a.B(2);
        m = "切变";
        run = [=](E& e, cDIB& d) { return e.切变(d, t, fm); };
        break;
      }
      case 108: {
        const int32_t s = a.L(0), pp = a.L(1), pm = a.L(2), pd = a.L(3), pc = a.L(4);
        m = "扩散亮光";
        run = [=](E& e, cDIB& d) { return e.扩散亮光(d, s, pp, pm, pd, pc); };
        break;
      }
      case 109: { const int32_t v = a.L(0); m = "极坐标_双线性插值"; run = [=](E& e, cDIB& d) { return e.极坐标_双线性插值(d, v); }; break; }
      case 111: {
        const int32_t f = a.L(0), di = a.L(1), r = a.L(2);
        m = "Fragment";
        run = [=](E& e, cDIB& d) { return e.Fragment(d, f, di, r); };
        break;
      }
      case 112: {
        const int32_t an = a.L(0), sq = a.L(1), cu = a.L(2);
        m = "TileReflection";
        run = [=](E& e, cDIB& d) { return e.TileReflection(d, an, sq, cu); };
        break;
      }
      case 113: {
        const int32_t wl = a.L(0), am = a.L(1);
        const float ph = a.Fixed(0.0f);
        m = "Wave";
        run = [=](E& e, cDIB& d) { return e.Wave(d, wl, am, ph); };
        break;
      }
      case 114: {
        const int32_t wl = a.L(0), am = a.L(1);
        const bool st = a.T(2);
        m = "Ripple";
        run = [=](E& e, cDIB& d) { return e.Ripple(d, wl, am, st); };
        break;
      }
      case 115: {
        const int32_t w = a.L(0), pi = a.L(1);
        m = "WhirlPinch";
        run = [=](E& e, cDIB& d) { return e.WhirlPinch(d, w, pi); };
        break;
      }
      case 116: {
        const int32_t s = a.Fixed(30), r = a.L(0), l = a.L(1);
        m = "浮雕_角度";
        run = [=](E& e, cDIB& d) { return e.浮雕_角度(d, s, r, l); };
        break;
      }
      case 117: {
        const int32_t t = a.L(0);
        const uint8_t v = a.B(1), s = a.B(2);
        m = "边缘增强";
        run = [=](E& e, cDIB& d) { return e.边缘增强(d, t, v, s); };
        break;
      }
      case 118: {
        const int32_t l = a.L(0), s = a.L(1);
        m = "Outline";
        run = [=](E& e, cDIB& d) { return e.Outline(d, l, s); };
        break;
      }
      case 119: { const int32_t v = a.L(0); m = "Video"; run = [=](E& e, cDIB& d) { return e.Video(d, v); }; break; }
      case 120: m = "反转片"; run = [](E& e, cDIB& d) { return e.反转片(d); }; break;
      case 121: { const uint8_t v = a.B(0); m = "LOMO图效"; run = [=](E& e, cDIB& d) { return e.LOMO图效(d, v); }; break; }
      case 122: { const uint8_t v = a.B(0); m = "旧照片"; run = [=](E& e, cDIB& d) { return e.旧照片(d, v); }; break; }
      case 123: {
        const int16_t mr = a.I(0);
        const uint8_t sp = a.B(1);
        const int16_t pp = a.I(2);
        const bool u = a.T(3), inv = a.T(4);
        m = "摇滚黑红效果";
        run = [=](E& e, cDIB& d) { return e.摇滚黑红效果(d, mr, sp, pp, u, inv); };
        break;
      }
      case 124: m = "欧式风格效果"; run = [](E& e, cDIB& d) { return e.欧式风格效果(d); }; break;
      case 125: { const uint8_t v = a.B(0); m = "柔软的淡色调"; run = [=](E& e, cDIB& d) { return e.柔软的淡色调(d, v); }; break; }
      case 126: m = "暖色婚照"; run = [](E& e, cDIB& d) { return e.暖色婚照(d); }; break;
      case 127: m = "非主流色调"; run = [](E& e, cDIB& d) { return e.非主流色调(d); }; break;
      case 128: m = "非主流美化"; run = [](E& e, cDIB& d) { return e.非主流美化(d); }; break;
      case 129: m = "非主流Lab蓝色"; run = [](E& e, cDIB& d) { return e.非主流Lab蓝色(d); }; break;
      case 130: m = "Afrika"; run = [](E& e, cDIB& d) { return e.Afrika(d); }; break;
      case 131: case 132: {
        const int32_t s0 = a.Fixed(id == 131 ? 128 : 256);
        m = "Brown";
        run = [=](E& e, cDIB& d) {
          int32_t s = s0;
          return e.Brown(d, s);
        };
        break;
      }
      case 133: m = "Heat"; run = [](E& e, cDIB& d) { return e.Heat(d); }; break;
      case 134: m = "Ice"; run = [](E& e, cDIB& d) { return e.Ice(d); }; break;
      case 135: m = "Aquarel"; run = [](E& e, cDIB& d) { return e.Aquarel(d); }; break;
      case 136: m = "Comic"; run = [](E& e, cDIB& d) { return e.Comic(d); }; break;
      case 137: m = "Contour"; run = [](E& e, cDIB& d) { return e.Contour(d); }; break;
      case 138: m = "DarkMoon"; run = [](E& e, cDIB& d) { return e.DarkMoon(d); }; break;
      case 139: m = "Despeckle"; run = [](E& e, cDIB& d) { return e.Despeckle(d); }; break;
      case 140: m = "Exposal"; run = [](E& e, cDIB& d) { return e.Exposal(d); }; break;
      case 141: m = "Flame"; run = [](E& e, cDIB& d) { return e.Flame(d); }; break;
      case 142: m = "Liquid"; run = [](E& e, cDIB& d) { return e.Liquid(d); }; break;
      case 143: m = "PurpleRain"; run = [](E& e, cDIB& d) { return e.PurpleRain(d); }; break;
      case 144: m = "Retro"; run = [](E& e, cDIB& d) { return e.Retro(d); }; break;
      case 145: m = "Spooky"; run = [](E& e, cDIB& d) { return e.Spooky(d); }; break;
      case 146: m = "Spotted"; run = [](E& e, cDIB& d) { return e.Spotted(d); }; break;
      case 147: m = "TotalEclipse"; run = [](E& e, cDIB& d) { return e.TotalEclipse(d); }; break;
      case 148: m = "UnReal"; run = [](E& e, cDIB& d) { return e.UnReal(d); }; break;
      case 149: m = "WetPaper"; run = [](E& e, cDIB& d) { return e.WetPaper(d); }; break;
      case 150: m = "Yellow"; run = [](E& e, cDIB& d) { return e.Yellow(d); }; break;
      case 151: case 152: case 153: case 154: {
        const int32_t s = a.L(0);
        const auto b = a.Table(1, 18);
        E::MorphCells cells{};
        std::memcpy(cells.data(), b.data(), 18);
        const uint8_t bi = a.B(2);
        static const char* names[] = {"腐蚀运算", "膨胀运算", "开运算", "闭运算"};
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
        run = Void([=](E& e, cDIB& d) { e.OffsetXY(d, x, y, r, c); });
        break;
      }
      case 158: {
        const auto b = a.Table(0, 50);
        E::Kernel5x5 k{};
        std::memcpy(k.data(), b.data(), 50);
        const int16_t sc = a.I(1);
        const int32_t off = a.L(2);
        m = "自定";
        run = [=](E& e, cDIB& d) { return e.自定(d, k, sc, off); };
        break;
      }
      case 163: { const int32_t v = a.L(0); m = "手动白平衡"; run = [=](E& e, cDIB& d) { return e.手动白平衡(d, v); }; break; }
      default: break;  // below 0, above 163, or an empty row
    }
  } catch (const ConversionFailure&) {
    call.kind = PreviewCall::Failure;
    return call;
  }
  if (run) {
    call.kind = PreviewCall::Run;
    call.text = a.Text(m);
    call.run = std::move(run);
  }
  return call;
}

bool ApplyPreviewFilter(int32_t id, const std::vector<Variant>& p, cDIBFilter& engine, cDIB& work) {
  const PreviewCall c = PreparePreviewFilter(id, p);
  if (c.kind == PreviewCall::Failure) return false;
  if (c.kind == PreviewCall::Run) return c.run(engine, work);
  return true;
}
