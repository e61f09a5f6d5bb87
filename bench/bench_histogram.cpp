// The histogram count of a 6000 x 4000 photo at 24 and 32 bits (with some
// transparent pixels), beside ImageMagick's colour histogram (one thread) and
// libvips's hist_find (one thread) on the same picture in the same run. The
// outside tools are timed as the command with the operation minus the command
// that opens the picture without the operation (ImageMagick: reading it to
// null:, libvips: its header), the least of five runs each. ImageMagick's
// histogram counts distinct colours (with their list as text), a heavier task
// than the five level tables; libvips's hist_find makes the per-band level
// tables as we do.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "dialogs/adjust/cDibSectionHistgram.h"
#include "image/cDIB.h"

namespace {

constexpr int32_t W = 6000, H = 4000;

// Smooth gradients with grain; at 32 bits every 16th pixel is transparent.
const std::vector<uint8_t>& Master(int32_t bits) { return benchkit::GrainPicture(W, H, bits, 16); }

void Count(benchmark::State& state) {
  const int32_t bits = static_cast<int32_t>(state.range(0));
  cDIB d;
  benchkit::Fill(d, Master(bits), W, H, bits);
  cDibSectionHistgram h;
  for (auto _ : state) {
    h.SetProcessArea(-1, -1, -1, -1);
    benchmark::DoNotOptimize(h.GetHistgramData(d));
  }
  state.SetItemsProcessed(state.iterations() * int64_t{W} * H);
}

void CountAndDraw(benchmark::State& state) {
  const int32_t bits = static_cast<int32_t>(state.range(0));
  cDIB d, out;
  benchkit::Fill(d, Master(bits), W, H, bits);
  out.Create(256, 100, 24, 0xFFFFFF);
  cDibSectionHistgram h;
  h.OutputHdc(out.hdc());
  h.OutWidth(256);
  h.OutHeight(100);
  h.Pro_Mode(true);
  h.ColorFulLine(true);
  for (auto _ : state) {
    h.SetProcessArea(-1, -1, -1, -1);
    benchmark::DoNotOptimize(h.Process(d));
  }
}

struct Files {
  benchkit::ToolDir tmp{"histogram"};
  std::filesystem::path mpc[2], v[2];
  bool im = false, vips = false;
  Files() {
    if (!tmp.ok()) return;
    im = vips = true;
    for (int k = 0; k < 2; ++k) {
      const int32_t bits = k == 0 ? 24 : 32;
      const auto pnm = tmp.dir / (k == 0 ? "in.ppm" : "in.pam");
      benchkit::WriteNetpbm(pnm, Master(bits).data(), W, H, bits);
      mpc[k] = tmp.dir / (k == 0 ? "in24.mpc" : "in32.mpc");
      v[k] = tmp.dir / (k == 0 ? "in24.v" : "in32.v");
      im = im && std::system(("convert '" + pnm.string() + "' '" + mpc[k].string() + "' 2>/dev/null").c_str()) == 0;
      vips = vips && std::system(("vips copy '" + pnm.string() + "' '" + v[k].string() + "' 2>/dev/null").c_str()) == 0;
      std::filesystem::remove(pnm);
    }
  }
};

Files& Tools() {
  static Files f;
  return f;
}

double Seconds(const std::string& cmd) {
  const auto t0 = std::chrono::steady_clock::now();
  const int rc = std::system(cmd.c_str());
  const auto t1 = std::chrono::steady_clock::now();
  return rc == 0 ? std::chrono::duration<double>(t1 - t0).count() : -1.0;
}

void Tool(benchmark::State& state, bool im) {
  Files& t = Tools();
  const int k = state.range(0) == 24 ? 0 : 1;
  if (im ? !t.im : !t.vips) {
    state.SkipWithError("tool not available");
    return;
  }
  std::string with, without;
  if (im) {
    const std::string head = "convert -limit thread 1 '" + t.mpc[k].string() + "' ";
    with = head + "-format %c histogram:info:- >/dev/null 2>&1";
    without = head + "null: 2>/dev/null";
  } else {
    const std::string out = (t.tmp.dir / "hist.v").string();
    with = "VIPS_CONCURRENCY=1 vips hist_find '" + t.v[k].string() + "' '" + out + "' 2>/dev/null";
    // The header alone: start-up and opening, no pixels.
    without = "VIPS_CONCURRENCY=1 vipsheader '" + t.v[k].string() + "' >/dev/null 2>&1";
  }
  for (auto _ : state) {
    double a = 1e9, b = 1e9;
    for (int n = 0; n < 5; ++n) {
      const double x = Seconds(with), y = Seconds(without);
      if (x < 0 || y < 0) {
        state.SkipWithError(("command failed: " + with).c_str());
        return;
      }
      a = std::min(a, x);
      b = std::min(b, y);
    }
    state.SetIterationTime(std::max(a - b, 1e-6));
    state.counters["whole_s"] = a;
  }
}

}  // namespace

BENCHMARK(Count)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(CountAndDraw)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Tool, imagemagick_histogram, true)->Arg(24)->Arg(32)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Tool, vips_hist_find, false)->Arg(24)->Arg(32)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return benchkit::RunAll(argc, argv);
}
