// The neighbourhood members of morphology, thinning, sharpening and the
// painterly looks on 6000 x 4000 photos, beside ImageMagick's nearest
// operations on one thread (processor time less that of decoding alone) and
// libvips' sharpen on one thread.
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
#include "image/cDIBPal.h"

namespace {

// W and H fix a 24-megapixel frame that every member, every input file and every items-per-second
// figure in this file share.
constexpr int32_t W = 6000, H = 4000;

// A photo-like master: smooth gradients with a little noise.
const std::vector<uint8_t>& Master(int32_t bits) {
  // Each depth keeps its own buffer, built on the first request and reused after that; a bits
  // value other than 24 or 32 selects m1.
  static std::vector<uint8_t> m24, m32, m1;
  std::vector<uint8_t>& m = bits == 24 ? m24 : bits == 32 ? m32 : m1;
  if (m.empty()) {
    // The buffer is H rows of GetWidthBytes bytes each, and the inner loop runs over the whole
    // stride, so padding bytes get values too.
    const int64_t stride = cDIB::GetWidthBytes(W, static_cast<uint8_t>(bits));
    m.resize(static_cast<size_t>(stride) * H);
    // A fixed seed gives the same pixels on every run, for our members and for the files the
    // outside tools read.
    uint32_t s = 12345;
    for (int32_t y = 0; y < H; ++y)
      for (int64_t i = 0; i < stride; ++i) {
        // The state advances by a multiply and an add with unsigned wraparound; only its top bits
        // are used below.
        s = s * 1664525u + 1013904223u;
        uint8_t v;
        // For 1 bit, bands alternate: where y/40 + i/5 is odd the byte is the top 8 bits of s with
        // the low four set, otherwise 0xFF. For example, y = 0 and i = 5 gives 1, which is odd.
        if (bits == 1) v = ((y / 40 + i / 5) & 1) ? static_cast<uint8_t>(s >> 24) | 0x0F : 0xFF;  // blobs
        else v = static_cast<uint8_t>((y / 20 + i / 30 + (s >> 28)) & 255);
        // The index is 64-bit because stride is int64_t, so 3999 * 24000 cannot overflow an int.
        m[static_cast<size_t>(y * stride + i)] = v;
      }
  }
  return m;
}

// The picture is refilled from the cached master at full size and at the member's depth.
void Reset(cDIB& d, int32_t bits) { benchkit::Fill(d, Master(bits), W, H, bits); }

using Op = std::function<bool(cDIBFilter&, cDIB&)>;

// One filter object serves every call of op in this benchmark, and the reset callback rebuilds the
// picture at the member's depth.
void Ours(benchmark::State& state, int32_t bits, const Op& op) {
  cDIBFilter f;
  benchkit::TimeOnFreshCopy(state, [bits](cDIB& d) { Reset(d, bits); }, [&](cDIB& d) { op(f, d); });
  // Items count pixels, so two iterations report 2 * 6000 * 4000 = 48,000,000; int64_t{W} keeps
  // the product 64-bit.
  state.SetItemsProcessed(state.iterations() * int64_t{W} * H);
}

// ---- ImageMagick ---------------------------------------------------------------------------

// Input files made once from the same master pixels.
benchkit::MagickInputs& Files() {
  // The static object is built once per process and shared by ImOp and Vips, so both tools read
  // the same master pixels.
  static benchkit::MagickInputs f("neigh2", Master, W, H);
  return f;
}

using benchkit::LeastOf;

// An empty op gives the plain decode-and-discard command that serves as the baseline. Output goes
// to null: and stderr is dropped.
std::string ImCommand(int bits, const std::string& op) {
  return "convert -limit thread 1 " + Files().tmp.Quoted("in" + std::to_string(bits) + ".miff") + " " + op +
         " null: 2>/dev/null";
}

constexpr int kImRuns = 1;

void ImOp(benchmark::State& state, const std::string& op) {
  const int bits = static_cast<int>(state.range(0));
  if (!Files().ok) {
    state.SkipWithError("ImageMagick's convert is not available");
    return;
  }
  // The baseline for each depth is measured once per process and reused by every ImageMagick
  // benchmark at that depth.
  static std::map<int, double> base;
  if (!base.count(bits)) base[bits] = LeastOf(ImCommand(bits, ""), kImRuns);
  for (auto _ : state) {
    const double t = LeastOf(ImCommand(bits, op), kImRuns);
    // A negative time from LeastOf, for the operation or for the baseline, is treated as a failed
    // command.
    if (t < 0 || base[bits] < 0) {
      state.SkipWithError("convert failed");
      return;
    }
    // The operation's time is its run less the decode baseline, floored at zero so that noise
    // cannot report a negative time.
    state.SetIterationTime(std::max(0.0, t - base[bits]));
  }
}


// libvips on one thread on the 24- or 32-bit input: `op` is the operation
// and its arguments after the images (files named in the input's folder);
// less "vips copy" of the same input.
void Vips(benchmark::State& state, const std::string& op, int bits) {
  if (!Files().ok) {
    state.SkipWithError("no input");
    return;
  }
  // The input path is wrapped in single quotes for the shell.
  const std::string d = Files().dir.string(), in = "'" + d + "/in" + std::to_string(bits) + ".v'";
  static std::map<int, double> base;
  // On the first call for a depth, the .v input is made from the MIFF, with vips copy as the
  // fallback if convert fails. The same step writes box10.mat, a 21 x 1 mask of ones with scale
  // 21: a box of radius 10.
  if (!base.count(bits)) {
    const std::string miff = "'" + d + "/in" + std::to_string(bits) + ".miff'";
    std::system(("convert " + miff + " " + in + " 2>/dev/null || vips copy " + miff + " " + in).c_str());
    std::ofstream(Files().dir / "box10.mat") << "21 1 21 0\n1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n";
    // The baseline is a single-threaded vips copy of the same input.
    base[bits] = LeastOf("VIPS_CONCURRENCY=1 vips copy " + in + " '" + d + "/o.v'", 1);
  }
  // The first word names the operation, which goes before the images, and the rest follows the
  // output. For example, "convsep box10.mat --precision integer" becomes "vips convsep in out
  // box10.mat --precision integer", and the cd lets box10.mat resolve.
  const size_t sp = op.find(' ');
  const std::string cmd = "cd '" + d + "' && VIPS_CONCURRENCY=1 vips " + op.substr(0, sp) + " " + in + " '" + d + "/o.v'" +
                          (sp == std::string::npos ? "" : op.substr(sp)) + " 2>/dev/null";
  for (auto _ : state) {
    const double t = LeastOf(cmd, 1);
    if (t < 0) {
      state.SkipWithError("vips failed");
      return;
    }
    // The time is the difference from the copy baseline, floored at zero.
    state.SetIterationTime(std::max(0.0, t - base[bits]));
  }
}

// g_pal is the one palette object passed to both 细化2 and 细化3.
cDIBPal g_pal;

void Register() {
  struct M {
    const char* name;
    int32_t bits;
    Op op;
    const char* im;  // nearest ImageMagick operation, or null
  };
  const std::vector<M> ms = {
      {"Erode_h", 1, [](cDIBFilter& f, cDIB& d) { return f.腐蚀运算(d, 0); }, nullptr},
      {"Open_custom", 1, [](cDIBFilter& f, cDIB& d) { return f.开运算(d, 2, {1, 1, 1, 1, 1, 1, 1, 1, 1}); },
       "-morphology Open Square:1"},
      {"Thin2", 1, [](cDIBFilter& f, cDIB& d) { return f.细化2(d, g_pal); }, nullptr},
      {"Thin3", 1, [](cDIBFilter& f, cDIB& d) { return f.细化3(d, g_pal); }, nullptr},
      {"UnsharpMask_r5", 24, [](cDIBFilter& f, cDIB& d) { return f.UnsharpMask(d, 5, 50, 0); }, "-unsharp 0x2.5+0.5+0"},
      {"Contour", 24, [](cDIBFilter& f, cDIB& d) { return f.Contour(d); }, "-morphology Dilate Square:1"},
      {"Despeckle", 24, [](cDIBFilter& f, cDIB& d) { return f.Despeckle(d); }, "-despeckle"},
      {"Outline", 24, [](cDIBFilter& f, cDIB& d) { return f.Outline(d); }, nullptr},
      {"RepairChannel", 24, [](cDIBFilter& f, cDIB& d) { return f.RepairChannel(d, -30); }, nullptr},
      {"Fragment", 24, [](cDIBFilter& f, cDIB& d) { return f.Fragment(d, 4, 8, 0); }, nullptr},
      {"EmbossAngle", 24, [](cDIBFilter& f, cDIB& d) { return f.浮雕_角度(d, 30, 45, 100); }, "-emboss 1"},
      {"OilPaint_r3", 24, [](cDIBFilter& f, cDIB& d) { return f.OilPaint(d, 3); }, "-paint 3"},
      {"OilPaint_r8", 24, [](cDIBFilter& f, cDIB& d) { return f.OilPaint(d, 8); }, "-paint 8"},
      {"Video", 24, [](cDIBFilter& f, cDIB& d) { return f.Video(d, 3); }, nullptr},
      {"BlurZoom_10", 24, [](cDIBFilter& f, cDIB& d) { return f.BlurZoom(d, 10); }, "-motion-blur 0x3+45"},
      {"BlurRadian_10", 24, [](cDIBFilter& f, cDIB& d) { return f.BlurRadian(d, 10); }, "-rotational-blur 10"},
      {"FastBlur_5", 32, [](cDIBFilter& f, cDIB& d) { return f.FastBlur(d, 5); }, "-blur 5x0"},
      {"FastBlur_10", 32, [](cDIBFilter& f, cDIB& d) { return f.FastBlur(d, 10); }, nullptr},
  };
  // Each member gets a fixed two iterations; only members with an im string also get an
  // ImageMagick entry.
  for (const M& m : ms) {
    benchmark::RegisterBenchmark(m.name, [m](benchmark::State& s) { Ours(s, m.bits, m.op); })
        ->Unit(benchmark::kMillisecond)->Iterations(2);
    if (m.im) {
      // 1-bit members are compared against ImageMagick running on the 24-bit file.
      const int bits = m.bits == 1 ? 24 : m.bits;
      const std::string op = m.im;
      // Each ImageMagick iteration launches a process, so the benchmark takes manual time and runs
      // a single iteration.
      benchmark::RegisterBenchmark((std::string("IM/") + m.im).c_str(), [op](benchmark::State& s) { ImOp(s, op); })
          ->Arg(bits)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
    }
  }
  // sharpen runs on the 24-bit input with no arguments after the images.
  benchmark::RegisterBenchmark("vips sharpen", Vips, std::string("sharpen"), 24)
      ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
  // FastBlur's box of radius 10 on the 32-bit picture (libvips rounds its
  // means, FastBlur truncates: the same amount of work).
  benchmark::RegisterBenchmark("vips convsep box r10 (32-bit)", Vips,
                               std::string("convsep box10.mat --precision integer"), 32)
      ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  return benchkit::RunAll(argc, argv);
}
