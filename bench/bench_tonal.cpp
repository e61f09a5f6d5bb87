// The levels, hue and saturation and channel mixer dialogs and the histogram
// window on the 6000 x 4000 photo: a slider change to the repainted preview
// in the dialogs' own 280 x 210 preview and in an 800 x 600 view (levels
// renders the whole image and scales it; hue and saturation and the mixer
// render the view), the hue strip's redraw, and the histogram window from
// the opener's call to its activation, with the panel's counts and counting
// itself. Beside them, in the same run, the engine members on their own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/bench_host.h"
#include "bench/bench_photo.h"
#include "canvas/qCanvas.h"
#include "filters/frame/cDIBFilter.h"
#include "dialogs/adjust/tonal/frmAdjustHSL.h"
#include "dialogs/adjust/tonal/frmAdjustLevel.h"
#include "dialogs/adjust/tonal/frmChanelMix.h"
#include "dialogs/adjust/tonal/frmHist.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/runtime/form.h"

namespace {

using namespace plat;
using namespace plat::rt;

// The main window's part: the editing canvas and the histogram panel's engine.
class HostForm : public Form {
 public:
  qCanvas qCanvas1;
  cDibSectionHistgram panel;
  HostForm() : Form("frmBenchHost", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(900, 700), {Row("qCanvas1", qCanvas1, px(0, 0, 900, 700), "")});
  }
};

HostForm& Host() {
  static HostForm& h = []() -> HostForm& {
    HostForm& h = benchhost::HostOf<HostForm>();
    // No selection, as the canvas sets it: the window that counts by itself
    // counts the whole photo.
    h.qCanvas1.uc_DIBFilter->SetProcessArea(0, -1, 0, -1);
    h.panel.ColorFulLine(true);
    h.panel.Pro_Mode(true);
    h.panel.InputDIB(*h.qCanvas1.uc_DIB);
    h.panel.SetProcessArea(0, -1, 0, -1);
    h.panel.GetHistgramData(*h.qCanvas1.uc_DIB);
    return h;
  }();
  return h;
}

// Loads d with its preview at w x (210 or 600) on the photo and shows it.
void Prepare(ParamDialog& d, int w) {
  const int ht = w == 800 ? 600 : 210;
  benchhost::ShowDialog(d, Host().qCanvas1, w, ht, w + 100, ht + 400);
}

// A levels change: the input white thumb, previewed at once (no debounce).
void BM_LevelsChange(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0));
  frmAdjustLevel d;
  Prepare(d, w);
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    d.qmsInput.Value(2, flip ? 200 : 230);
    test::Pump();
  }
  state.counters["zoom%"] = d.qCanvasSimple1.ZoomScale() * 100;
  Unload(d);
  test::Pump();
}
BENCHMARK(BM_LevelsChange)->Arg(280)->Arg(800)->Unit(benchmark::kMillisecond);

// The levels member on the whole photo, with the values of one change above.
void BM_LevelsMember(benchmark::State& state) {
  cDIBFilter e;
  benchphoto::Ours(state, [&](cDIB& d) {
    e.调整色阶_多通道(d, 0, 100, 200, 0, 255, 0, 128, 255, 0, 255, 0, 128, 255, 0, 255, 0, 128, 255, 0, 255);
  });
}
BENCHMARK(BM_LevelsMember)->Unit(benchmark::kMillisecond);

// state.range(0): 13 (hue and saturation) or 16 (mixer); range(1): the view width.
void BM_SliderToPreview(benchmark::State& state) {
  const int id = static_cast<int>(state.range(0)), w = static_cast<int>(state.range(1));
  std::unique_ptr<ParamDialog> d;
  if (id == 13) d = std::make_unique<frmAdjustHSL>();
  else d = std::make_unique<frmChanelMix>();
  Prepare(*d, w);
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    d->SliderValue(0, flip ? 40 : 60);  // the frame previews a set value at once
    test::Pump();
  }
  state.counters["zoom%"] = d->qCanvasSimple1.ZoomScale() * 100;
  Unload(*d);
  test::Pump();
}
BENCHMARK(BM_SliderToPreview)->ArgsProduct({{13, 16}, {280, 800}})->Unit(benchmark::kMillisecond);

// The members on an 800 x 600 piece of the photo: the work of one view.
void BM_MemberView(benchmark::State& state) {
  const int id = static_cast<int>(state.range(0));
  cDIB photo, d;
  benchphoto::Reset(photo);
  cDIBFilter e;
  auto reset = [&] {
    d.Create(800, 600, 24);
    BitBlt(d.hdc(), 0, 0, 800, 600, photo.hdc(), 2000, 1500, SRCCOPY);
  };
  reset();
  for (auto _ : state) {
    state.PauseTiming();
    reset();
    state.ResumeTiming();
    if (id == 13) e.调整色相(d, 0.6667f, 0.2f, 0);
    else e.通道混合器(d, 60, 0, 0, 0, 0, 100, 0, 0, 0, 0, 100, 0);
    benchmark::DoNotOptimize(d.lpBits());
  }
}
BENCHMARK(BM_MemberView)->Arg(13)->Arg(16)->Unit(benchmark::kMillisecond);

// The adjusted hue strip: the 252 x 1 row through the member and stretched.
void BM_HueStripRedraw(benchmark::State& state) {
  frmAdjustHSL d;
  Prepare(d, 280);
  d.HSLValues[0] = 60;
  d.HSLValues[8] = 20;  // a range value: the twenty-one value member
  for (auto _ : state) d.RedrawAdjustedStrip();
  Unload(d);
  test::Pump();
}
BENCHMARK(BM_HueStripRedraw)->Unit(benchmark::kMicrosecond);

// From the opener's call to the window's activation (drawn, sized, shown);
// range(0): 1 the panel's counts copied, 0 the window counts the photo.
void BM_HistogramShown(benchmark::State& state) {
  HostForm& h = Host();
  const bool copy = state.range(0) == 1;
  for (auto _ : state) {
    frmHist d;
    double seconds = 0;
    const auto t0 = std::chrono::steady_clock::now();
    d.Events.Activate = [&] {
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      Unload(d);
    };
    d.Open(h, copy ? &h.panel : nullptr, 0, h.qCanvas1);
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(BM_HistogramShown)->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return benchkit::RunAll(argc, argv);
}
