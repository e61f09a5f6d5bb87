// The geometry dialogs on the 6000 x 4000 photo: the rotation preview per
// angle change (reduced copy rotated and shown), the flip dialog's preview
// per button press (id 28) in an 800 x 600 view, and the offset dialog's OK
// on the whole image (id 155: hide, pending messages, OffsetXY through the
// main engine, unload) beside OffsetXY's own time in the same run, with
// ImageMagick's -roll (one thread) as the outside peer.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "bench/bench_host.h"
#include "bench/bench_photo.h"
#include "canvas/qCanvas.h"
#include "canvas/qCanvasRotate.h"
#include "dialogs/effects/geometry/frmFlipXY.h"
#include "dialogs/effects/geometry/frmOffset.h"
#include "filters/frame/cDIBFilter.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/runtime/form.h"

namespace {

using namespace plat;
using namespace plat::rt;

// The main window's part: the editing canvas whose image and engine the
// openers hand over, and a rotation preview of the dialog's size.
class HostForm : public Form {
 public:
  qCanvas qCanvas1;
  qCanvasRotate qCanvasRotate1;
  HostForm() : Form("frmBenchHost", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(1200, 700), {Row("qCanvas1", qCanvas1, px(0, 0, 900, 700), ""),
                           Row("qCanvasRotate1", qCanvasRotate1, px(910, 10, 280, 280), "")});
  }
};

HostForm& Host() { return benchhost::HostOf<HostForm>(); }

// One angle change of the rotation preview, shown on the screen.
void BM_RotatePreview(benchmark::State& state) {
  HostForm& h = Host();
  h.qCanvasRotate1.SetDIB(*h.qCanvas1.uc_DIB);
  test::Pump();
  float a = 0;
  for (auto _ : state) {
    a = a >= 359 ? 1 : a + 7.5f;
    h.qCanvasRotate1.Angle(a);
    test::Pump();
  }
  state.counters["shown_w"] = h.qCanvasRotate1.ShownWidth();
}
BENCHMARK(BM_RotatePreview)->Unit(benchmark::kMillisecond);

// One press of a flip button: the preview (id 28) in an 800 x 600 view.
void BM_FlipPreview(benchmark::State& state) {
  HostForm& h = Host();
  frmFlipXY d;
  benchhost::ShowDialog(d, h.qCanvas1, 800, 600, 900, 850);
  for (auto _ : state) {
    d.btnFlip_Click(0);
    test::Pump();
  }
  state.counters["zoom%"] = d.qCanvasSimple1.ZoomScale() * 100;
  Unload(d);
  test::Pump();
}
BENCHMARK(BM_FlipPreview)->Unit(benchmark::kMillisecond);

// OK of the offset dialog with a shift of (1200, 700), wrapping, timed from
// the click to the dialog's unload.
void BM_OffsetOk(benchmark::State& state) {
  HostForm& h = Host();
  for (auto _ : state) {
    benchphoto::Reset(*h.qCanvas1.uc_DIB);
    frmOffset d;
    d.SetImageSize(benchphoto::W, benchphoto::H, false);
    double seconds = 0;
    d.Events.Activate = [&] {
      d.qmsStyle(0).Value(1200);
      d.qmsStyle(1).Value(700);
      const auto t0 = std::chrono::steady_clock::now();
      test::Click(d.cmdOK.hWnd(), 4, 4);
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    d.Open(h, h.qCanvas1);
    state.SetIterationTime(seconds);
  }
  state.SetItemsProcessed(state.iterations() * int64_t{benchphoto::W} * benchphoto::H);
}
BENCHMARK(BM_OffsetOk)->UseManualTime()->Unit(benchmark::kMillisecond);

// The member alone with the same values, on an engine of its own.
void BM_OffsetMember(benchmark::State& state) {
  cDIBFilter e;
  benchphoto::Ours(state, [&](cDIB& d) { e.OffsetXY(d, 1200, 700, 2, 0xFFFFFF); });
}
BENCHMARK(BM_OffsetMember)->Unit(benchmark::kMillisecond);

// The member through the editing canvas's engine, as a menu command runs it:
// the canvas renders its view again at its progress end.
void BM_OffsetMemberOnCanvas(benchmark::State& state) {
  HostForm& h = Host();
  for (auto _ : state) {
    state.PauseTiming();
    benchphoto::Reset(*h.qCanvas1.uc_DIB);
    state.ResumeTiming();
    h.qCanvas1.uc_DIBFilter->OffsetXY(*h.qCanvas1.uc_DIB, 1200, 700, 2, 0xFFFFFF);
    test::Pump();
  }
}
BENCHMARK(BM_OffsetMemberOnCanvas)->Unit(benchmark::kMillisecond);

// ImageMagick's wrap-around shift, one thread, the photo read from memory.
void BM_OffsetImageMagick(benchmark::State& state) {
  const std::string& in = benchphoto::PhotoFile();
  benchkit::TimeCommand(state, "convert -limit thread 1 '" + in + "' -roll +1200+700 null:");
}
BENCHMARK(BM_OffsetImageMagick)->UseRealTime()->Unit(benchmark::kMillisecond);
void BM_ReadOnlyImageMagick(benchmark::State& state) {
  const std::string& in = benchphoto::PhotoFile();
  benchkit::TimeCommand(state, "convert -limit thread 1 '" + in + "' null:");
}
BENCHMARK(BM_ReadOnlyImageMagick)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const int rc = benchkit::RunAll(argc, argv);
  benchphoto::RemovePhotoFile();
  return rc;
}
