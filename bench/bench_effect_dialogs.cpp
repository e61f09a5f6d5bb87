// The colour and filter dialogs on the 6000 x 4000 photo: the two-tone
// dialog's opening (six whole-image previews on a fresh engine) beside the
// six members' own time, one whole-image preview (the manual threshold's
// step) beside its member, and the colour balance (10) and white balance
// (163) previews of an 800 x 600 view, and the pixel pattern dialog's 预览
// on a 12 MP document at S 4, P 8, all in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "bench/bench_host.h"
#include "bench/bench_photo.h"
#include "canvas/qCanvas.h"
#include "filters/frame/cDIBFilter.h"
#include "dialogs/effects/colour/frmBin.h"
#include "dialogs/effects/colour/frmColorBalance.h"
#include "dialogs/effects/colour/frmWhiteBalance.h"
#include "dialogs/effects/pixel/frmPixel.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/runtime/form.h"

namespace {

using namespace plat;
using namespace plat::rt;

using benchhost::Host;
using benchhost::HostForm;

// The two-tone dialog from its load to the six previews rendered (what its
// opener does before the modal show), on a fresh engine.
void BM_TwoToneOpen(benchmark::State& state) {
  HostForm& h = Host();
  for (auto _ : state) {
    frmBin d;
    cDIBFilter engine;
    Load(d);
    d.SetDIB(*h.qCanvas1.uc_DIB, engine);
    Unload(d);
  }
}
BENCHMARK(BM_TwoToneOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

// The six members on a copy each, as the six previews run them.
void BM_TwoToneSixMembers(benchmark::State& state) {
  cDIBFilter e;
  benchphoto::Ours(state, [&](cDIB& d) {
    cDIB c;
    for (int k = 0; k < 6; ++k) {
      d.CloneDIB(c);
      float t = 0.5f;
      switch (k) {
        case 0: e.二值化(c, 0, 0xFFFFFF); break;
        case 1: e.二值化_阈值(c, 128, 0, 0xFFFFFF); break;
        case 2: e.二值化_BestThreshold(c, 0, 0xFFFFFF); break;
        case 3: e.二值化_MaxEntropy(c, 0, 0xFFFFFF); break;
        case 4: e.二值化_Otsu(c, 0, 0xFFFFFF); break;
        default: e.二值化_PTile(c, t, 0, 0xFFFFFF); break;
      }
    }
  });
}
BENCHMARK(BM_TwoToneSixMembers)->Unit(benchmark::kMillisecond)->Iterations(3);

// One step of the manual threshold: a whole-image preview repainted.
void BM_TwoToneThresholdStep(benchmark::State& state) {
  HostForm& h = Host();
  frmBin d;
  cDIBFilter engine;
  Load(d);
  d.SetDIB(*h.qCanvas1.uc_DIB, engine);
  d.Show();
  test::Pump();
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    d.qsBin.Value(flip ? 100 : 150);
    test::Pump();
  }
  Unload(d);
  test::Pump();
}
BENCHMARK(BM_TwoToneThresholdStep)->Unit(benchmark::kMillisecond);

// Its member on a copy.
void BM_ThresholdMember(benchmark::State& state) {
  cDIBFilter e;
  benchphoto::Ours(state, [&](cDIB& d) {
    cDIB c;
    d.CloneDIB(c);
    e.二值化_阈值(c, 100, 0, 0xFFFFFF);
  });
}
BENCHMARK(BM_ThresholdMember)->Unit(benchmark::kMillisecond);

// A slider of colour balance, or a picked colour of white balance, to the
// repainted preview of an 800 x 600 view.
void BM_PreviewOf800x600(benchmark::State& state) {
  HostForm& h = Host();
  const int id = static_cast<int>(state.range(0));
  std::unique_ptr<ParamDialog> d;
  frmWhiteBalance* wb = nullptr;
  if (id == 10) {
    d = std::make_unique<frmColorBalance>();
  } else {
    auto w = std::make_unique<frmWhiteBalance>();
    wb = w.get();
    d = std::move(w);
  }
  Load(*d);
  d->Move(0, 0, 1000 * 15, 850 * 15);
  qCanvasSimple& view = wb ? wb->qCanvasSimple2 : d->qCanvasSimple1;
  view.Move(8, 24, 800, 600);
  view.SetDIB(*h.qCanvas1.uc_DIB, h.qCanvas1.uc_DIBFilter.get());
  d->Show();
  test::Pump();
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    if (wb) {
      view.SetFilter({static_cast<int32_t>(flip ? 0xC0D0E0 : 0xB0C0F0)});
    } else {
      d->SliderValue(0, flip ? -40 : 40);
    }
    test::Pump();
  }
  state.counters["zoom%"] = view.ZoomScale() * 100;
  Unload(*d);
  test::Pump();
}
BENCHMARK(BM_PreviewOf800x600)->Arg(10)->Arg(163)->Unit(benchmark::kMillisecond);

// The pixel pattern dialog on a 12 MP (4000 x 3000) document at the
// defaults S 4, P 8 (an 8000 x 6000 result): the opening, whose load renders
// the first result, timed to the dialog's activation; then 预览 rendering
// again into the same result (preview_ms). The renderer's own peak memory is
// measured by bench_quantiser in a process of its own.
void BM_PixelPreview12MP(benchmark::State& state) {
  HostForm& h = Host();
  cDIB& doc = *h.qCanvas1.uc_DIB;
  doc.Create(4000, 3000, 24);
  {
    const std::vector<uint8_t>& m = benchphoto::Photo();
    PixelRows rows = doc.Rows();
    for (int32_t y = 0; y < 3000; ++y) std::memcpy(rows.PicRow(y), m.data() + size_t{3} * benchphoto::W * y, 3 * 4000);
  }
  double preview = 0;
  for (auto _ : state) {
    frmPixel d;
    bool done = false;
    double seconds = 0;
    const auto t0 = std::chrono::steady_clock::now();
    d.Events.Activate = [&] {
      if (done) return;
      done = true;
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      const auto t1 = std::chrono::steady_clock::now();
      d.btnPreview.Events.Click();
      preview = std::chrono::duration<double>(std::chrono::steady_clock::now() - t1).count();
      Unload(d);
    };
    d.Open(h, h.qCanvas1);
    state.SetIterationTime(seconds);
  }
  state.counters["preview_ms"] = preview * 1000;
  benchphoto::Reset(doc);
}
BENCHMARK(BM_PixelPreview12MP)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return benchkit::RunAll(argc, argv);
}
