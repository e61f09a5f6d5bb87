// The engine's colour members on a 6000 x 4000 photo, beside ImageMagick
// (one thread) and libvips (one thread) doing the same kind of work on the
// same picture in the same run. The outside tools are timed as the
// processor time of the command with the operation minus that of the same
// command without it (reading and writing the picture; for libvips's
// conversions to XYZ and Lab, which write floats, a cast to floats), the
// least of five runs each: compare with our rows' CPU column.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "filters/frame/cDIBFilter.h"
#include "image/cDIB.h"

namespace {

constexpr int32_t W = 6000, H = 4000;

// A smooth photo-like picture with a little noise; channels within 20..230,
// so the stretches have something to stretch.
const std::vector<uint8_t>& Master(int32_t bits) { return benchkit::GrainPicture(W, H, bits); }

void Reset(cDIB& d, int32_t bits) { benchkit::Fill(d, Master(bits), W, H, bits); }

using Op = std::function<void(cDIBFilter&, cDIB&)>;

void Member(benchmark::State& state, const Op& op) {
  const int32_t bits = static_cast<int32_t>(state.range(0));
  cDIBFilter f;
  f.SetProcessArea(0, -1, 0, -1);
  benchkit::TimeOnFreshCopy(state, [bits](cDIB& d) { Reset(d, bits); }, [&](cDIB& d) { op(f, d); });
  state.SetItemsProcessed(state.iterations() * int64_t{W} * H);
}

// Per-pixel conversions over the whole picture: fn is the lambda itself,
// so the loop calls the member and nothing else.
template <class Fn>
void Conversion(benchmark::State& state, Fn fn) {
  const std::vector<uint8_t>& m = Master(24);
  std::vector<float> out(static_cast<size_t>(W) * H * 3);
  cDIBFilter f;
  fn(f, m[2], m[1], m[0], out.data());  // tables a member makes on first use
  for (auto _ : state) {
    float* o = out.data();
    for (size_t i = 0; i + 2 < m.size(); i += 3, o += 3) fn(f, m[i + 2], m[i + 1], m[i], o);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t{W} * H);
}

// ---- outside tools ---------------------------------------------------------------------

struct Files {
  // In memory where the system offers it, so that reading and writing cost
  // the tools as little as possible.
  benchkit::ToolDir tmp{"colour"};
  std::filesystem::path dir = tmp.dir, mpc, v, out;
  bool im = false, vips = false;
  Files() {
    if (!tmp.ok()) return;
    const auto ppm = dir / "in.ppm";
    benchkit::WriteNetpbm(ppm, Master(24).data(), W, H, 24);
    mpc = dir / "in.mpc";
    v = dir / "in.v";
    out = dir / "out.v";
    im = std::system(("convert '" + ppm.string() + "' '" + mpc.string() + "' 2>/dev/null").c_str()) == 0;
    vips = std::system(("vips copy '" + ppm.string() + "' '" + v.string() + "' 2>/dev/null").c_str()) == 0;
    std::filesystem::remove(ppm);
  }
};

Files& Tools() {
  static Files f;
  return f;
}

// The least processor time of five runs of the command with the operation,
// less the least of five without it.
void Tool(benchmark::State& state, bool im, const std::string& op) {
  Files& t = Tools();
  if (im ? !t.im : !t.vips) {
    state.SkipWithError("tool not available");
    return;
  }
  std::string with, without;
  if (im) {
    const std::string head = "convert -limit thread 1 '" + t.mpc.string() + "' ";
    with = head + op + " null: 2>/dev/null";
    without = head + "null: 2>/dev/null";
  } else {
    // op is the operation's name, a blank and its arguments after the images.
    const size_t blank = op.find(' ');
    std::string files = "'";
    files.append(t.v.string()).append("' '").append(t.out.string()).append("'");
    with = "VIPS_CONCURRENCY=1 vips ";
    with.append(op, 0, blank).append(" ").append(files).append(op, blank).append(" 2>/dev/null");
    // Conversions to Lab or XYZ write floats: their plain command writes
    // the same floats.
    const bool floats = op.rfind("colourspace", 0) == 0;
    without = floats ? "VIPS_CONCURRENCY=1 vips cast " : "VIPS_CONCURRENCY=1 vips copy ";
    without.append(files).append(floats ? " float 2>/dev/null" : " 2>/dev/null");
  }
  for (auto _ : state) {
    const double a = benchkit::LeastOf(with, 5), b = benchkit::LeastOf(without, 5);
    if (a < 0 || b < 0) {
      state.SkipWithError(("command failed: " + with).c_str());
      return;
    }
    state.SetIterationTime(std::max(a - b, 1e-6));
    state.counters["whole_s"] = a;
  }
}

void Register() {
  struct M {
    const char* name;
    Op op;
  };
  const M members[] = {
      {"调整色相", [](cDIBFilter& f, cDIB& d) { f.调整色相(d, 0.5f, 0.1f, 0.0f); }},
      {"调整色相_多通道", [](cDIBFilter& f, cDIB& d) {
         f.调整色相_多通道(d, 0, 0, 0, 0.3f, 0.1f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -0.4f, 0, 0.05f, 0, 0, 0);
       }},
      {"色调3", [](cDIBFilter& f, cDIB& d) { f.色调3(d, 0x3080C0); }},
      {"补色", [](cDIBFilter& f, cDIB& d) { f.补色(d); }},
      {"调整色阶_多通道", [](cDIBFilter& f, cDIB& d) {
         f.调整色阶_多通道(d, 20, 120, 230, 0, 255, 0, 128, 255, 10, 245, 5, 100, 250, 0, 255, 0, 140, 255, 0, 255);
       }},
      {"调整色阶", [](cDIBFilter& f, cDIB& d) {
         int32_t c = 0;
         f.调整色阶(d, 26, 128, 230, 0, 255, c);
       }},
      {"色调分离", [](cDIBFilter& f, cDIB& d) { f.色调分离(d, 10); }},
      {"调整颜色", [](cDIBFilter& f, cDIB& d) { f.调整颜色(d, 50, -30, 0, 0); }},
      {"通道混合器", [](cDIBFilter& f, cDIB& d) { f.通道混合器(d, 80, 20, 0, 0, 10, 90, 0, 0, 0, 30, 70, 5); }},
      {"通道混合器_单通道", [](cDIBFilter& f, cDIB& d) { f.通道混合器_单通道(d, 0, 30, 59, 11, 0); }},
      {"可选颜色_多通道", [](cDIBFilter& f, cDIB& d) {
         f.可选颜色_多通道(d, 0, 0.2f, 0, -0.1f, 0, 0, 0, 0, 0, 0, 0.3f, 0, 0, 0, 0, 0, 0, -0.2f, 0, 0, 0, 0, 0, 0,
                           0, 0, 0, 0, 0.05f, 0, 0, 0, 0.1f, 0, 0, 0, -0.1f);
       }},
      {"可选颜色", [](cDIBFilter& f, cDIB& d) { f.可选颜色(d, 0, 1, 0.3f, 0, -0.2f, 0.1f); }},
      {"色彩平衡", [](cDIBFilter& f, cDIB& d) { f.色彩平衡(d, false, 20, 0, -10, 30, 0, 0, 0, -20, 10); }},
      {"色彩平衡_保持亮度", [](cDIBFilter& f, cDIB& d) { f.色彩平衡(d, true, 20, 0, -10, 30, 0, 0, 0, -20, 10); }},
      {"GammaRGB", [](cDIBFilter& f, cDIB& d) { f.GammaRGB(d, 1.6f, 1.6f, 1.6f); }},
      {"Light", [](cDIBFilter& f, cDIB& d) { f.Light(d, 10, 30); }},
      {"HistogramStretch_1", [](cDIBFilter& f, cDIB& d) { f.HistogramStretch(d, 1, 0.01f); }},
      {"HistogramStretch_2", [](cDIBFilter& f, cDIB& d) { f.HistogramStretch(d, 2, 0.01f); }},
      {"HistogramStretch_0", [](cDIBFilter& f, cDIB& d) { f.HistogramStretch(d, 0, 0.01f); }},
      {"HistogramNormalize", [](cDIBFilter& f, cDIB& d) { f.HistogramNormalize(d); }},
      {"HistogramLog", [](cDIBFilter& f, cDIB& d) { f.HistogramLog(d); }},
      {"HistogramRoot", [](cDIBFilter& f, cDIB& d) { f.HistogramRoot(d); }},
      {"色调均化", [](cDIBFilter& f, cDIB& d) { f.色调均化(d, 1, 1); }},
      {"线性变换", [](cDIBFilter& f, cDIB& d) { f.线性变换(d, -1, 255); }},
      {"灰度拉伸", [](cDIBFilter& f, cDIB& d) { f.灰度拉伸(d, 50, 200, 20, 230, d.PAL); }},
      {"自动白平衡", [](cDIBFilter& f, cDIB& d) { f.自动白平衡(d); }},
      {"自动白平衡2", [](cDIBFilter& f, cDIB& d) { f.自动白平衡2(d, 0); }},
      {"手动白平衡", [](cDIBFilter& f, cDIB& d) { f.手动白平衡(d, 0x80A0C0); }},
  };
  for (const M& m : members)
    benchmark::RegisterBenchmark((std::string("BM_") + m.name).c_str(), Member, m.op)
        ->Arg(24)
        ->Arg(32)
        ->Unit(benchmark::kMillisecond);

  {
    auto fn = [](cDIBFilter& f, uint8_t r, uint8_t g, uint8_t b, float* o) { f.qRGBtoCIELab(r, g, b, o[0], o[1], o[2]); };
    benchmark::RegisterBenchmark("BM_qRGBtoCIELab", Conversion<decltype(fn)>, fn)->Unit(benchmark::kMillisecond);
  }
  {
    auto fn = [](cDIBFilter& f, uint8_t r, uint8_t g, uint8_t b, float* o) { f.qRGBtoHunterLab(r, g, b, o[0], o[1], o[2]); };
    benchmark::RegisterBenchmark("BM_qRGBtoHunterLab", Conversion<decltype(fn)>, fn)->Unit(benchmark::kMillisecond);
  }
  {
    auto fn = [](cDIBFilter& f, uint8_t r, uint8_t g, uint8_t b, float* o) { f.qRGBtoXYZ(r, g, b, o[0], o[1], o[2]); };
    benchmark::RegisterBenchmark("BM_qRGBtoXYZ", Conversion<decltype(fn)>, fn)->Unit(benchmark::kMillisecond);
  }
  {
    auto fn = [](cDIBFilter& f, uint8_t r, uint8_t g, uint8_t b, float* o) { f.qRGBtoYUV(r, g, b, o[0], o[1], o[2]); };
    benchmark::RegisterBenchmark("BM_qRGBtoYUV", Conversion<decltype(fn)>, fn)->Unit(benchmark::kMillisecond);
  }

  struct T {
    const char* name;
    bool im;
    const char* op;
  };
  const T tools[] = {
      {"IM_modulate", true, "-modulate 110,110,150"},
      {"IM_level", true, "-level 10%,90%"},
      {"IM_posterize", true, "-posterize 10"},
      {"IM_color_matrix", true, "-color-matrix '0.8 0.2 0  0.1 0.9 0  0 0.3 0.7'"},
      {"IM_gamma", true, "-gamma 1.6"},
      {"IM_negate", true, "-negate"},
      {"IM_equalize", true, "-equalize"},
      {"IM_normalize", true, "-normalize"},
      {"IM_colorspace_Lab", true, "-colorspace Lab"},
      {"IM_colorspace_YUV", true, "-colorspace YUV"},
      {"IM_evaluate_log", true, "-evaluate Log 255"},
      {"IM_evaluate_pow", true, "-evaluate Pow 0.5"},
      {"vips_hist_equal", false, "hist_equal "},
      {"vips_scale", false, "scale "},
      {"vips_colourspace_xyz", false, "colourspace xyz"},
      {"vips_colourspace_lab", false, "colourspace lab"},
      {"vips_linear", false, "linear \" -1\" 255 --uchar"},
      {"vips_gamma", false, "gamma --exponent 1.6"},
      {"vips_invert", false, "invert "},
  };
  for (const T& t : tools)
    benchmark::RegisterBenchmark((std::string("BM_") + t.name).c_str(), Tool, t.im, std::string(t.op))
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace


int main(int argc, char** argv) {
  Register();
  return benchkit::RunAll(argc, argv);
}
