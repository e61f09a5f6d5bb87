// The mosaic (91), diffuse glow (108), polar coordinates (109), fragment
// (111) and edge (117) dialogs on the 6000 x 4000 photo: one preview of the
// dialog's default values (SetFilter: the whole image runs the effect in the
// preview's working image, drawn into its 280 x 210 view, put on the screen)
// beside the engine member's own time on a fresh copy, in the same iteration.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/bench_host.h"
#include "bench/bench_photo.h"
#include "canvas/qCanvas.h"
#include "filters/frame/cDIBFilter.h"
#include "dialogs/effects/params/frmEdge.h"
#include "dialogs/effects/params/frmFragment.h"
#include "dialogs/effects/params/frmGlow.h"
#include "dialogs/effects/params/frmMozaic.h"
#include "dialogs/effects/params/frmPolar.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/runtime/form.h"

namespace {

using namespace plat;
using namespace plat::rt;

constexpr uint32_t kGlow = 0xC0E0FF;

using benchhost::Host;
using benchhost::HostForm;

std::unique_ptr<ParamDialog> Make(int id) {
  switch (id) {
    case 91: return std::make_unique<frmMozaic>();
    case 108: {
      auto g = std::make_unique<frmGlow>();
      g->GlowColor = kGlow;
      return g;
    }
    case 109: return std::make_unique<frmPolar>();
    case 111: return std::make_unique<frmFragment>();
    default: return std::make_unique<frmEdge>();
  }
}

// The member with the dialogs' default values.
void Member(int id, cDIBFilter& e, cDIB& d) {
  switch (id) {
    case 91: e.MozaicDIB(d, 8, 0); break;
    case 108: e.扩散亮光(d, 5, 100, -128, 3, static_cast<int32_t>(kGlow)); break;
    case 109: e.极坐标_双线性插值(d, 0); break;
    case 111: e.Fragment(d, 4, 8, 0); break;
    default: e.边缘增强(d, 22, 2, 20); break;
  }
}

double Seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// state.range(0): the preview filter id. Each iteration times the member on
// a fresh copy and then one preview, back to back, so that both see the same
// machine; the iteration's time is the preview's, "member_ms" the member's
// and "ratio" their quotient over the run.
void BM_PreviewAndMember(benchmark::State& state) {
  HostForm& h = Host();
  const int id = static_cast<int>(state.range(0));
  std::unique_ptr<ParamDialog> d = Make(id);
  Load(*d);
  d->qCanvasSimple1.SetDIB(*h.qCanvas1.uc_DIB, h.qCanvas1.uc_DIBFilter.get());
  d->Show();
  test::Pump();
  cDIBFilter e;
  cDIB copy;
  double member = 0, preview = 0;
  for (auto _ : state) {
    benchphoto::Reset(copy);
    auto t0 = std::chrono::steady_clock::now();
    Member(id, e, copy);
    benchmark::DoNotOptimize(copy.lpBits());
    const double m = Seconds(t0);
    t0 = std::chrono::steady_clock::now();
    d->Preview();  // runs the effect on the whole image and draws the view
    test::Pump();  // and puts it on the screen
    const double p = Seconds(t0);
    member += m;
    preview += p;
    state.SetIterationTime(p);
  }
  state.counters["member_ms"] = member * 1000 / static_cast<double>(state.iterations());
  state.counters["ratio"] = member > 0 ? preview / member : 0;
  Unload(*d);
  test::Pump();
}
BENCHMARK(BM_PreviewAndMember)
    ->Arg(91)->Arg(108)->Arg(109)->Arg(111)->Arg(117)
    ->UseManualTime()->Iterations(4)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchkit::RunAll(argc, argv); }
