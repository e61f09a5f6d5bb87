// The emboss dialog on the 6000 x 4000 photo: an angle set on the dial to the
// repainted preview (filter 116 previews the whole image, so each change runs
// the member on all of it) in the dialog's own 280 x 210 preview and in an
// 800 x 600 view, beside the member's own time on a fresh copy, in the same run.
#include <benchmark/benchmark.h>

#include "bench/bench_host.h"
#include "bench/bench_photo.h"
#include "canvas/qCanvas.h"
#include "dialogs/effects/emboss/frmEmboss.h"
#include "filters/frame/cDIBFilter.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/runtime/form.h"

namespace {

using namespace plat;
using namespace plat::rt;

using benchhost::Host;
using benchhost::HostForm;

// range(0): the view's width (280 or 800).
void BM_AngleToPreview(benchmark::State& state) {
  HostForm& h = Host();
  const int w = static_cast<int>(state.range(0)), ht = w == 800 ? 600 : 210;
  frmEmboss d;
  benchhost::ShowDialog(d, h.qCanvas1, w, ht, w + 100, ht + 250);
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    d.QMacRadius1.Angle(flip ? 120.0f : 300.0f);  // previews at once
    test::Pump();                                 // and puts it on the screen
  }
  state.counters["zoom%"] = d.qCanvasSimple1.ZoomScale() * 100;
  state.SetItemsProcessed(state.iterations() * int64_t{benchphoto::W} * benchphoto::H);
  Unload(d);
  test::Pump();
}
BENCHMARK(BM_AngleToPreview)->Arg(280)->Arg(800)->Unit(benchmark::kMillisecond);

// The member alone with the dialog's values, on an engine of its own.
void BM_Member(benchmark::State& state) {
  cDIBFilter e;
  bool flip = false;
  benchphoto::Ours(state, [&](cDIB& d) {
    flip = !flip;
    e.浮雕_角度(d, 30, flip ? 120 : 300, 100);
  });
}
BENCHMARK(BM_Member)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchkit::RunAll(argc, argv); }
