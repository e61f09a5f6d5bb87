// Run time: loading and showing a form of 60 controls until it is first
// presented (rows applied, windows made, Load, show, first paint, the queue
// run dry), then unloading it (not timed).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/form.h"
#include "platform/runtime/usercontrol.h"
#include "platform/base/memory.h"

using namespace plat;
using namespace plat::rt;

namespace {

// A form of 60 controls in seven arrays, built once per benchmark; each benchmark shows or loads
// it and unloads it again in a loop, so the same object must survive repeated Unload.
class frmSixty : public Form {
 public:
  ControlArray<rt::Label> lbl;         // 20
  ControlArray<PictureBox> pic;        // 10
  ControlArray<Shape> shp;             // 10
  ControlArray<rt::Line> lin;          // 5
  ControlArray<rt::Image> img;         // 5
  ControlArray<Frame> fra;             // 5
  ControlArray<rt::Timer> tmr;         // 5
  std::string caption;

  frmSixty() : Form("frmSixty", R"(Caption = "六十"  BorderStyle = 3  ScaleMode = 3  StartUpPosition = 2)") {
    std::vector<Row> rows;
    // Labels fill a grid four across, 150 apart, rows 24 apart: i = 5 lands at (160, 34), and the
    // 20 labels take five rows.
    for (int16_t i = 0; i < 20; ++i)
      rows.push_back(Row("lbl", lbl, i, px(10 + (i % 4) * 150, 10 + (i / 4) * 24),
                         R"(Caption = "标签文本 Label"  AutoSize = True  BackStyle = 0)"));
    // Pictures go five across at 120 spacing, rows 90 apart: i = 7 lands at (250, 230).
    for (int16_t i = 0; i < 10; ++i)
      rows.push_back(Row("pic", pic, i, px(10 + (i % 5) * 120, 140 + (i / 5) * 90, 110, 80),
                         "AutoRedraw = True  BackColor = &HFFFFFF"));
    for (int16_t i = 0; i < 10; ++i)
      rows.push_back(Row("shp", shp, i, px(10 + i * 60, 330, 50, 30), "FillStyle = 0  FillColor = &H80C0FF"));
    for (int16_t i = 0; i < 5; ++i) rows.push_back(Row("lin", lin, i, line(px(10 + i * 120, 370, 120 + i * 120, 400)), ""));
    for (int16_t i = 0; i < 5; ++i) rows.push_back(Row("img", img, i, px(10 + i * 40, 410, 32, 32), "BorderStyle = 1"));
    for (int16_t i = 0; i < 5; ++i)
      rows.push_back(Row("fra", fra, i, px(220 + i * 80, 410, 75, 60), R"(Caption = "框架")"));
    // Timers have no visible place, so each sits at the origin and is created disabled.
    for (int16_t i = 0; i < 5; ++i) rows.push_back(Row("tmr", tmr, i, px(0, 0), "Interval = 1000  Enabled = False"));
    // The rows vector is moved in, so it must be complete before this call.
    Layout(px(640, 480), std::move(rows));
  }
};

void BM_LoadAndShowSixtyControls(benchmark::State& state) {
  backend::Start();
  frmSixty f;
  // Pumping before the loop keeps the construction's own queued work out of the first timed
  // iteration.
  test::Pump();
  double controls = 0;
  for (auto _ : state) {
    f.Show();
    // Forcing the paint here makes the first paint part of the timed span rather than something
    // left to the pump.
    UpdateWindow(f.hWnd());
    test::Pump();
    // The count is read while the form is still loaded; unloading and its queue are kept out of
    // the time.
    state.PauseTiming();
    controls = static_cast<double>(f.Controls().size());
    Unload(f);
    test::Pump();
    state.ResumeTiming();
  }
  state.counters["controls"] = controls;
}
BENCHMARK(BM_LoadAndShowSixtyControls)->Unit(benchmark::kMillisecond);

// Load alone, without show, paint or a pump; the gap to the row above is what presenting costs.
void BM_LoadOnly(benchmark::State& state) {
  backend::Start();
  frmSixty f;
  test::Pump();
  for (auto _ : state) {
    f.Load();
    state.PauseTiming();
    Unload(f);
    test::Pump();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadOnly)->Unit(benchmark::kMillisecond);

// The window manager and backend alone: a bare 640 x 480 top-level window
// made, shown, painted and presented, then destroyed (not timed).
void BM_BareWindowShow(benchmark::State& state) {
  backend::Start();
  WNDCLASSEX wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "BenchBare";
  wc.hbrBackground = HBRUSH(static_cast<uint32_t>(COLOR_WINDOW + 1));
  RegisterClassEx(&wc);
  for (auto _ : state) {
    // Each iteration makes a new window of the class registered above; destroying it is untimed.
    HWND h = CreateWindowEx(0, "BenchBare", "", WS_POPUP | WS_CAPTION, 0, 0, 646, 505, HWND(), HMENU(), HINSTANCE(), nullptr);
    ShowWindow(h, SW_SHOW);
    UpdateWindow(h);
    test::Pump();
    state.PauseTiming();
    DestroyWindow(h);
    test::Pump();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BareWindowShow)->Unit(benchmark::kMillisecond);

void BM_EmptyFormShow(benchmark::State& state) {
  backend::Start();
  // A form with no rows isolates the form layer's own cost from the controls' cost.
  struct frmEmpty : Form {
    frmEmpty() : Form("frmEmpty", "BorderStyle = 3") { Layout(px(640, 480), {}); }
  } f;
  test::Pump();
  for (auto _ : state) {
    f.Show();
    UpdateWindow(f.hWnd());
    test::Pump();
    state.PauseTiming();
    Unload(f);
    test::Pump();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_EmptyFormShow)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Process memory is set up before any benchmark registers or runs.
  plat::SetUpProcessMemory();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
