// The curve editors and their dialogs: a mouse move in the curves editor
// (table and redraw); a curves preview of an 800 x 600 view of the 6000 x
// 4000 photo; GetPolyArr for 4000 and 10 000 rows; the shear preview (the
// whole-image class) and OK beside 切变's own time on a fresh copy, in the
// same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/bench_host.h"
#include "bench/bench_photo.h"
#include "canvas/qCanvas.h"
#include "filters/frame/cDIBFilter.h"
#include "dialogs/adjust/curves/frmAdjustPoly.h"
#include "dialogs/adjust/curves/frmShear.h"
#include "dialogs/adjust/curves/qPolyPanel.h"
#include "dialogs/adjust/curves/qShearPanel.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/runtime/form.h"

namespace {

using namespace plat;
using namespace plat::rt;

class HostForm : public Form {
 public:
  qCanvas qCanvas1;
  qPolyPanel poly;
  qShearPanel shear;
  HostForm() : Form("frmBenchHost", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(900, 700), {Row("qCanvas1", qCanvas1, px(0, 0, 900, 700), ""),
                          Row("poly", poly, px(0, 0, 262, 262), ""), Row("shear", shear, px(300, 0, 262, 262), "")});
  }
};

HostForm& Host() { return benchhost::HostOf<HostForm>(); }

void Press(HWND w, int x, int y) { SendMessage(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }
void MoveTo(HWND w, int x, int y) { SendMessage(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y)); }
void Release(HWND w, int x, int y) { SendMessage(w, WM_LBUTTONUP, 0, MAKELPARAM(x, y)); }

// A dragged inner point of a curve with three more points: each move
// rebuilds the table and redraws the editor.
void BM_CurvesEditorMove(benchmark::State& state) {
  HostForm& h = Host();
  const HWND w = h.poly.picPoly.hWnd();
  for (int x : {50, 100, 200}) {
    Press(w, x, 257 - x);
    Release(w, x, 257 - x);
  }
  Press(w, 150, 100);
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    MoveTo(w, 150, flip ? 80 : 120);
    test::Pump();
  }
  Release(w, 150, 100);
  h.poly.IniAdjustArr();
}
BENCHMARK(BM_CurvesEditorMove)->Unit(benchmark::kMicrosecond);

// The offsets of a bent curve for range(0) rows of a 6000-pixel-wide area.
void BM_GetPolyArr(benchmark::State& state) {
  HostForm& h = Host();
  const HWND w = h.shear.picPoly.hWnd();
  for (int y : {60, 140, 200}) {
    Press(w, 90 + y / 3, y);
    Release(w, 90 + y / 3, y);
  }
  h.shear.SetOutSize(6000, static_cast<int32_t>(state.range(0)));
  std::vector<int32_t> arr;
  for (auto _ : state) {
    h.shear.GetPolyArr(arr);
    benchmark::DoNotOptimize(arr.data());
  }
  h.shear.IniAdjustArr();
}
BENCHMARK(BM_GetPolyArr)->Arg(4000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A typed output level to the repainted preview in an 800 x 600 view.
void BM_CurvesPreview800(benchmark::State& state) {
  HostForm& h = Host();
  frmAdjustPoly d;
  benchhost::ShowDialog(d, h.qCanvas1, 800, 600, 1300, 900);
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    d.qPolyPanel1.OutN(flip ? 40 : 0);  // the end point (0, 0): previews at once
    test::Pump();
  }
  state.counters["zoom%"] = d.qCanvasSimple1.ZoomScale() * 100;
  Unload(d);
  test::Pump();
}
BENCHMARK(BM_CurvesPreview800)->Unit(benchmark::kMillisecond);

// The bend every shear run below uses: the top end point pulled right, an
// inner point pulled left.
void Bend(qShearPanel& p) {
  const HWND w = p.picPoly.hWnd();
  Press(w, 130, 2);
  MoveTo(w, 200, 2);
  Release(w, 200, 2);
  Press(w, 100, 180);
  MoveTo(w, 60, 180);
  Release(w, 60, 180);
}

// The shear dialog's preview in its own view: the whole image sheared again.
void BM_ShearPreview(benchmark::State& state) {
  HostForm& h = Host();
  frmShear d;
  Load(d);
  d.qCanvasSimple1.SetDIB(*h.qCanvas1.uc_DIB, h.qCanvas1.uc_DIBFilter.get());
  d.Show();
  test::Pump();
  Bend(d.qShearPanel1);
  test::Pump();
  for (auto _ : state) {
    d.Preview();
    test::Pump();
  }
  state.counters["shifted rows"] = static_cast<double>(std::count_if(d.Offsets().begin(), d.Offsets().end(), [](int32_t o) { return o != 0; }));
  state.counters["class"] = d.qCanvasSimple1.PreviewClass();
  state.SetItemsProcessed(state.iterations() * int64_t{benchphoto::W} * benchphoto::H);
  Unload(d);
  test::Pump();
}
BENCHMARK(BM_ShearPreview)->Unit(benchmark::kMillisecond);

std::vector<int32_t> g_offsets;  // the offsets OK applied, for the member alone

// OK as the user presses it, timed from the click to the dialog's unload.
void BM_ShearOk(benchmark::State& state) {
  HostForm& h = Host();
  for (auto _ : state) {
    benchphoto::Reset(*h.qCanvas1.uc_DIB);
    frmShear d;
    double seconds = 0;
    d.Events.Activate = [&] {
      Bend(d.qShearPanel1);
      test::Pump();
      g_offsets = d.Offsets();
      const auto t0 = std::chrono::steady_clock::now();
      test::Click(d.cmdOK.hWnd(), 4, 4);
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    d.Open(h, h.qCanvas1);
    state.SetIterationTime(seconds);
  }
  state.counters["shifted rows"] = static_cast<double>(std::count_if(g_offsets.begin(), g_offsets.end(), [](int32_t o) { return o != 0; }));
  state.SetItemsProcessed(state.iterations() * int64_t{benchphoto::W} * benchphoto::H);
}
BENCHMARK(BM_ShearOk)->UseManualTime()->Unit(benchmark::kMillisecond);

// 切变 alone with the same offsets, on an engine of its own.
void BM_ShearMember(benchmark::State& state) {
  cDIBFilter e;
  e.SetProcessArea(0, -1, 0, -1);  // the whole picture, as the canvas's engine has it
  benchphoto::Ours(state, [&](cDIB& d) { e.切变(d, g_offsets, 0); });
}
BENCHMARK(BM_ShearMember)->Unit(benchmark::kMillisecond);

// 切变 through the editing canvas's engine as OK runs it: the canvas renders
// its view again at the end (its progress end).
void BM_ShearOnCanvas(benchmark::State& state) {
  HostForm& h = Host();
  for (auto _ : state) {
    state.PauseTiming();
    benchphoto::Reset(*h.qCanvas1.uc_DIB);
    state.ResumeTiming();
    h.qCanvas1.uc_DIBFilter->切变(*h.qCanvas1.uc_DIB, g_offsets, 0);
    test::Pump();
  }
  state.SetItemsProcessed(state.iterations() * int64_t{benchphoto::W} * benchphoto::H);
}
BENCHMARK(BM_ShearOnCanvas)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return benchkit::RunAll(argc, argv);
}
