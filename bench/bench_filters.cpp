// The engine's geometry on 6000 x 4000 photos at 24 and 32 bits; beside
// the bilinear rotations, libvips (one worker) rotating the same picture by
// the same angle with its bilinear interpolator, timed as the processor
// time of the command less that of a plain copy (the least of three each).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "filters/frame/cDIBFilter.h"
#include "image/cDIB.h"

namespace {

// Every picture is 6000 x 4000, so each iteration counts 24,000,000 items whatever size the
// operation leaves behind.
constexpr int32_t W = 6000, H = 4000;

// Master pixels per depth, made once.
const std::vector<uint8_t>& Master(int32_t bits) { return benchkit::NoisePicture(W, H, bits); }

// Puts the photo back into d (not timed by the callers).
void Reset(cDIB& d, int32_t bits) { benchkit::Fill(d, Master(bits), W, H, bits); }

template <class Op>
void Run(benchmark::State& state, Op op, bool reset) {
  // range(0) is the depth, 24 or 32, used both for the first fill and for each reset.
  const int32_t bits = static_cast<int32_t>(state.range(0));
  cDIB d;
  Reset(d, bits);
  cDIBFilter f;
  f.SetProcessArea(0, -1, 0, -1);
  // With reset true the picture is restored, with timing paused, before each call, so operations
  // that change the picture's size or content start from the 6000 x 4000 master every time; with
  // reset false each call works on whatever the previous one left.
  for (auto _ : state) {
    if (reset) {
      state.PauseTiming();
      Reset(d, bits);
      state.ResumeTiming();
    }
    op(f, d);
    // DoNotOptimize on the pixel pointer keeps the compiler from dropping the operation's work as
    // unused.
    benchmark::DoNotOptimize(d.lpBits());
  }
  state.SetItemsProcessed(state.iterations() * int64_t{W} * H);
}

void BM_Rotate90(benchmark::State& s) { Run(s, [](cDIBFilter& f, cDIB& d) { f.DIBRotate90(d, false); }, false); }
void BM_Rotate180(benchmark::State& s) { Run(s, [](cDIBFilter& f, cDIB& d) { f.DIBRotate180Self(d); }, false); }
void BM_Rotate30Nearest(benchmark::State& s) {
  Run(s, [](cDIBFilter& f, cDIB& d) { f.DIBRotate(d, false, 30, 0xFFFFFF); }, true);
}
void BM_Rotate30Bilinear(benchmark::State& s) {
  Run(s, [](cDIBFilter& f, cDIB& d) { f.DIBRotate(d, true, 30, 0xFFFFFF); }, true);
}
void BM_ScaleUp(benchmark::State& s) {
  const int32_t mode = static_cast<int32_t>(s.range(1));
  // 7200 x 4800 is 1.2 times each side, and 2400 x 1600 below is 0.4 times; range(1) picks the
  // mode, 0 to 3, giving eight runs per direction with the two depths.
  Run(s, [mode](cDIBFilter& f, cDIB& d) { f.DIBScale(d, 7200, 4800, mode); }, true);
}
void BM_ScaleDown(benchmark::State& s) {
  const int32_t mode = static_cast<int32_t>(s.range(1));
  Run(s, [mode](cDIBFilter& f, cDIB& d) { f.DIBScale(d, 2400, 1600, mode); }, true);
}
void BM_FlipX(benchmark::State& s) { Run(s, [](cDIBFilter& f, cDIB& d) { f.FlipX(d); }, false); }
void BM_FlipY(benchmark::State& s) { Run(s, [](cDIBFilter& f, cDIB& d) { f.FlipY(d); }, false); }
void BM_MirrorX(benchmark::State& s) { Run(s, [](cDIBFilter& f, cDIB& d) { f.MirrorX(d); }, false); }
void BM_PicRotate(benchmark::State& s) {
  const int32_t deg = static_cast<int32_t>(s.range(1));
  Run(s, [deg](cDIBFilter& f, cDIB& d) { f.picRotate(d, deg); }, false);
}
void BM_OldRotate30(benchmark::State& s) {
  Run(s, [](cDIBFilter& f, cDIB& d) { f.旋转(d, 30, 0xFFFFFF); }, true);
}
void BM_OldRotate30Bilinear(benchmark::State& s) {
  Run(s, [](cDIBFilter& f, cDIB& d) { f.旋转_双线性插值(d, 30, 0xFFFFFF); }, true);
}
void BM_ResizeMap(benchmark::State& s) {
  Run(s, [](cDIBFilter& f, cDIB& d) {
    // The arguments are declared inside the lambda, so each call starts from these same values
    // whatever ResizeMap leaves in them.
    int32_t mode = 0, w = 6400, h = 3600, l = 0, t = 0, bk = 0x00FF00;
    f.ResizeMap(d, mode, w, h, l, t, bk);
  }, true);
}
void BM_ExpandFrame(benchmark::State& s) {
  Run(s, [](cDIBFilter& f, cDIB& d) { f.ExpandFrame(d, true, 8, 8, 8, 8); }, true);
}
void BM_Offset(benchmark::State& s) {
  // range(1), which is 0, 1 or 2, is narrowed to the uint8_t mode; the shift values 123 and -77
  // are the same on every call.
  const uint8_t mode = static_cast<uint8_t>(s.range(1));
  Run(s, [mode](cDIBFilter& f, cDIB& d) { f.OffsetXY(d, 123, -77, mode, 0xFFFFFF); }, false);
}

// libvips rotating the 24-bit picture by 30 degrees, bilinear.
void BM_VipsRotate30Bilinear(benchmark::State& st) {
  // The folder and both inputs are made once per process, on the first run; ready is false if the
  // folder is missing, the PPM write fails or vips copy exits nonzero, and the benchmark is then
  // skipped.
  static const benchkit::ToolDir tmp("filters");
  static const bool ready = tmp.ok() && benchkit::WriteNetpbm(tmp.dir / "in.ppm", Master(24).data(), W, H, 24) &&
                            std::system(("vips copy " + tmp.Quoted("in.ppm") + " " + tmp.Quoted("in.v")).c_str()) == 0;
  if (!ready) {
    st.SkipWithError("vips not available");
    return;
  }
  const std::string io = tmp.Quoted("in.v") + " " + tmp.Quoted("out.v");
  // Both commands read in.v and write out.v, so subtracting the copy leaves the rotation's own
  // processor time.
  const std::string with = "VIPS_CONCURRENCY=1 vips rotate " + io + " 30 --interpolate bilinear 2>/dev/null";
  const std::string without = "VIPS_CONCURRENCY=1 vips copy " + io + " 2>/dev/null";
  for (auto _ : st) {
    // Each command is run three times and its least time kept; a negative result marks a failed
    // command.
    const double a = benchkit::LeastOf(with, 3), b = benchkit::LeastOf(without, 3);
    if (a < 0 || b < 0) {
      st.SkipWithError("vips failed");
      return;
    }
    // The difference is held at no less than 1e-6 s, so a copy that measures slower than the
    // rotation cannot report zero or a negative time.
    st.SetIterationTime(std::max(a - b, 1e-6));
  }
}

}  // namespace

// One iteration is enough because each one already runs six vips processes, three of each command.
BENCHMARK(BM_VipsRotate30Bilinear)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rotate90)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rotate180)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rotate30Nearest)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rotate30Bilinear)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleUp)->ArgsProduct({{24, 32}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScaleDown)->ArgsProduct({{24, 32}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlipX)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlipY)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MirrorX)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PicRotate)->ArgsProduct({{24, 32}, {90, 180}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OldRotate30)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OldRotate30Bilinear)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResizeMap)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExpandFrame)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Offset)->ArgsProduct({{24, 32}, {0, 1, 2}})->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return benchkit::RunAll(argc, argv);
}
