// The editing canvas on a 6000 x 4000 photo in a 1600 x 1000 view: a full
// repaint at fit, 100 % and 300 % (24 and 32 bits), a command and its
// repaint at 100 % and 12 %, one scroll step and one tick of the selection
// animation.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "canvas/PixelFingerprint.h"
#include "canvas/qCanvas.h"
#include "canvas/qCanvasSimple.h"
#include "filters/frame/cDIBFilter.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/runtime/form.h"
#include "platform/base/memory.h"

namespace {

using namespace plat;
using namespace plat::rt;

constexpr int W = 6000, H = 4000;

class BenchForm : public Form {
 public:
  qCanvas qCanvas1;
  BenchForm() : Form("frmBench", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(1600, 1000), {Row("qCanvas1", qCanvas1, px(0, 0, 1600, 1000), "MouseMode = 1")});
  }
};

struct Setup {
  std::unique_ptr<BenchForm> form;
  int bits = 0;
};

qCanvas& CanvasWith(int bits) {
  static Setup& s = *new Setup;  // kept to the end: the backend goes first
  if (!s.form) {
    backend::Start();
    s.form = std::make_unique<BenchForm>();
    s.form->Show();
    test::Pump();
  }
  if (s.bits != bits) {
    cDIB photo;
    photo.Create(W, H, bits);
    const PixelRows r = photo.Rows();
    for (int j = 0; j < H; ++j) {
      uint8_t* p = r.Row(j);
      for (int64_t i = 0; i < r.stride; ++i) p[i] = static_cast<uint8_t>(i * 7 + j * 13);
      if (bits == 32)
        for (int i = 0; i < W; ++i) p[4 * i + 3] = 255;
    }
    s.form->qCanvas1.SetDIB(photo, true);
    s.bits = bits;
  }
  return s.form->qCanvas1;
}

// Arg 0: bits; arg 1: zoom in percent, 0 fit.
void BM_Repaint(benchmark::State& state) {
  qCanvas& c = CanvasWith(static_cast<int>(state.range(0)));
  c.SetFocusDisable();
  c.ZoomScale(static_cast<float>(state.range(1)) / 100.0f);
  c.SetRealPosition(-1000, -1000);
  for (auto _ : state) c.RenderView(true, true);
  state.SetItemsProcessed(state.iterations() * 1600 * 1000);
}
BENCHMARK(BM_Repaint)
    ->Args({24, 0})->Args({24, 100})->Args({24, 300})
    ->Args({32, 0})->Args({32, 100})->Args({32, 300})
    ->Unit(benchmark::kMillisecond);

// 全部反转 of the whole photo through the canvas's engine until the view is
// repainted; arg: zoom in percent (100; 12 repaints from the reduced copy,
// whose every band the change makes again). The difference of the two is
// what the reduced copy adds to a command.
void BM_CommandRepaint(benchmark::State& state) {
  qCanvas& c = CanvasWith(24);
  c.SetFocusDisable();
  c.ZoomScale(static_cast<float>(state.range(0)) / 100.0f);
  c.SetRealPosition(0, 0);
  c.uc_DIBFilter->SetProcessArea(-1, -1, -1, -1);
  for (auto _ : state) c.uc_DIBFilter->反色(*c.uc_DIB, 30);
}
BENCHMARK(BM_CommandRepaint)->Arg(100)->Arg(12)->Unit(benchmark::kMillisecond);

// The least a whole-picture change costs the reduced copy: one read of
// the photo's memory (words added, at the memory's own speed), to set
// beside what 12 % adds to a command over 100 % (BM_CommandRepaint).
void BM_ReducedFloor(benchmark::State& state) {
  qCanvas& c = CanvasWith(24);
  const PixelRows r = c.uc_DIB->Rows();
  const size_t words = static_cast<size_t>(r.stride) * H / 8;
  const uint8_t* base = r.Row(H - 1) < r.Row(0) ? r.Row(H - 1) : r.Row(0);
  for (auto _ : state) {
    uint64_t sum[4] = {};
    for (size_t i = 0; i + 4 <= words; i += 4)
      for (int k = 0; k < 4; ++k) {
        uint64_t w;
        std::memcpy(&w, base + 8 * (i + k), 8);
        sum[k] += w;
      }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ReducedFloor)->Unit(benchmark::kMillisecond);

// The fingerprint of every row of the photo: what the reduced copy's bands
// and the undo history's check of a command that changed nothing read.
void BM_Fingerprint(benchmark::State& state) {
  qCanvas& c = CanvasWith(24);
  const PixelRows r = c.uc_DIB->Rows();
  for (auto _ : state)
    benchmark::DoNotOptimize(pixelprint::Rows(r.bits, r.stride, static_cast<size_t>(W) * 3, 0, H - 1, 0));
}
BENCHMARK(BM_Fingerprint)->Unit(benchmark::kMillisecond);

// One scroll step of 16 view pixels at 100 %.
void BM_ScrollStep(benchmark::State& state) {
  qCanvas& c = CanvasWith(static_cast<int>(state.range(0)));
  c.SetFocusDisable();
  c.ZoomScale(1);
  int x = 1000;
  for (auto _ : state) {
    x = x >= 3000 ? 1000 : x + 16;
    c.SetRealPosition(-x, -1000);
  }
}
BENCHMARK(BM_ScrollStep)->Arg(24)->Arg(32)->Unit(benchmark::kMillisecond);

// One tick of the marching ants around a selection at 100 %.
void BM_AntsTick(benchmark::State& state) {
  qCanvas& c = CanvasWith(24);
  c.ZoomScale(1);
  c.SetRealPosition(0, 0);
  HWND h = c.picPaint.hWnd();
  test::AdvanceClock(1000);
  test::MouseMove(h, 100, 100);
  test::MouseDown(h, 100, 100);
  test::MouseMove(h, 900, 700);
  test::MouseUp(h, 900, 700);
  for (auto _ : state) c.Timer1_Timer();
}
BENCHMARK(BM_AntsTick)->Unit(benchmark::kMillisecond);

class PreviewForm : public Form {
 public:
  qCanvasSimple qCanvasSimple1;
  PreviewForm() : Form("frmPreviewBench", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(800, 600), {Row("qCanvasSimple1", qCanvasSimple1, px(0, 0, 800, 600), "EnableFilter = True  Filter = 0")});
    qCanvasSimple1.Dispatch = [](qCanvasSimple& c, cDIB& work) { return c.Engine().黑白(work); };
  }
};

// A class-0 preview (greyscale) rerun of an 800 x 600 view of the photo at
// fit and at 100 %.
void BM_PreviewClass0Rerun(benchmark::State& state) {
  CanvasWith(24);
  static cDIB* photo = nullptr;
  static PreviewForm* f = nullptr;
  if (!f) {
    photo = new cDIB;
    photo->Create(W, H, 24);
    const PixelRows r = photo->Rows();
    for (int j = 0; j < H; ++j) {
      uint8_t* p = r.Row(j);
      for (int64_t i = 0; i < r.stride; ++i) p[i] = static_cast<uint8_t>(i * 7 + j * 13);
    }
    f = new PreviewForm;
    f->Show();
    test::Pump();
    cDIBFilter none;
    f->qCanvasSimple1.SetDIB(*photo, &none);
  }
  qCanvasSimple& c = f->qCanvasSimple1;
  c.ZoomScale(static_cast<float>(state.range(0)) / 100.0f);
  for (auto _ : state) c.SetFilter({});
}
BENCHMARK(BM_PreviewClass0Rerun)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  plat::SetUpProcessMemory();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
