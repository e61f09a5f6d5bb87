// The whole path of opening a picture through the main window (the decode,
// the canvas taking the picture, the history's copy of the file, the
// fingerprint of the first state, the panels and the canvas painted) beside
// the decode alone, as Open makes it, of the same file in the same
// iteration, and beside djpeg and libvips (one worker) decoding the same file
// in the same run. Two JPEGs (quality 90, cjpeg) of the photo-like picture:
// range(0) 0 the 6000 x 4000 photo (24 MP, baseline), 1 its 5120 x 2880
// corner (14.7 MP, progressive). Each decode and each open starts, as in
// the editor, after the working set was trimmed (Close, which Open runs, and
// every command end so): both decode into memory fresh from the system.
// Counters, the median of the iterations in ms: open_ms, decode_ms (wall) and
// open_cpu_ms, decode_cpu_ms (processor time of this thread), and their
// ratios open_per_decode and open_per_decode_cpu; djpeg_*, vips_*: the
// least of three runs of each tool, wall and processor time.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Controls/shared/MdlMain.h"
#include "app/frmMain.h"
#include "bench/bench_mainwindow.h"
#include "bench/bench_photo.h"
#include "image/cDIB.h"
#include "platform/backend/test_input.h"

namespace {

using namespace plat;

struct Files {
  benchkit::ToolDir tmp{"open"};
  std::string base, progressive;
  Files() {
    base = (tmp.dir / "photo.jpg").string();
    progressive = (tmp.dir / "corner.jpg").string();
    const std::string ppm = benchphoto::PhotoFile();
    // The corner: the first 2880 rows of the first 5120 columns.
    const std::string corner = (tmp.dir / "corner.ppm").string();
    FILE* out = std::fopen(corner.c_str(), "wb");
    if (!out) std::abort();
    std::fprintf(out, "P6\n5120 2880\n255\n");
    const std::vector<uint8_t>& m = benchphoto::Photo();
    std::vector<uint8_t> row(5120 * 3);
    for (int y = 0; y < 2880; ++y) {
      const uint8_t* s = m.data() + size_t{3} * benchphoto::W * y;
      for (int x = 0; x < 5120; ++x) {
        row[size_t{3} * x] = s[3 * x + 2];
        row[size_t{3} * x + 1] = s[3 * x + 1];
        row[size_t{3} * x + 2] = s[3 * x];
      }
      std::fwrite(row.data(), 1, row.size(), out);
    }
    std::fclose(out);
    if (std::system(("cjpeg -quality 90 -outfile '" + base + "' '" + ppm + "' && cjpeg -progressive -quality 90 "
                     "-outfile '" + progressive + "' '" + corner + "'")
                        .c_str()) != 0)
      std::abort();
  }
};

Files& Inputs() {
  static Files& f = *new Files;
  return f;
}

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + t.tv_nsec / 1e6;
}

double WallMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double LeastWallMs(const std::string& cmd) {
  double best = -1;
  for (int i = 0; i < 3; ++i) {
    const double t0 = WallMs();
    if (std::system(cmd.c_str()) != 0) return -1;
    const double t = WallMs() - t0;
    if (best < 0 || t < best) best = t;
  }
  return best;
}

void BM_OpenAndDecode(benchmark::State& state) {
  frmMain& f = benchhost::MainWindow();
  const std::string& file = state.range(0) == 0 ? Inputs().base : Inputs().progressive;
  std::vector<double> open, openCpu, decode, decodeCpu;
  for (auto _ : state) {
    {
      MdlMain::TrimWorkingSet();
      const double w = WallMs(), c = ThreadCpuMs();
      cDIB pic;
      if (!pic.CreateFromFile(file, false)) state.SkipWithError("decode");
      benchmark::DoNotOptimize(pic.lpBits());
      decode.push_back(WallMs() - w);
      decodeCpu.push_back(ThreadCpuMs() - c);
    }
    MdlMain::TrimWorkingSet();
    const double w = WallMs(), c = ThreadCpuMs();
    if (!f.OpenFile(file)) state.SkipWithError("open");
    test::Pump();
    open.push_back(WallMs() - w);
    openCpu.push_back(ThreadCpuMs() - c);
    state.SetIterationTime((WallMs() - w) / 1000.0);
  }
  state.counters["open_ms"] = Median(open);
  state.counters["decode_ms"] = Median(decode);
  state.counters["open_per_decode"] = Median(open) / Median(decode);
  state.counters["open_cpu_ms"] = Median(openCpu);
  state.counters["decode_cpu_ms"] = Median(decodeCpu);
  state.counters["open_per_decode_cpu"] = Median(openCpu) / Median(decodeCpu);
  const std::string djpeg = "djpeg -outfile /dev/null '" + file + "'";
  const std::string vips = "VIPS_CONCURRENCY=1 vips avg '" + file + "' >/dev/null";
  state.counters["djpeg_ms"] = LeastWallMs(djpeg);
  state.counters["djpeg_cpu_ms"] = benchkit::LeastOf(djpeg, 3) * 1000;
  state.counters["vips_ms"] = LeastWallMs(vips);
  state.counters["vips_cpu_ms"] = benchkit::LeastOf(vips, 3) * 1000;
  state.SetLabel(state.range(0) == 0 ? "6000x4000 baseline" : "5120x2880 progressive");
}
BENCHMARK(BM_OpenAndDecode)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
  const int rc = benchkit::RunAll(argc, argv);
  benchphoto::RemovePhotoFile();
  return rc;
}
