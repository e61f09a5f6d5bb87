// The gradient map, black-and-white and selective colour dialogs on the
// 6000 x 4000 photo with an 800 x 600 preview view: a stop drag (one mouse
// move of a stop marker to the repainted preview: bar table, bar, 256-entry
// table, preview 17), and a slider change to the repainted preview of the
// black-and-white (4) and selective colour (15) dialogs; beside them, in the
// same run, each engine member alone on an 800 x 600 cut of the photo (the
// work of one preview) and on the whole photo.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "bench/bench_host.h"
#include "bench/bench_photo.h"
#include "canvas/qCanvas.h"
#include "filters/frame/cDIBFilter.h"
#include "dialogs/adjust/QMacSlider.h"
#include "dialogs/adjust/colourmaps/frmGradientMapping.h"
#include "dialogs/adjust/colourmaps/frmGreyMk3.h"
#include "dialogs/adjust/colourmaps/frmSelectiveColor.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/runtime/form.h"

namespace {

using namespace plat;
using namespace plat::rt;

using benchhost::Host;
using benchhost::HostForm;

// Loads d, gives its preview an 800 x 600 view of the photo and shows it.
void Prepare(ParamDialog& d) { benchhost::ShowDialog(d, Host().qCanvas1, 800, 600, 1200, 900); }

void BM_StopDragToPreview(benchmark::State& state) {
  frmGradientMapping d;
  Prepare(d);
  const HWND marker = d.qGradientPanel1.btnPanel(1).hWnd();
  int previews = 0;
  const auto report = d.qGradientPanel1.Events.ColorPositon;  // the dialog's own handler
  d.qGradientPanel1.Events.ColorPositon = [&](float p) {
    ++previews;
    report(p);
  };
  test::MouseDown(marker, 5, 10);
  bool flip = false;
  int moved = 0;
  for (auto _ : state) {
    flip = !flip;
    const float before = d.qGradientPanel1.btnPanel(1).Left();
    test::MouseMove(marker, flip ? -35 : 45, 10);  // 40 pixels left, then back
    test::Pump();
    moved += d.qGradientPanel1.btnPanel(1).Left() != before;
  }
  test::MouseUp(marker, 5, 10);
  state.counters["moved%"] = 100.0 * moved / static_cast<double>(state.iterations());
  state.counters["previews"] = previews;
  state.counters["zoom%"] = d.qCanvasSimple1.ZoomScale() * 100;
  Unload(d);
  test::Pump();
}
BENCHMARK(BM_StopDragToPreview)->Unit(benchmark::kMillisecond);

// state.range(0): 4 black and white, 15 selective colour.
void BM_SliderToPreview(benchmark::State& state) {
  const int id = static_cast<int>(state.range(0));
  std::unique_ptr<ParamDialog> d;
  if (id == 4) d = std::make_unique<frmGreyMk3>();
  else d = std::make_unique<frmSelectiveColor>();
  Prepare(*d);
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    d->SliderValue(0, flip ? -40 : 40);  // renders the preview at once
    test::Pump();
  }
  state.counters["zoom%"] = d->qCanvasSimple1.ZoomScale() * 100;
  Unload(*d);
  test::Pump();
}
BENCHMARK(BM_SliderToPreview)->Arg(4)->Arg(15)->Unit(benchmark::kMillisecond);

// The members with the values of the previews above.
void Member(int id, cDIBFilter& e, cDIB& d) {
  if (id == 17) {
    cDIBFilter::GradientTable t{};
    for (uint32_t i = 0; i < 256; ++i) t[i] = (255 - i) | i << 16;
    e.渐变映射(d, t);
  } else if (id == 4) {
    e.黑白Mk3(d, 0.4f, 0.6f, 0.4f, 0.6f, 0.2f, 0.8f, true, 1.0f, 0.4f);
  } else {
    e.可选颜色_多通道(d, 1, -40, 0, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                      0, 0, 0, 0, 0, 0);
  }
}

// state.range(0): the member's preview id; the 800 x 600 cut of the photo.
void BM_MemberOnView(benchmark::State& state) {
  const int id = static_cast<int>(state.range(0));
  cDIBFilter e;
  cDIB view;
  for (auto _ : state) {
    state.PauseTiming();
    view.Create(800, 600, 24);
    const std::vector<uint8_t>& m = benchphoto::Photo();
    PixelRows rows = view.Rows();
    for (int32_t y = 0; y < 600; ++y)
      std::memcpy(rows.PicRow(y), m.data() + size_t{3} * benchphoto::W * (y * 6), size_t{3} * 800);
    state.ResumeTiming();
    Member(id, e, view);
  }
  state.SetItemsProcessed(state.iterations() * 800 * 600);
}
BENCHMARK(BM_MemberOnView)->Arg(17)->Arg(4)->Arg(15)->Unit(benchmark::kMillisecond);

void BM_MemberOnPhoto(benchmark::State& state) {
  const int id = static_cast<int>(state.range(0));
  cDIBFilter e;
  benchphoto::Ours(state, [&](cDIB& d) { Member(id, e, d); });
}
BENCHMARK(BM_MemberOnPhoto)->Arg(17)->Arg(4)->Arg(15)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return benchkit::RunAll(argc, argv);
}
