// Composing a 100 x 30 skinned button face: every state of each surface
// style (the frame, the text with its 3D copy and the outline included), and
// the whole redraw onto the control through SetButtonState.
#include <benchmark/benchmark.h>

#include "Controls/buttons/QButtonXP.h"
#include "platform/backend/backend.h"
#include "platform/runtime/usercontrol.h"
#include "platform/base/memory.h"

namespace {

using namespace plat;
using namespace plat::rt;

void BM_ButtonFace(benchmark::State& state) {
  backend::Start();
  DesignHost host;
  QButtonXP b;
  host.PlaceFrom(b, "b", RECT{0, 0, 100, 30},
                 R"(Text = "确定"  ColorStyle = 0  Button3DStyle = 2  Text3DStyle = 1  ButtonXPStyle = )" +
                     std::to_string(state.range(0)));
  const int s = static_cast<int>(state.range(1));
  for (auto _ : state) {
    cDIB_ButtonXP face;
    b.ComposeFace(s, face);
    benchmark::DoNotOptimize(face.lpBits());
  }
  host.Unload();
}
BENCHMARK(BM_ButtonFace)
    ->ArgsProduct({{0, 1, 2, 6}, {0, 1, 2, 3}})
    ->ArgNames({"surface", "state"})
    ->Unit(benchmark::kMicrosecond);

void BM_ButtonRefresh(benchmark::State& state) {
  backend::Start();
  DesignHost host;
  QButtonXP b;
  host.PlaceFrom(b, "b", RECT{0, 0, 100, 30}, R"(Text = "确定"  ButtonXPStyle = 2  Text3DStyle = 4)");
  for (auto _ : state) b.Refresh();
  host.Unload();
}
BENCHMARK(BM_ButtonRefresh)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  plat::SetUpProcessMemory();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
