// The parameter dialogs on the 6000 x 4000 photo: a slider change to the
// repainted preview (colour adjust 11, brightness and contrast 12, gamma 26;
// the debounce not counted: a value set previews at once) in the dialogs'
// own 280 x 210 preview and in an 800 x 600 view, and OK (hide, pending
// messages, the member through the main engine, unload) beside the engine
// member's own time on a fresh copy, in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>

#include "bench/bench_host.h"
#include "bench/bench_photo.h"
#include "canvas/qCanvas.h"
#include "filters/frame/cDIBFilter.h"
#include "dialogs/adjust/frmColorAdjust.h"
#include "dialogs/adjust/frmContrast.h"
#include "dialogs/adjust/frmGamma.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/runtime/form.h"

namespace {

using namespace plat;
using namespace plat::rt;

using benchhost::Host;
using benchhost::HostForm;

std::unique_ptr<ParamDialog> Make(int id) {
  if (id == 11) return std::make_unique<frmColorAdjust>();
  if (id == 12) return std::make_unique<frmContrast>();
  return std::make_unique<frmGamma>();
}

// Two values of slider 0 that the preview alternates between.
std::pair<int32_t, int32_t> Values(int id) { return id == 26 ? std::pair{80, 140} : std::pair{-40, 40}; }

// state.range(0): the preview filter id; range(1): the view's width (280 or 800).
void BM_SliderToPreview(benchmark::State& state) {
  HostForm& h = Host();
  const int id = static_cast<int>(state.range(0));
  const int w = static_cast<int>(state.range(1)), ht = w == 800 ? 600 : 210;
  std::unique_ptr<ParamDialog> d = Make(id);
  benchhost::ShowDialog(*d, h.qCanvas1, w, ht, w + 100, ht + 250);
  const auto [a, b] = Values(id);
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    d->SliderValue(0, flip ? a : b);  // renders the preview at once
    test::Pump();                     // and puts it on the screen
  }
  state.counters["zoom%"] = d->qCanvasSimple1.ZoomScale() * 100;
  Unload(*d);
  test::Pump();
}
BENCHMARK(BM_SliderToPreview)
    ->ArgsProduct({{11, 12, 26}, {280, 800}})
    ->Unit(benchmark::kMillisecond);

// OK as the user presses it, timed from the click to the dialog's unload.
void BM_Ok(benchmark::State& state) {
  HostForm& h = Host();
  const int id = static_cast<int>(state.range(0));
  for (auto _ : state) {
    benchphoto::Reset(*h.qCanvas1.uc_DIB);
    std::unique_ptr<ParamDialog> d = Make(id);
    double seconds = 0;
    d->Events.Activate = [&] {
      d->SliderValue(0, Values(id).second);
      const auto t0 = std::chrono::steady_clock::now();
      test::Click(d->cmdOK.hWnd(), 4, 4);
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    d->Open(h, h.qCanvas1);
    state.SetIterationTime(seconds);
  }
  state.SetItemsProcessed(state.iterations() * int64_t{benchphoto::W} * benchphoto::H);
}
BENCHMARK(BM_Ok)->Arg(11)->Arg(12)->Arg(26)->UseManualTime()->Unit(benchmark::kMillisecond);

// The member with the values the OK above passes.
void Member(int id, cDIBFilter& e, cDIB& d) {
  if (id == 11) e.调整颜色(d, 40, 0, 0, 0);
  else if (id == 12) e.亮度_对比度(d, 40, 40, 40, 1, 1, 1);
  else e.GammaRGB(d, 1.4f, 1.1f, 1.2f);
}

// The member alone, on an engine of its own.
void BM_Member(benchmark::State& state) {
  const int id = static_cast<int>(state.range(0));
  cDIBFilter e;
  benchphoto::Ours(state, [&](cDIB& d) { Member(id, e, d); });
}
BENCHMARK(BM_Member)->Arg(11)->Arg(12)->Arg(26)->Unit(benchmark::kMillisecond);

// The member through the editing canvas's engine, as a menu command would
// run it: the canvas renders its view again at the end (its progress end).
void BM_MemberOnCanvas(benchmark::State& state) {
  HostForm& h = Host();
  const int id = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    benchphoto::Reset(*h.qCanvas1.uc_DIB);
    state.ResumeTiming();
    Member(id, *h.qCanvas1.uc_DIBFilter, *h.qCanvas1.uc_DIB);
    test::Pump();
  }
  state.SetItemsProcessed(state.iterations() * int64_t{benchphoto::W} * benchphoto::H);
}
BENCHMARK(BM_MemberOnCanvas)->Arg(11)->Arg(12)->Arg(26)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return benchkit::RunAll(argc, argv);
}
