// Open, Undo and Redo of the 6000 x 4000 (24 MP) photo through the main
// window, each until the canvas has painted, beside libvips (one worker) and
// ImageMagick (one thread) decoding the same file in the same run (counters
// vips_ms, magick_ms: wall time of the whole command; *_cpu_ms its processor
// time; the least of three each).
// The photo is opened from a JPEG (quality 90) and a PNG; two changes follow
// (全部反转 and 去色), so the history holds the opened file and two written
// snapshots.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "app/frmMain.h"
#include "bench/bench_mainwindow.h"
#include "bench/bench_photo.h"
#include "image/cDIB.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"

namespace {

using namespace plat;
using namespace plat::rt;

double WallMs(const std::string& cmd) {
  const auto t0 = std::chrono::steady_clock::now();
  if (std::system(cmd.c_str()) != 0) return -1;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double LeastWallMs(const std::string& cmd) {
  double best = -1;
  for (int i = 0; i < 3; ++i) {
    const double t = WallMs(cmd);
    if (t < 0) return -1;
    if (best < 0 || t < best) best = t;
  }
  return best;
}

struct Files {
  benchkit::ToolDir tmp{"undo"};
  std::string jpg, png;
  Files() {
    const std::string ppm = benchphoto::PhotoFile();
    jpg = (tmp.dir / "photo.jpg").string();
    png = (tmp.dir / "photo.png").string();
    if (std::system(("convert '" + ppm + "' -quality 90 '" + jpg + "' && convert '" + ppm + "' '" + png + "'").c_str()) !=
        0)
      std::abort();
  }
};

Files& Inputs() {
  static Files& f = *new Files;
  return f;
}

frmMain& Window() { return benchhost::MainWindow(); }

const std::string& Input(int64_t which) { return which == 0 ? Inputs().jpg : Inputs().png; }

// The tools' decode of the same file: wall time and processor time (the
// least of three; on a busy machine the processor time is the one to set
// beside this program's own).
void Decoders(benchmark::State& state, const std::string& file) {
  const benchkit::ToolDir& t = Inputs().tmp;
  const std::string vips = "VIPS_CONCURRENCY=1 vips avg '" + file + "' >/dev/null";
  const std::string magick = "convert -limit thread 1 '" + file + "' " + t.Quoted("m.ppm");
  state.counters["vips_ms"] = LeastWallMs(vips);
  state.counters["vips_cpu_ms"] = benchkit::LeastOf(vips, 3) * 1000;
  state.counters["magick_ms"] = LeastWallMs(magick);
  state.counters["magick_cpu_ms"] = benchkit::LeastOf(magick, 3) * 1000;
}

// Open until the canvas has painted. range(0): 0 JPEG, 1 PNG.
void BM_Open(benchmark::State& state) {
  frmMain& f = Window();
  const std::string& file = Input(state.range(0));
  for (auto _ : state) {
    if (!f.OpenFile(file)) state.SkipWithError("open");
    test::Pump();
  }
  Decoders(state, file);
  state.SetLabel(state.range(0) == 0 ? "jpeg" : "png");
}
BENCHMARK(BM_Open)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The decode alone, as Open makes it (no window): Open less this is the
// window's own part (placing the picture, the history's copy of the file,
// the panels). range(0): 0 JPEG, 1 PNG.
void BM_Decode(benchmark::State& state) {
  const std::string& file = Input(state.range(0));
  for (auto _ : state) {
    cDIB pic;
    if (!pic.CreateFromFile(file, false)) state.SkipWithError("decode");
    benchmark::DoNotOptimize(pic.lpBits());
  }
  Decoders(state, file);
  state.SetLabel(state.range(0) == 0 ? "jpeg" : "png");
}
BENCHMARK(BM_Decode)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// range(0): the file; range(1): 0 Undo to the opened state, 1 Undo to a
// written snapshot, 2 Redo to a written snapshot. range(2): the zoom in
// percent (100, or 12 drawn from the canvas's reduced copy).
void BM_UndoRedo(benchmark::State& state) {
  frmMain& f = Window();
  const std::string& file = Input(state.range(0));
  if (!f.OpenFile(file)) state.SkipWithError("open");
  f.qCanvas1.ZoomScale(static_cast<float>(state.range(2)) / 100.0f);
  f.mnuColorInvert(0).RaiseClick();
  f.mnuImageAdjust(11).RaiseClick();
  test::Pump();
  if (f.m_UndoPos != 3) state.SkipWithError("history");
  const int64_t op = state.range(1);
  for (auto _ : state) {
    state.PauseTiming();
    // Positions: 3 before Undo to a written state, 2 before Undo to the
    // opened one, 2 before Redo.
    const int32_t want = op == 1 ? 3 : 2;
    while (f.m_UndoPos > want) f.Undo();
    while (f.m_UndoPos < want) f.Redo();
    test::Pump();
    state.ResumeTiming();
    if (op == 2) f.Redo();
    else f.Undo();
    test::Pump();
  }
  f.qCanvas1.ZoomScale(1.0f);
  test::Pump();
  Decoders(state, file);
  static const char* const kOps[] = {"undo to opened", "undo to written", "redo"};
  state.SetLabel(std::string(state.range(0) == 0 ? "jpeg " : "png ") + kOps[op] + " at " +
                 std::to_string(state.range(2)) + "%");
}
BENCHMARK(BM_UndoRedo)
    ->ArgsProduct({{0, 1}, {0, 1, 2}, {100, 12}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
  const int rc = benchkit::RunAll(argc, argv);
  benchphoto::RemovePhotoFile();
  return rc;
}
