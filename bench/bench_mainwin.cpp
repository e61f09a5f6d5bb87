// The main window: loading and showing it until it has painted; an undo
// snapshot of a 6000 x 4000 24-bit picture written and read back, beside `cp`
// of the same file in the same folder (wall time, same run); Open of a 24 MP
// JPEG until the canvas has painted, beside ImageMagick and libvips decoding
// the same file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "Controls/shared/MdlMain.h"
#include "app/frmMain.h"
#include "bench/bench_common.h"
#include "image/mDataPtr.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/runtime/system.h"

namespace {

using namespace plat;
using namespace plat::rt;

constexpr int W = 6000, H = 4000;

double WallMs(const std::string& cmd) {
  const auto t0 = std::chrono::steady_clock::now();
  if (std::system(cmd.c_str()) != 0) return -1;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double LeastWallMs(const std::string& cmd, int runs) {
  double best = -1;
  for (int i = 0; i < runs; ++i) {
    const double t = WallMs(cmd);
    if (t < 0) return -1;
    if (best < 0 || t < best) best = t;
  }
  return best;
}

void StartPlatform() {
  static bool started = false;
  if (started) return;
  backend::Start();
  MdlMain::AppTitle = MdlMain::MakeAppTitle(1, 0, 0);
  mDataPtr::MapDataPointers();
  started = true;
}

std::unique_ptr<frmMain> ShownWindow() {
  auto f = std::make_unique<frmMain>();
  f->AskSave = [](const std::string&) { return int16_t{7}; };
  f->Show();
  test::Pump();
  return f;
}

// Load, show and the first paint of the main window (the process's own start
// and Qt's are in the time scripts/run prints).
void BM_MainWindowFirstPaint(benchmark::State& state) {
  StartPlatform();
  for (auto _ : state) {
    auto f = ShownWindow();
    state.PauseTiming();
    f->Unload(5);
    f.reset();
    mDataPtr::MapDataPointers();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MainWindowFirstPaint)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The snapshots live in the system's temporary folder (where the history
// keeps them); the outside tools' files in the scratch folder.
struct UndoFiles {
  benchkit::ToolDir tmp{"undo"};
  std::filesystem::path disk;
  cDIB photo;
  std::string bmp;
  UndoFiles() {
    std::string t = (std::filesystem::temp_directory_path() / "lumora_bench_undo_XXXXXX").string();
    if (mkdtemp(t.data())) disk = t;
    benchkit::GradientPhoto(photo, W, H);
    bmp = (disk / "photo.bmp").string();
    photo.SaveBMP(bmp, 24, false, 0, false, false);
    photo.SaveBMP((tmp.dir / "photo.bmp").string(), 24, false, 0, false, false);
  }
  ~UndoFiles() {
    std::error_code ec;
    std::filesystem::remove_all(disk, ec);
  }
  std::string DiskQuoted(const std::string& name) const { return "'" + (disk / name).string() + "'"; }
};

UndoFiles& Files() {
  static UndoFiles& f = *new UndoFiles;
  return f;
}

// One snapshot as the history writes it: the whole picture as an
// uncompressed BMP, replaced safely, no flush to the disk.
void BM_UndoSnapshotWrite(benchmark::State& state) {
  UndoFiles& u = Files();
  const std::string target = (u.disk / "tmp1000001.qsx").string();
  for (auto _ : state) benchmark::DoNotOptimize(u.photo.SaveBMP(target, 24, false, 0, false, false));
  const double cp = LeastWallMs("cp " + u.DiskQuoted("photo.bmp") + " " + u.DiskQuoted("copy.bmp"), 5);
  state.counters["cp_ms"] = cp;
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(u.bmp));
}
BENCHMARK(BM_UndoSnapshotWrite)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Reading a snapshot back (Undo's read).
void BM_UndoSnapshotRead(benchmark::State& state) {
  UndoFiles& u = Files();
  for (auto _ : state) {
    cDIB read;
    benchmark::DoNotOptimize(read.CreateFromFile(u.bmp, true));
  }
  state.counters["cp_ms"] = LeastWallMs("cp " + u.DiskQuoted("photo.bmp") + " " + u.DiskQuoted("copy.bmp"), 5);
}
BENCHMARK(BM_UndoSnapshotRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The main window's own round: a change recorded, then undone (a snapshot
// written and the previous one read into the canvas).
void BM_UndoRecordAndUndo(benchmark::State& state) {
  StartPlatform();
  UndoFiles& u = Files();
  auto f = ShownWindow();
  f->OpenFile(u.bmp);
  for (auto _ : state) {
    f->SaveUndoDIB();
    f->Undo();
  }
  f->Unload(5);
  mDataPtr::MapDataPointers();
}
BENCHMARK(BM_UndoRecordAndUndo)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Open of a 24 MP JPEG until the canvas has painted.
void BM_OpenJpegToPaint(benchmark::State& state) {
  StartPlatform();
  UndoFiles& u = Files();
  const std::string jpg = (u.tmp.dir / "photo.jpg").string();
  if (!std::filesystem::exists(jpg))
    std::system(("convert " + u.tmp.Quoted("photo.bmp") + " -quality 90 " + u.tmp.Quoted("photo.jpg")).c_str());
  auto f = ShownWindow();
  for (auto _ : state) {
    f->OpenFile(jpg);
    test::Pump();
  }
  f->Unload(5);
  mDataPtr::MapDataPointers();
  state.counters["magick_ms"] =
      LeastWallMs("convert -limit thread 1 " + u.tmp.Quoted("photo.jpg") + " " + u.tmp.Quoted("m.ppm"), 3);
  state.counters["vips_ms"] =
      LeastWallMs("VIPS_CONCURRENCY=1 vips copy " + u.tmp.Quoted("photo.jpg") + " " + u.tmp.Quoted("v.v"), 3);
}
BENCHMARK(BM_OpenJpegToPaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
  return benchkit::RunAll(argc, argv);
}
