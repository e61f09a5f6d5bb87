// The drawing object's shadow blur and styled text: FastBlur and
// AdvanceBlur on a 6000 x 4000 ARGB buffer (its alpha plane taken from the
// photo's green channel) beside ImageMagick's and libvips's blurs of the same
// plane as a one-channel picture on one thread; FastBlur radius 10 on
// 1920 x 1080; gDrawText of a 40-character caption with outline and soft
// shadow.
//
// An outside tool's time is the processor time of its command less that of
// the same command without the operation, the least of two runs:
// "convert -limit thread 1 in.miff <op> null:" against "... in.miff null:",
// and "vips <op> in.v out.v" with VIPS_CONCURRENCY=1 against "vips copy".
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_photo.h"
#include "image/cGDIplus_Draw.h"
#include "platform/gdi/gdi.h"
#include "platform/base/memory.h"

namespace {

using namespace plat;

std::vector<uint8_t> AlphaBuffer(int32_t w, int32_t h) {
  const std::vector<uint8_t>& photo = benchphoto::Photo();
  std::vector<uint8_t> buf(static_cast<size_t>(w) * h * 4);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const size_t s = (static_cast<size_t>(y % benchphoto::H) * benchphoto::W + x % benchphoto::W) * 3;
      buf[(static_cast<size_t>(y) * w + x) * 4 + 3] = photo[s + 1];
    }
  return buf;
}

void FastBlurAt(benchmark::State& state, int32_t w, int32_t h) {
  const int32_t r = static_cast<int32_t>(state.range(0));
  const std::vector<uint8_t> original = AlphaBuffer(w, h);
  std::vector<uint8_t> buf = original;
  const ARGB colour = 0xFF000000;
  for (auto _ : state) {
    state.PauseTiming();
    buf = original;
    state.ResumeTiming();
    cGDIplus_Draw::FastBlur(buf.data(), w, h, r, colour);
    benchmark::DoNotOptimize(buf.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t{w} * h);
}

void BM_FastBlur24MP(benchmark::State& state) { FastBlurAt(state, benchphoto::W, benchphoto::H); }
void BM_FastBlurHD(benchmark::State& state) { FastBlurAt(state, 1920, 1080); }

void BM_AdvanceBlur24MP(benchmark::State& state) {
  std::vector<uint8_t> buf = AlphaBuffer(benchphoto::W, benchphoto::H);
  const ARGB colour = 0xC0000000;
  for (auto _ : state) {
    cGDIplus_Draw::AdvanceBlur(buf.data(), benchphoto::W, benchphoto::H, 50, colour);
    benchmark::DoNotOptimize(buf.data());
  }
  state.SetItemsProcessed(state.iterations() * int64_t{benchphoto::W} * benchphoto::H);
}

void BM_DrawTextCaption(benchmark::State& state) {
  HDC dc = CreateCompatibleDC(HDC());
  BITMAPINFO bi{};
  bi.bmiHeader.biWidth = 800;
  bi.bmiHeader.biHeight = 60;
  bi.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, HANDLE(), 0);
  HGDIOBJ old = SelectObject(dc, bmp);
  cGDIplus_Draw d;
  FontObject f;
  f.Name = "宋体";
  f.Size = 12;
  d.Font(f);
  d.TextRenderingHintMode(true);
  d.TextStyle(3);
  d.TextOutSize(1);
  d.TextColor(0xFFFFFFFF);
  d.TextOutColor(0xFF203060);
  d.TextShadowStyle(2);
  d.TextShadowSize(3);
  d.TextShadowDistance(2);
  d.TextShadowAngle(45);
  d.TextShadowAdvance(50);
  d.TextShadowColor(0xFF000000);
  // 40 characters, Chinese and Latin.
  const std::string caption = "图像编辑器 Lumora 标题栏文字测试 Caption 0123";
  for (auto _ : state) d.gDrawText(dc, 10, 10, caption, 9, 9);
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);
}

// ---- outside tools -----------------------------------------------------------------------------

struct Files {
  benchkit::ToolDir tmp{"draw"};
  std::filesystem::path dir = tmp.dir;
  bool ok = false;
  Files() {
    if (!tmp.ok()) return;
    {
      std::ofstream f(dir / "in.pgm", std::ios::binary);
      f << "P5\n" << benchphoto::W << " " << benchphoto::H << "\n255\n";
      const std::vector<uint8_t>& photo = benchphoto::Photo();
      std::vector<char> row(benchphoto::W);
      for (int32_t y = 0; y < benchphoto::H; ++y) {
        for (int32_t x = 0; x < benchphoto::W; ++x)
          row[static_cast<size_t>(x)] = static_cast<char>(photo[(static_cast<size_t>(y) * benchphoto::W + x) * 3 + 1]);
        f.write(row.data(), static_cast<std::streamsize>(row.size()));
      }
    }
    {
      std::ofstream m(dir / "box10.mat");
      m << "21 1 21 0\n";
      for (int i = 0; i < 21; ++i) m << "1 ";
      m << "\n";
    }
    const std::string d = dir.string();
    ok = std::system(("cd '" + d + "' && convert in.pgm in.miff && vips copy in.pgm in.v && rm in.pgm").c_str()) == 0;
  }
};

Files& Tmp() {
  static Files f;
  return f;
}

double LeastOf(const std::string& cmd) { return benchkit::LeastOf(cmd, 2); }

std::string Im(const std::string& op) {
  return "convert -limit thread 1 '" + Tmp().dir.string() + "/in.miff' " + op + " null: 2>/dev/null";
}

std::string Vips(const std::string& op) {
  const std::string d = Tmp().dir.string();
  std::string cmd = "VIPS_CONCURRENCY=1 vips ";
  if (op.empty()) {
    cmd += "copy '" + d + "/in.v' '" + d + "/out.v'";
  } else if (op.rfind("convsep ", 0) == 0) {
    cmd += "convsep '" + d + "/in.v' '" + d + "/out.v' '" + d + "/" + op.substr(8) + ".mat' --precision integer";
  } else {
    const size_t sp = op.find(' ');
    cmd += op.substr(0, sp) + " '" + d + "/in.v' '" + d + "/out.v' " + op.substr(sp + 1);
  }
  cmd += " 2>/dev/null";
  return cmd;
}

// The commands are made when a benchmark runs, so that the picture files
// exist only for the runs that use them.
void Outside(benchmark::State& state, bool im, const std::string& op) {
  if (!Tmp().ok) {
    state.SkipWithError("convert or vips is not available");
    return;
  }
  const std::string cmd = im ? Im(op) : Vips(op), baseCmd = im ? Im("") : Vips("");
  static std::map<std::string, double> base;
  if (!base.count(baseCmd)) base[baseCmd] = LeastOf(baseCmd);
  for (auto _ : state) {
    const double t = LeastOf(cmd);
    if (t < 0 || base[baseCmd] < 0) {
      state.SkipWithError("command failed");
      return;
    }
    state.SetIterationTime(std::max(0.0, t - base[baseCmd]));
  }
}

void RegisterAll() {
  benchmark::RegisterBenchmark("FastBlur 6000x4000", BM_FastBlur24MP)
      ->Arg(3)->Arg(10)->Arg(50)->Iterations(5)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("AdvanceBlur 6000x4000", BM_AdvanceBlur24MP)->Iterations(5)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("FastBlur 1920x1080", BM_FastBlurHD)->Arg(10)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("gDrawText caption, outline + soft shadow", BM_DrawTextCaption)
      ->Unit(benchmark::kMillisecond);
  auto outside = [](const std::string& name, bool im, const std::string& op) {
    benchmark::RegisterBenchmark(name.c_str(), [im, op](benchmark::State& s) { Outside(s, im, op); })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  };
  // A box of radius 10 is 21 wide (standard deviation 6.06).
  outside("IM -blur 0x6 (grey 6000x4000)", true, "-blur 0x6");
  outside("IM -blur 10x6", true, "-blur 10x6");
  outside("vips gaussblur 6", false, "gaussblur 6");
  outside("vips convsep box r10", false, "convsep box10");
}

}  // namespace

int main(int argc, char** argv) {
  plat::SetUpProcessMemory();
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
