// The text tools. The panel over a canvas showing the 6000 x 4000 photo: a
// keystroke in its text box to the repainted overlay (plain text, and a
// diffuse shadow of size 100), beside the drawing object's own gDrawText of
// the same text in the same run. The character-art generations at their
// size limits: the picture window's largest image (180 x 90), 500 input
// characters of cool text, and 2048 characters of text-to-characters.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/bench_photo.h"
#include "canvas/qCanvas.h"
#include "image/cGDIplus_Draw.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/runtime/form.h"
#include "text/art/frmStringCool.h"
#include "text/art/frmStringPic.h"
#include "text/art/frmStringStr.h"
#include "text/panel/frmTextNew.h"

namespace {

using namespace plat;
using namespace plat::rt;

class HostForm : public Form, public TextToolHost {
 public:
  qCanvas qCanvas1;
  HostForm() : Form("frmBenchHost", "ScaleMode = 3  BorderStyle = 0") {
    Layout(px(900, 700), {Row("qCanvas1", qCanvas1, px(0, 0, 900, 700), "")});
  }
  qCanvas& Canvas() override { return qCanvas1; }
  uint32_t PadColor(int16_t i) override { return i == 0 ? 0x2040E0u : 0x202020u; }
  void TextToolClosed() override {}
};

HostForm& Host() {
  static HostForm* h = nullptr;  // kept to the end: the backend goes first
  if (!h) {
    backend::Start();
    h = new HostForm;
    h->Show();
    test::Pump();
    benchphoto::Reset(*h->qCanvas1.uc_DIB);
    h->qCanvas1.MouseMode(8);
  }
  return *h;
}

const FontObject kFont{"黑体", 72, true, false, false, false, 700, 134};

// range(0): the shadow list entry (0 none, 2 diffuse of size 100);
// range(1): the canvas's zoom in percent (0: the whole photo in the view).
void BM_KeystrokeToOverlay(benchmark::State& state) {
  HostForm& h = Host();
  if (state.range(1) > 0) h.qCanvas1.ZoomScale(static_cast<float>(state.range(1)) / 100.0f);
  else h.qCanvas1.ZoomScale(0.1f);
  frmTextNew& p = Default<frmTextNew>();
  p.Open(h, h);
  p.cmbText.ListIndex(1);
  if (state.range(0) == 2) {
    p.cmbShadow.ListIndex(2);
    p.qmsShadowSize.Value(100);
    p.qmsShadowDistance.Value(10);
  }
  h.qCanvas1.uc_Draw->Font(kFont);
  test::Pump();
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    p.txtMain.Text(flip ? "文字工具A" : "文字工具");  // the canvas repaints
    test::Pump();
  }
  state.counters["zoom%"] = h.qCanvas1.ZoomScale() * 100;
  state.counters["shadow"] = h.qCanvas1.uc_Draw->TextShadowStyle() * 1000 + h.qCanvas1.uc_Draw->TextShadowSize();
  state.counters["textW"] = h.qCanvas1.uc_Draw->TextWidth();
  Unload(p);
  test::Pump();
}
BENCHMARK(BM_KeystrokeToOverlay)->Args({0, 0})->Args({2, 0})->Args({0, 100})->Args({2, 100})
    ->Unit(benchmark::kMillisecond);

// The drawing object alone: the same text and settings into a view-sized image.
void BM_DrawTextMember(benchmark::State& state) {
  cDIB view;
  view.Create(900, 700, 32);
  cGDIplus_Draw d;
  d.Font(kFont);
  d.TextRenderingHintMode(true);
  d.TextColor(0xFFE04020);
  d.TextOutColor(0xFFFFFFFF);
  d.TextStyle(3);
  d.TextOutSize(1);
  d.TextShadowAngle(45);
  if (state.range(0) == 2) {
    d.TextShadowStyle(2);
    d.TextShadowSize(100);
    d.TextShadowDistance(10);
    d.TextShadowColor(0xFF202020);
  }
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    d.gDrawText(view.hdc(), 0, 0, flip ? "文字工具A" : "文字工具", -1, -1);
  }
}
BENCHMARK(BM_DrawTextMember)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

// The picture window's largest image: 2 x 90 x 181 = 32580 < 32768.
void BM_PicText(benchmark::State& state) {
  const int32_t w = 180, h = 90;
  std::vector<uint8_t> grey(static_cast<size_t>(w * h));
  for (size_t i = 0; i < grey.size(); ++i) grey[i] = static_cast<uint8_t>((i * 37) % 256);
  const bool bw = state.range(0) == 1;
  for (auto _ : state) {
    auto r = frmStringPic::MakePicText(grey, w, h, 127.5, bw, true, "M", " ", true);
    benchmark::DoNotOptimize(r.bytes);
  }
}
BENCHMARK(BM_PicText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 500 characters (the input's limit) of common Chinese and letters.
void BM_CoolText(benchmark::State& state) {
  const auto chs = frmStringCool::LoadChsGlyphs();
  const auto eng = frmStringCool::LoadEngGlyphs();
  std::string input;
  const char* pieces[] = {"酷", "字", "座", "A", "啊", "Z", "中", "文"};
  for (int i = 0; i < 500; ++i) input += pieces[i % 8];
  const auto style = frmStringCool::StyleOf(0);
  for (auto _ : state) benchmark::DoNotOptimize(frmStringCool::MakeCoolText(input, 1, style, style, chs, eng));
}
BENCHMARK(BM_CoolText)->Unit(benchmark::kMillisecond);

// 2048 characters (the input's limit) in 32 lines of 64 at 9 points.
void BM_TextToCharacters(benchmark::State& state) {
  Host();
  frmStringStr& f = Default<frmStringStr>();
  Load(f);
  std::string input;
  for (int line = 0; line < 32; ++line) {
    if (line) input += "\r\n";
    for (int i = 0; i < 64; ++i) input += "字";
  }
  std::string out;
  for (auto _ : state) f.MakeTextArt(input, "§", "  ", out);
  state.counters["bytes"] = static_cast<double>(out.size());
  Unload(f);
  test::Pump();
}
BENCHMARK(BM_TextToCharacters)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return benchkit::RunAll(argc, argv); }
