// The batch operation chooser: its popup opened on a fresh host and taken
// three levels deep by posted keys (滤镜 > 绘画效果, 19 items), every level
// measured and painted once, then closed; the same again on a host whose
// menus were shown before.
#include <benchmark/benchmark.h>

#include <memory>

#include "batch/qFilterMenu.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/base/memory.h"
#include "platform/runtime/form.h"
#include "platform/user/user.h"

using namespace plat;
using namespace plat::rt;

namespace {

class ChooserBenchHost : public Form {
 public:
  qFilterMenu qFilterMenu1;
  ChooserBenchHost() : Form("frmChooserBench", R"(ScaleMode = 3  BorderStyle = 1  Caption = "批量")") {
    Layout(px(400, 300), {Row("qFilterMenu1", qFilterMenu1, px(10, 10, 32, 32), "")});
  }
};

// 滤镜, down to 绘画效果 and into it; then three Esc close every level.
void OpenThreeLevels(ChooserBenchHost& f) {
  const HWND h = f.qFilterMenu1.hwnd();
  for (UINT k : {UINT('F'), UINT(VK_DOWN), UINT(VK_DOWN), UINT(VK_DOWN), UINT(VK_RIGHT), UINT(VK_ESCAPE),
                 UINT(VK_ESCAPE), UINT(VK_ESCAPE)})
    PostMessage(h, WM_KEYDOWN, k, 0);
  RECT r;
  GetWindowRect(f.hWnd(), &r);
  f.qFilterMenu1.PopMenu(r.left + 40, r.top + 40);
}

void BM_ChooserFirstPopup(benchmark::State& state) {
  backend::Start();
  for (auto _ : state) {
    state.PauseTiming();
    auto f = std::make_unique<ChooserBenchHost>();
    f->Show();
    test::Pump();
    state.ResumeTiming();
    OpenThreeLevels(*f);
    state.PauseTiming();
    Unload(*f);
    f.reset();
    test::Pump();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ChooserFirstPopup)->Unit(benchmark::kMillisecond);

void BM_ChooserPopupAgain(benchmark::State& state) {
  backend::Start();
  ChooserBenchHost f;
  f.Show();
  test::Pump();
  OpenThreeLevels(f);
  for (auto _ : state) OpenThreeLevels(f);
  Unload(f);
}
BENCHMARK(BM_ChooserPopupAgain)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  plat::SetUpProcessMemory();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
