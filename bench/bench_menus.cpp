// Direct menu commands on the 6000 x 4000 photo through the main window: the
// click to the repainted canvas (the member through the canvas's engine, its
// progress end with the undo snapshot, the navigator and the canvas's view),
// beside the member alone on an engine of its own and the snapshot alone, in
// the same run. The dispatch's own part is the first less the other two.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/frmMain.h"
#include "bench/bench_mainwindow.h"
#include "bench/bench_photo.h"
#include "filters/frame/cDIBFilter.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"

namespace {

using namespace plat;
using namespace plat::rt;

frmMain& Window() {
  static frmMain* f = nullptr;  // kept to the end: the backend goes first
  if (!f) {
    f = &benchhost::MainWindow();
    const std::string path = (std::filesystem::temp_directory_path() / "lumora_bench_menus.bmp").string();
    cDIB d;
    benchphoto::Reset(d);
    d.SaveBMP(path);
    f->OpenFile(path);
    test::Pump();
  }
  return *f;
}

struct Command {
  Menu& (*item)(frmMain&);
  void (*member)(cDIBFilter&, cDIB&);
};

const Command kCommands[] = {
    {[](frmMain& f) -> Menu& { return f.mnuColorInvert(0); }, [](cDIBFilter& e, cDIB& d) { e.反色(d, 30); }},
    {[](frmMain& f) -> Menu& { return f.mnuImageAdjust(11); }, [](cDIBFilter& e, cDIB& d) { e.去色(d); }},
    {[](frmMain& f) -> Menu& { return f.mnuImageMirror(2); }, [](cDIBFilter& e, cDIB& d) { e.FlipX(d); }},
    {[](frmMain& f) -> Menu& { return f.mnuFilterBlur(0); }, [](cDIBFilter& e, cDIB& d) { e.模糊ONE2(d, 1); }},
};
const char* const kNames[] = {"全部反转", "去色", "水平翻转", "模糊"};

// state.range(0): the command; state.range(1): the canvas's zoom in percent
// (100 as opened; 12 shows the whole photo, drawn from the canvas's reduced
// copy, which the change makes again). The history is emptied between
// iterations so that every snapshot is the second one.
void BM_ClickToRepaint(benchmark::State& state) {
  frmMain& f = Window();
  const Command& c = kCommands[state.range(0)];
  f.qCanvas1.ZoomScale(static_cast<float>(state.range(1)) / 100.0f);
  test::Pump();
  for (auto _ : state) {
    state.PauseTiming();
    benchphoto::Reset(*f.qCanvas1.uc_DIB);
    f.ClearUndoFiles();
    f.SaveUndoDIB();
    test::Pump();
    state.ResumeTiming();
    c.item(f).RaiseClick();
    test::Pump();
  }
  f.qCanvas1.ZoomScale(1.0f);
  test::Pump();
  state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_ClickToRepaint)->ArgsProduct({{0, 1, 2, 3}, {100, 12}})->Unit(benchmark::kMillisecond);

void BM_Member(benchmark::State& state) {
  const Command& c = kCommands[state.range(0)];
  cDIBFilter e;
  benchphoto::Ours(state, [&](cDIB& d) { c.member(e, d); });
  state.SetLabel(kNames[state.range(0)]);
}
BENCHMARK(BM_Member)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// One undo snapshot of the photo (the second of the history).
void BM_Snapshot(benchmark::State& state) {
  frmMain& f = Window();
  for (auto _ : state) {
    state.PauseTiming();
    f.ClearUndoFiles();
    f.SaveUndoDIB();
    state.ResumeTiming();
    f.SaveUndoDIB();
  }
}
BENCHMARK(BM_Snapshot)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchkit::RunAll(argc, argv); }
