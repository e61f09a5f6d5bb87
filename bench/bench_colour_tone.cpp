// The colour members, the box blur and layer blending on 6000 x 4000 photos
// at 24 and 32 bits, beside a plain read-and-write pass over the same memory
// and ImageMagick's nearest operations (one thread).
//
// ImageMagick's time for an operation is measured in processor time (user and
// system) of "convert -limit thread 1 in.miff ... null:" commands, each the
// least of a few runs: for operations that leave an sRGB image, the extra
// time of the operation given three times over given once, halved (what one
// more run of the operation over pixels in memory costs; 41 times for quick
// operations, so that they stand out of the noise); for the greyscale
// operations, which leave a grey image that later runs pass quickly, the
// command with the operation less the command without it. Its resource policy
// is raised for the run so that the pixels stay in memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "filters/frame/cDIBFilter.h"
#include "image/cDIB.h"
#include "image/cDIBPal.h"

namespace {

constexpr int32_t W = 6000, H = 4000;

const std::vector<uint8_t>& Master(int32_t bits) { return benchkit::NoisePicture(W, H, bits); }

void Reset(cDIB& d, int32_t bits) { benchkit::Fill(d, Master(bits), W, H, bits); }

using Op = std::function<void(cDIBFilter&, cDIB&)>;

void Run(benchmark::State& state, const Op& op) {
  const int32_t bits = static_cast<int32_t>(state.range(0));
  cDIBFilter f;
  f.SetProcessArea(0, -1, 0, -1);
  benchkit::TimeOnFreshCopy(state, [bits](cDIB& d) { Reset(d, bits); }, [&](cDIB& d) { op(f, d); });
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Master(bits).size()));
}

cDIBFilter::CurveTable Curve() {
  cDIBFilter::CurveTable t;
  for (int v = 0; v < 256; ++v) t[v] = static_cast<uint8_t>(255 - v / 2);
  return t;
}

// Every member, with the ImageMagick operation it is compared with.
struct Member {
  const char* name;
  Op op;
  const char* im;
};

const std::vector<Member>& Members() {
  static const cDIBFilter::CurveTable c = Curve();
  static const cDIBFilter::GradientTable grad = [] {
    cDIBFilter::GradientTable t;
    for (uint32_t i = 0; i < 256; ++i) t[i] = (255 - i) | i << 16;
    return t;
  }();
  static cDIBPal pal;
  static cDIB layer;
  static const std::vector<Member> m = {
      {"亮度_对比度", [](cDIBFilter& f, cDIB& d) { f.亮度_对比度(d, 10, 10, 10, 1.2f, 1.2f, 1.2f); },
       "-brightness-contrast 10x20"},
      {"亮度_对比度2", [](cDIBFilter& f, cDIB& d) { f.亮度_对比度2(d, 0.1f, 0.1f, 0.1f, 0.2f, 0.2f, 0.2f); },
       "-brightness-contrast 10x20"},
      {"单色", [](cDIBFilter& f, cDIB& d) { f.单色(d, 6); }, "-negate"},
      {"反色", [](cDIBFilter& f, cDIB& d) { f.反色(d, 0); }, "-negate"},
      {"去色", [](cDIBFilter& f, cDIB& d) { f.去色(d); }, "-grayscale Lightness"},
      {"曲线", [](cDIBFilter& f, cDIB& d) { f.曲线(d, c, 0); }, "CLUT -clut"},
      {"曲线_多通道", [](cDIBFilter& f, cDIB& d) { f.曲线_多通道(d, c, c, c, c); }, "CLUT -clut"},
      {"替换颜色", [](cDIBFilter& f, cDIB& d) { f.替换颜色(d, 0x646464, 0xFA, 40); },
       "-fuzz 16% -fill 'rgb(250,0,0)' -opaque 'rgb(100,100,100)'"},
      {"HardColor", [](cDIBFilter& f, cDIB& d) { f.HardColor(d, 1); },
       "-color-matrix '2 0 0 0 0.5 0.5 0 0.5 0.5'"},
      {"SoftColor", [](cDIBFilter& f, cDIB& d) { f.SoftColor(d, 3); }, "-color-matrix '1 0 0 0.5 0 0 0 0.5 0'"},
      {"Lab灰度", [](cDIBFilter& f, cDIB& d) { f.Lab灰度(d); }, "-grayscale Rec601Luma"},
      {"灰度", [](cDIBFilter& f, cDIB& d) { f.灰度(d, 0, 0); }, "-grayscale Rec709Luminance"},
      {"灰阶着色", [](cDIBFilter& f, cDIB& d) { f.灰阶着色(d, 0x3080C0); }, "GRAD -clut"},
      {"灰阶转彩色", [](cDIBFilter& f, cDIB& d) { f.灰阶转彩色(d); }, "GRAD -clut"},
      {"灰阶转彩色_HSL", [](cDIBFilter& f, cDIB& d) { f.灰阶转彩色_HSL(d); }, "GRAD -clut"},
      {"渐变映射", [](cDIBFilter& f, cDIB& d) { f.渐变映射(d, grad); }, "GRAD -clut"},
      {"色调1", [](cDIBFilter& f, cDIB& d) { f.色调1(d, 0x3080C0); }, "GRAD -clut"},
      {"色调2", [](cDIBFilter& f, cDIB& d) { f.色调2(d, 0x3080C0, pal); }, "GRAD -clut"},
      {"自动色阶", [](cDIBFilter& f, cDIB& d) { f.自动色阶(d, 0.5f); }, "-auto-level"},
      {"自动对比度", [](cDIBFilter& f, cDIB& d) { f.自动对比度(d); }, "-modulate 120,100,100"},
      {"自动色调", [](cDIBFilter& f, cDIB& d) { f.自动色调(d, 0); }, "-modulate 100,130,100"},
      {"自动调整", [](cDIBFilter& f, cDIB& d) { f.自动调整(d, 0); }, "-modulate 120,130,100"},
      {"色彩均衡", [](cDIBFilter& f, cDIB& d) { f.色彩均衡(d); }, "-auto-level"},
      {"色彩均衡_亮度对比度", [](cDIBFilter& f, cDIB& d) { f.色彩均衡_亮度对比度(d); }, "-level 10%,90%"},
      {"色彩均衡_色彩饱和度",
       [](cDIBFilter& f, cDIB& d) {
         uint8_t s = 255;
         f.色彩均衡_色彩饱和度(d, s);
       },
       "-modulate 100,130,100"},
      {"脱色", [](cDIBFilter& f, cDIB& d) { f.脱色(d); }, "-level 0%,60%"},
      {"浓郁色彩", [](cDIBFilter& f, cDIB& d) { f.浓郁色彩(d, 5, 30, 180); },
       "\\( +clone -blur 0x3 -modulate 100,130,100 \\) -compose softlight -composite"},
      {"MixLayer",
       [](cDIBFilter& f, cDIB& d) {
         if (layer.ColorBit() != d.ColorBit()) {
           layer.Create(W, H, d.ColorBit());
           std::memcpy(layer.lpBits(), Master(d.ColorBit()).data(), Master(d.ColorBit()).size());
         }
         f.MixStat(11);
         f.MixLayer(d, layer, 180);
       },
       "\\( +clone -negate \\) -compose softlight -composite"},
  };
  return m;
}

// ---- ImageMagick ---------------------------------------------------------------------------

// Input files made once from the same master pixels.
benchkit::MagickInputs& Files() {
  static benchkit::MagickInputs f("colour", Master, W, H,
                                  " && convert -size 256x1 gradient:white-black clut.png"
                                  " && convert -size 256x1 gradient:blue-red grad.png");
  return f;
}

using benchkit::LeastOf;

std::string ImCommand(int bits, std::string op) {
  const std::string d = Files().dir.string();
  for (const char* key : {"CLUT", "GRAD"}) {
    const std::string file = "'" + d + (std::string(key) == "CLUT" ? "/clut.png'" : "/grad.png'");
    for (size_t at = op.find(key); at != std::string::npos; at = op.find(key, at + file.size())) op.replace(at, 4, file);
  }
  return "convert -limit thread 1 '" + d + "/in" + std::to_string(bits) + ".miff' " + op + " null: 2>/dev/null";
}

constexpr int kImRuns = 3;

void ImOp(benchmark::State& state, const std::string& op) {
  const int bits = static_cast<int>(state.range(0));
  if (!Files().ok) {
    state.SkipWithError("ImageMagick's convert is not available");
    return;
  }
  const bool grey = op.find("-grayscale") != std::string::npos;
  auto repeated = [&](int times) {
    std::string ops = op;
    for (int i = 1; i < times; ++i) ops += " " + op;
    return ImCommand(bits, ops);
  };
  for (auto _ : state) {
    // The longer and the shorter command, and how many operations apart.
    int apart = grey ? 1 : 2;
    double more = LeastOf(grey ? ImCommand(bits, op) : repeated(3), kImRuns);
    const double less = LeastOf(ImCommand(bits, grey ? "" : op), kImRuns);
    if (!grey && more >= 0 && less >= 0 && (more - less) / apart < 0.1) {
      // A quick operation: more of it, so that it stands out of the noise.
      apart = 40;
      more = LeastOf(repeated(41), kImRuns);
    }
    if (more < 0 || less < 0) {
      state.SkipWithError("convert failed");
      return;
    }
    state.SetIterationTime(std::max((more - less) / apart, 1e-6));
  }
}

void ReadWrite(benchmark::State& state) {
  const int32_t bits = static_cast<int32_t>(state.range(0));
  cDIB d;
  Reset(d, bits);
  const size_t n = Master(bits).size();
  for (auto _ : state) {
    uint8_t* p = d.lpBits();
    for (size_t i = 0; i < n; ++i) p[i] = static_cast<uint8_t>(p[i] + 1);
    benchmark::DoNotOptimize(d.lpBits());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(n));
}

void Blur(benchmark::State& state) {
  const int32_t r = static_cast<int32_t>(state.range(1));
  Run(state, [r](cDIBFilter& f, cDIB& d) { f.模糊(d, r); });
}

void RegisterAll() {
  benchmark::RegisterBenchmark("ReadWrite", ReadWrite)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
  for (const Member& m : Members()) {
    const Op op = m.op;
    benchmark::RegisterBenchmark(m.name, [op](benchmark::State& s) { Run(s, op); })
        ->Arg(24)
        ->Arg(32)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("模糊", Blur)
      ->ArgsProduct({{24, 32}, {1, 5, 50, 500}})
      ->Unit(benchmark::kMillisecond);
  std::vector<std::string> seen;
  for (const Member& m : Members()) {
    const std::string op = m.im;
    if (std::find(seen.begin(), seen.end(), op) != seen.end()) continue;
    seen.push_back(op);
    benchmark::RegisterBenchmark(("IM " + op).c_str(), [op](benchmark::State& s) { ImOp(s, op); })
        ->Arg(24)
        ->Arg(32)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  return benchkit::RunAll(argc, argv);
}
