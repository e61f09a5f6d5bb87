// One 30 ms animation step of the about window (stars, scrolling text layer,
// presentation) on the offscreen platform: it has to fit well inside its
// 30 ms interval.
#include <benchmark/benchmark.h>

#include "Controls/shared/MdlMain.h"
#include "app/frmAbout.h"
#include "bench/bench_common.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/kernel/clock.h"

namespace {

void Tick(benchmark::State& state) {
  plat::backend::Start();
  plat::test::FakeClock clock(100000);
  MdlMain::AppTitle = MdlMain::MakeAppTitle(1, 0, 0);
  const bool composes = state.range(0) == 1;
  frmAbout::DisplayTranslucent = composes ? +[] { return false; } : +[] { return true; };
  frmAbout f;
  f.Show();
  plat::test::Pump();
  for (auto _ : state) plat::test::AdvanceClock(30);
  state.SetLabel(composes ? "composed over the backdrop" : "layered");
  plat::rt::Unload(f);
  frmAbout::DisplayTranslucent = nullptr;
}

}  // namespace

BENCHMARK(Tick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return benchkit::RunAll(argc, argv); }
