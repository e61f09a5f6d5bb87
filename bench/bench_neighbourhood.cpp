// The neighbourhood members on a 6000 x 4000 24-bit photo, beside
// ImageMagick's and libvips's nearest operations on one thread.
//
// An outside tool's time is the processor time of its command less that of
// the same command without the operation (decoding and writing are not the
// operation's), the least of a few runs: "convert -limit thread 1 in.miff
// <op> null:" against "... in.miff null:", and "vips <op> in.v out.v" with
// VIPS_CONCURRENCY=1 against "vips copy in.v out.v".
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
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

namespace {

// W and H give the one 24-bit frame size used by every member and by the files the tools read.
constexpr int32_t W = 6000, H = 4000;

// Smooth photo-like pixels with some grain, so that the looks with
// thresholds and skin tests take their usual branches.
const std::vector<uint8_t>& Master() {
  // The master is built once on the first call and shared by Reset and by the tool inputs.
  static std::vector<uint8_t> m;
  if (m.empty()) {
    const int64_t stride = cDIB::GetWidthBytes(W, 24);
    m.resize(static_cast<size_t>(stride) * H);
    uint32_t s = 12345;
    for (int32_t y = 0; y < H; ++y)
      for (int32_t x = 0; x < W; ++x) {
        s = s * 1664525u + 1013904223u;
        // n is the top 5 bits of s minus 16, so each pixel gets a grain of -16..15, the same value
        // on all three channels.
        const int n = static_cast<int>(s >> 27) - 16;
        uint8_t* p = m.data() + y * stride + x * 3;
        // Each channel is a ramp with its own period, clamped to 0..255. For example, at x = 200,
        // y = 100 the ramps give p[0] = 60 + 7 = 67, p[1] = 90 + 5 = 95 and p[2] = 120 + 6 = 126,
        // each plus n.
        p[0] = static_cast<uint8_t>(std::clamp(60 + (x * 7 / 200) % 120 + n, 0, 255));
        p[1] = static_cast<uint8_t>(std::clamp(90 + (y * 5 / 100) % 130 + n, 0, 255));
        p[2] = static_cast<uint8_t>(std::clamp(120 + ((x + y) / 50) % 135 + n, 0, 255));
      }
  }
  return m;
}

// The picture is refilled from the cached master at 24 bits and full size.
void Reset(cDIB& d) { benchkit::Fill(d, Master(), W, H, 24); }

using Op = std::function<void(cDIBFilter&, cDIB&)>;

void Run(benchmark::State& state, const Op& op) {
  cDIBFilter f;
  f.NoiseSeed = 1.0;
  auto reset = [&f](cDIB& d) {
    Reset(d);
    // The process area is set again on every refill, so each run starts from the same setting and
    // not from whatever the previous iteration left.
    f.SetProcessArea(0, -1, 0, -1);
  };
  benchkit::TimeOnFreshCopy(state, reset, [&](cDIB& d) { op(f, d); });
}

// This holds one member and the ImageMagick command to compare it with. The im strings "BOX1" and
// "BOX2" are tokens that ImCommand expands.
struct Member {
  const char* name;
  Op op;
  const char* im;  // ImageMagick operation, empty for none
};

const std::vector<Member>& Members() {
  // other is built on first use by 比较图像 and kept, so that member always compares d against a
  // picture refilled from the same master.
  static cDIB other;
  static const std::vector<Member> m = {
      {"模糊ONE2", [](cDIBFilter& f, cDIB& d) { f.模糊ONE2(d, 1); }, "BOX1"},
      {"模糊ONE", [](cDIBFilter& f, cDIB& d) { f.模糊ONE(d, 1); }, "BOX1"},
      {"模糊_OLD_New/5", [](cDIBFilter& f, cDIB& d) { f.模糊_OLD_New(d, 5); }, "-blur 5x2"},
      {"模糊_Normal_Now/5", [](cDIBFilter& f, cDIB& d) { f.模糊_Normal_Now(d, 5); }, "-blur 5x2"},
      {"模糊0111/5", [](cDIBFilter& f, cDIB& d) { f.模糊0111(d, 5); }, "-blur 5x2"},
      {"TestBlur/5", [](cDIBFilter& f, cDIB& d) { f.TestBlur(d, 5, 1); }, "-blur 5x2"},
      {"锐化", [](cDIBFilter& f, cDIB& d) { f.锐化(d, 150); }, "-sharpen 0x1"},
      {"自定",
       [](cDIBFilter& f, cDIB& d) {
         // A 5 x 5 kernel of ones with divisor 25 is a box mean, matching BOX2 and square2.mat.
         cDIBFilter::Kernel5x5 k{};
         k.fill(1);
         f.自定(d, k, 25, 0);
       },
       "BOX2"},
      {"边缘增强/Vert", [](cDIBFilter& f, cDIB& d) { f.边缘增强(d, 1, 0, 50); }, ""},
      {"边缘增强/Sobel", [](cDIBFilter& f, cDIB& d) { f.边缘增强(d, 21, 0, 50); }, "-morphology Convolve Sobel"},
      {"边缘增强/blend", [](cDIBFilter& f, cDIB& d) { f.边缘增强(d, 1, 1, 50); }, "-edge 1"},
      {"比较图像",
       [](cDIBFilter& f, cDIB& d) {
         // Only the first call fills other; later calls see lpBits set and reuse it.
         if (!other.lpBits()) Reset(other);
         f.比较图像(d, other);
       },
       "\\( +clone \\) -compose difference -composite"},
      {"Mozaic", [](cDIBFilter& f, cDIB& d) { f.Mozaic(d, 8, 0); }, "-sample 12.5% -sample 800%"},
      {"MozaicDIB", [](cDIBFilter& f, cDIB& d) { f.MozaicDIB(d, 8, 0); }, "-sample 12.5% -sample 800%"},
      {"MozaicDIBAdv", [](cDIBFilter& f, cDIB& d) { f.MozaicDIBAdv(d, 8, 0); }, "-scale 12.5% -sample 800%"},
      {"Dilate/3", [](cDIBFilter& f, cDIB& d) { f.Dilate(d, 3); }, "-morphology Dilate Square:1"},
      {"Erode/3", [](cDIBFilter& f, cDIB& d) { f.Erode(d, 3); }, "-morphology Erode Square:1"},
      {"ErodePic", [](cDIBFilter& f, cDIB& d) { f.ErodePic(d, 32); }, "-morphology Erode Square:1"},
      {"BlowPic", [](cDIBFilter& f, cDIB& d) { f.BlowPic(d, 4); }, "-morphology Dilate Square:1"},
      {"素描", [](cDIBFilter& f, cDIB& d) { f.素描(d, 30); }, "-sketch 0x5+120"},
      {"轮廓线_水彩", [](cDIBFilter& f, cDIB& d) { f.轮廓线_水彩(d, 30, 1); }, "-sketch 0x5+120"},
      {"轮廓线_炭笔画", [](cDIBFilter& f, cDIB& d) { f.轮廓线_炭笔画(d, 30, 1); }, "-sketch 0x5+120"},
      {"水彩2", [](cDIBFilter& f, cDIB& d) { f.水彩2(d); }, "-edge 1"},
      {"霓虹", [](cDIBFilter& f, cDIB& d) { f.霓虹(d); }, "-edge 1"},
      {"浮雕", [](cDIBFilter& f, cDIB& d) { f.浮雕(d, 30, 2); }, "-emboss 1"},
      {"FogPic", [](cDIBFilter& f, cDIB& d) { f.FogPic(d, 50); }, "+noise Uniform"},
      {"RainPic", [](cDIBFilter& f, cDIB& d) { f.RainPic(d, 50); }, "+noise Uniform"},
      {"斑点", [](cDIBFilter& f, cDIB& d) { f.斑点(d, 40, true); }, "+noise Uniform"},
      {"斑点RND", [](cDIBFilter& f, cDIB& d) { f.斑点RND(d, 30, false); }, "+noise Uniform"},
      {"点化", [](cDIBFilter& f, cDIB& d) { f.点化(d, 5); }, "-spread 5"},
      {"扩散亮光", [](cDIBFilter& f, cDIB& d) { f.扩散亮光(d, 5, 100, -128, 3, 0xC0E0FF); },
       "\\( +clone -blur 5x2 \\) -compose screen -composite"},
      {"柔光Test", [](cDIBFilter& f, cDIB& d) { f.柔光Test(d, 5, 10, 128); },
       "\\( +clone -blur 5x2 \\) -compose screen -composite"},
      {"柔光Test1", [](cDIBFilter& f, cDIB& d) { f.柔光Test1(d, 5, 200, 128); },
       "\\( +clone -blur 5x2 \\) -compose softlight -composite"},
      {"柔光Test2", [](cDIBFilter& f, cDIB& d) { f.柔光Test2(d, 5, 128, -64, 2); },
       "\\( +clone -blur 5x2 \\) -compose screen -composite"},
      {"柔光Test3", [](cDIBFilter& f, cDIB& d) { f.柔光Test3(d, 0, 0); },
       "\\( +clone -blur 20x7 \\) -compose screen -composite"},
      {"正规化RGB", [](cDIBFilter& f, cDIB& d) { f.正规化RGB(d, 0.5f); },
       "\\( +clone -blur 5x2 \\) -compose blend -define compose:args=50 -composite"},
      {"正规化RGB2", [](cDIBFilter& f, cDIB& d) { f.正规化RGB2(d, 0.5f); }, "\\( +clone -blur 5x2 \\) -delete 1"},
      {"去噪点", [](cDIBFilter& f, cDIB& d) { f.去噪点(d, 10); }, ""},
  };
  return m;
}

// ---- outside tools -----------------------------------------------------------------------

struct Files {
  benchkit::ToolDir tmp{"neigh"};
  std::filesystem::path dir = tmp.dir;
  // ok stays false unless the temporary folder exists and the conversion chain below succeeds.
  bool ok = false;
  Files() {
    if (!tmp.ok()) return;
    // The variable is set in this process's environment, so every vips child started later
    // inherits one worker.
    setenv("VIPS_CONCURRENCY", "1", 1);
    benchkit::WriteNetpbm(dir / "in.ppm", Master().data(), W, H, 24);
    // For radii 1, 5 and 50, boxR.mat is a row of 2r+1 ones and colR.mat is a column of them, each
    // with scale 2r+1. For example, r = 5 writes the header "11 1 11 0" and then eleven ones.
    for (int r : {1, 5, 50}) {
      std::ofstream h(dir / ("box" + std::to_string(r) + ".mat"));
      h << 2 * r + 1 << " 1 " << 2 * r + 1 << " 0\n";
      for (int i = 0; i < 2 * r + 1; ++i) h << "1 ";
      h << "\n";
      std::ofstream v(dir / ("col" + std::to_string(r) + ".mat"));
      v << "1 " << 2 * r + 1 << " " << 2 * r + 1 << " 0\n";
      for (int i = 0; i < 2 * r + 1; ++i) v << "1\n";
    }
    {
      std::ofstream sq(dir / "square2.mat");  // the 5 x 5 box of 自定, divided by 25
      sq << "5 5 25 0\n";
      for (int i = 0; i < 5; ++i) sq << "1 1 1 1 1\n";
    }
    const std::string d = dir.string();
    // Because the commands are joined with &&, the chain stops at the first failure, and ok is
    // true only if both conversions and the removal succeed.
    ok = std::system(("cd '" + d + "' && convert in.ppm in.miff && vips copy in.ppm in.v && rm in.ppm").c_str()) == 0;
  }
};

Files& Tmp() {
  // The input files are created on the first use by any outside benchmark.
  static Files f;
  return f;
}

using benchkit::LeastOf;

std::string ImCommand(std::string op) {
  const std::string d = Tmp().dir.string();
  // BOX1 and BOX2 become normalised square convolutions of radius 1 and 2, that is 3 x 3 and 5 x 5
  // boxes.
  if (op == "BOX1") op = "-define convolve:scale=! -morphology Convolve Square:1";
  if (op == "BOX2") op = "-define convolve:scale=! -morphology Convolve Square:2";
  return "convert -limit thread 1 '" + d + "/in.miff' " + op + " null: 2>/dev/null";
}

std::string VipsCommand(const std::string& op) {
  const std::string d = "'" + Tmp().dir.string() + "/";
  // An empty op gives the vips copy baseline.
  if (op.empty()) return "vips copy " + d + "in.v' " + d + "out.v' 2>/dev/null";
  // op: "convsep MASK" or "conv MASK" (MASK.mat in the folder) or "sobel"
  const size_t sp = op.find(' ');
  const std::string name = op.substr(0, sp);
  std::string cmd = "vips " + name + " " + d + "in.v' " + d + "out.v'";
  // The mask name gets the folder and .mat added. For example, "convsep box5" becomes "vips
  // convsep '<dir>/in.v' '<dir>/out.v' '<dir>/box5.mat' --precision integer".
  if (sp != std::string::npos) cmd += " " + d + op.substr(sp + 1) + ".mat'";
  // Only conv and convsep get integer precision; sobel takes no mask and no precision.
  if (name == "conv" || name == "convsep") cmd += " --precision integer";
  return cmd + " 2>/dev/null";
}

constexpr int kRuns = 2;

void Outside(benchmark::State& state, const std::string& cmd, const std::string& baseCmd) {
  if (!Tmp().ok) {
    state.SkipWithError("convert or vips is not available");
    return;
  }
  // Baselines are keyed by command, so the ImageMagick and vips baselines are each measured once
  // per process and shared.
  static std::map<std::string, double> base;
  if (!base.count(baseCmd)) base[baseCmd] = LeastOf(baseCmd, kRuns);
  for (auto _ : state) {
    const double t = LeastOf(cmd, kRuns);
    if (t < 0 || base[baseCmd] < 0) {
      state.SkipWithError("command failed");
      return;
    }
    // The time is the command's least run less its baseline, floored at zero.
    state.SetIterationTime(std::max(0.0, t - base[baseCmd]));
  }
}

void RegisterAll() {
  for (const Member& m : Members()) {
    // Each member's op is copied into the lambda, which then runs for two iterations.
    const Op op = m.op;
    benchmark::RegisterBenchmark(m.name, [op](benchmark::State& s) { Run(s, op); })
        ->Iterations(2)
        ->Unit(benchmark::kMillisecond);
  }
  // 模糊 and 运动模糊 are swept over radii 1, 5, 50 and 500 instead of being listed in Members.
  benchmark::RegisterBenchmark("模糊", [](benchmark::State& s) {
    const int32_t r = static_cast<int32_t>(s.range(0));
    Run(s, [r](cDIBFilter& f, cDIB& d) { f.模糊(d, r); });
  })->Arg(1)->Arg(5)->Arg(50)->Arg(500)->Iterations(2)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("运动模糊", [](benchmark::State& s) {
    const int16_t r = static_cast<int16_t>(s.range(0));
    Run(s, [r](cDIBFilter& f, cDIB& d) { f.运动模糊(d, r, 1); });
  })->Arg(1)->Arg(5)->Arg(50)->Arg(500)->Iterations(2)->Unit(benchmark::kMillisecond);

  // Each outside command runs as a separate process, so the benchmark reports manual time from one
  // iteration.
  auto outside = [](const std::string& name, const std::string& cmd, const std::string& baseCmd) {
    benchmark::RegisterBenchmark(name.c_str(), [cmd, baseCmd](benchmark::State& s) { Outside(s, cmd, baseCmd); })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  };
  const std::string imBase = ImCommand(""), vipsBase = VipsCommand("");
  std::vector<std::string> seen;
  std::vector<std::string> ops;
  // The candidates are every member's im string plus four extra blurs that the swept radii can be
  // compared with.
  for (const Member& m : Members()) ops.push_back(m.im);
  for (const char* extra : {"-blur 1x1", "-blur 50x17", "-motion-blur 0x2+90", "-motion-blur 0x17+90"})
    ops.push_back(extra);
  for (const std::string& op : ops) {
    // Empty strings and repeats are skipped, so "-blur 5x2", named by four members, and "BOX1",
    // named by two, are each registered once.
    if (op.empty() || std::find(seen.begin(), seen.end(), op) != seen.end()) continue;
    seen.push_back(op);
    // The benchmark name keeps the token as written, for example "IM BOX1", while the command
    // holds its expansion.
    outside("IM " + op, ImCommand(op), imBase);
  }
  for (int r : {1, 5, 50}) {
    // Each radius registers a horizontal separable box and a one-column convolution, both against
    // the copy baseline.
    outside("vips convsep box r" + std::to_string(r), VipsCommand("convsep box" + std::to_string(r)), vipsBase);
    outside("vips conv column r" + std::to_string(r), VipsCommand("conv col" + std::to_string(r)), vipsBase);
  }
  outside("vips conv 5x5 box", VipsCommand("conv square2"), vipsBase);
  outside("vips sobel", VipsCommand("sobel"), vipsBase);
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  return benchkit::RunAll(argc, argv);
}
