// The mosaic (91), diffuse glow (108), polar coordinates (109), fragment
// (111) and edge (117) dialogs on the 6000 x 4000 photo: one preview of the
// dialog's default values (SetFilter: the whole image runs the effect in the
// preview's working image, drawn into its 280 x 210 view, put on the screen)
// beside the engine member's own time on a fresh copy, in the same run.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_photo.h"
#include "canvas/qCanvas.h"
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

// The main window's part: a form holding the editing canvas whose image and
// engine the opener hands over.
class HostForm : public Form {
 public:
  qCanvas qCanvas1;
  HostForm() : Form("frmBenchHost", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(900, 700), {Row("qCanvas1", qCanvas1, px(0, 0, 900, 700), "")});
  }
};

HostForm& Host() {
  static HostForm* h = nullptr;  // kept to the end: the backend goes first
  if (!h) {
    backend::Start();
    h = new HostForm;
    h->Show();
    test::Pump();
    benchphoto::Reset(*h->qCanvas1.uc_DIB);
  }
  return *h;
}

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

// state.range(0): the preview filter id.
void BM_Preview(benchmark::State& state) {
  HostForm& h = Host();
  const int id = static_cast<int>(state.range(0));
  std::unique_ptr<ParamDialog> d = Make(id);
  Load(*d);
  d->qCanvasSimple1.SetDIB(*h.qCanvas1.uc_DIB, h.qCanvas1.uc_DIBFilter.get());
  d->Show();
  test::Pump();
  for (auto _ : state) {
    d->Preview();  // runs the effect on the whole image and draws the view
    test::Pump();  // and puts it on the screen
  }
  state.SetItemsProcessed(state.iterations() * int64_t{benchphoto::W} * benchphoto::H);
  Unload(*d);
  test::Pump();
}
BENCHMARK(BM_Preview)->Arg(91)->Arg(108)->Arg(109)->Arg(111)->Arg(117)->Unit(benchmark::kMillisecond);

// The member alone, on an engine of its own.
void BM_Member(benchmark::State& state) {
  const int id = static_cast<int>(state.range(0));
  cDIBFilter e;
  benchphoto::Ours(state, [&](cDIB& d) { Member(id, e, d); });
}
BENCHMARK(BM_Member)->Arg(91)->Arg(108)->Arg(109)->Arg(111)->Arg(117)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchkit::RunAll(argc, argv); }
