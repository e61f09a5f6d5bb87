// Loading and saving a 6000 x 4000 (24 MP) photo as JPEG (quality 90) and PNG
// through the platform codecs; in the same run ImageMagick on one thread and
// libvips with one worker decoding and encoding the same files (decode into
// their raw formats, encode from them, all in a memory-backed folder when
// there is one), and djpeg decoding the JPEG, baseline and progressive (the
// same coefficients, from jpegtran), to PPM. A tool's row is its processor
// time; its decode or encode alone is that less the copy of its raw file
// (BM_VipsCopyRaw, BM_ImCopyRaw; djpeg's PPM is written as ImageMagick's);
// compare with our rows' CPU column.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "codecs/mGDIpEx.h"
#include "bench/bench_common.h"
#include "image/cDIB.h"
#include "platform/base/memory.h"

namespace {

namespace fs = std::filesystem;
constexpr int32_t W = 6000, H = 4000;

const std::string& Dir() {
  static const benchkit::ToolDir tmp("pcodecs");
  static const std::string d = tmp.dir.string();
  if (d.empty()) std::abort();
  return d;
}
std::string Path(const std::string& n) { return Dir() + "/" + n; }

cDIB& Photo() {
  static cDIB d;
  if (!d.lpBits()) benchkit::GradientPhoto(d, W, H);
  return d;
}

// The input files, written once: ours as JPEG and PNG, raw forms for the tools.
void Inputs() {
  static const bool done = [] {
    if (!mGDIpEx::SaveImageGDIP(Photo(), Path("in.jpg"), 2, 90) || !mGDIpEx::SaveImageGDIP(Photo(), Path("in.png"), 4))
      std::abort();
    Photo().SaveBMP(Path("in.bmp"), 24, false, 0, false, false);
    const std::string d = Dir();
    const std::string cmd = "convert " + d + "/in.bmp " + d + "/in.ppm && VIPS_CONCURRENCY=1 vips copy " + d +
                            "/in.bmp " + d + "/in.v && jpegtran -progressive -outfile " + d + "/in_prog.jpg " + d +
                            "/in.jpg";
    return std::system(cmd.c_str()) == 0;
  }();
  if (!done) std::abort();
}

// The size of a written file in MB, beside the time of an encoder.
void FileSize(benchmark::State& st, const std::string& path) {
  std::error_code ec;
  const auto n = fs::file_size(path, ec);
  if (!ec) st.counters["file_MB"] = static_cast<double>(n) / 1e6;
}

// A tool's processor time (user and system), as our rows' CPU column: wall
// time on a shared machine counts other programs too.
void Shell(benchmark::State& st, const std::string& cmd, const std::string& written = "") {
  Inputs();
  for (auto _ : st) {
    const double t = benchkit::ChildSeconds(cmd);
    if (t < 0) st.SkipWithError(cmd.c_str());
    st.SetIterationTime(std::max(t, 0.0));
  }
  if (!written.empty()) FileSize(st, written);
}

// A line of /proc/self/status in KiB (VmRSS, VmHWM); 0 when absent.
double StatusKiB(const std::string& key) {
  std::ifstream f("/proc/self/status");
  for (std::string line; std::getline(f, line);)
    if (line.rfind(key + ":", 0) == 0) return std::atof(line.c_str() + key.size() + 1);
  return 0;
}

// Opening a file: its time, and beside it (peak_MB) how far the resident
// size rose above its level before the first load of the process (the peak
// is reset then). Freed memory the allocator keeps stays resident, so run
// one load benchmark per process for this figure.
void Load(benchmark::State& st, const std::string& file) {
  Inputs();
  static const double before = [] {
    std::ofstream("/proc/self/clear_refs") << "5";
    return StatusKiB("VmRSS");
  }();
  for (auto _ : st) {
    cDIB d;
    if (!d.CreateFromFile(Path(file))) st.SkipWithError("load");
  }
  const double peak = StatusKiB("VmHWM");
  if (peak > 0) st.counters["peak_MB"] = std::max(0.0, peak - before) / 1024;
}

void BM_LoadJPEG(benchmark::State& st) { Load(st, "in.jpg"); }
BENCHMARK(BM_LoadJPEG)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_LoadJPEGProgressive(benchmark::State& st) { Load(st, "in_prog.jpg"); }
BENCHMARK(BM_LoadJPEGProgressive)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_SaveJPEG(benchmark::State& st) {
  Inputs();
  for (auto _ : st)
    if (!mGDIpEx::SaveImageGDIP(Photo(), Path("out.jpg"), 2, 90)) st.SkipWithError("save");
  FileSize(st, Path("out.jpg"));
}
BENCHMARK(BM_SaveJPEG)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_LoadPNG(benchmark::State& st) { Load(st, "in.png"); }
BENCHMARK(BM_LoadPNG)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_SavePNG(benchmark::State& st) {
  Inputs();
  for (auto _ : st)
    if (!mGDIpEx::SaveImageGDIP(Photo(), Path("out.png"), 4)) st.SkipWithError("save");
  FileSize(st, Path("out.png"));
}
BENCHMARK(BM_SavePNG)->Unit(benchmark::kMillisecond)->UseRealTime();

const std::string IM = "convert -limit thread 1 ", VIPS = "VIPS_CONCURRENCY=1 vips copy ";
void BM_VipsDecodeJPEG(benchmark::State& st) { Shell(st, VIPS + Dir() + "/in.jpg " + Dir() + "/o.v"); }
BENCHMARK(BM_VipsDecodeJPEG)->Unit(benchmark::kMillisecond)->UseManualTime();
void BM_VipsDecodeJPEGProgressive(benchmark::State& st) { Shell(st, VIPS + Dir() + "/in_prog.jpg " + Dir() + "/o.v"); }
BENCHMARK(BM_VipsDecodeJPEGProgressive)->Unit(benchmark::kMillisecond)->UseManualTime();
void BM_DjpegDecodeJPEG(benchmark::State& st) { Shell(st, "djpeg -outfile " + Dir() + "/o.ppm " + Dir() + "/in.jpg"); }
BENCHMARK(BM_DjpegDecodeJPEG)->Unit(benchmark::kMillisecond)->UseManualTime();
void BM_DjpegDecodeJPEGProgressive(benchmark::State& st) {
  Shell(st, "djpeg -outfile " + Dir() + "/o.ppm " + Dir() + "/in_prog.jpg");
}
BENCHMARK(BM_DjpegDecodeJPEGProgressive)->Unit(benchmark::kMillisecond)->UseManualTime();
void BM_VipsEncodeJPEG(benchmark::State& st) { Shell(st, VIPS + Dir() + "/in.v " + Dir() + "/o.jpg[Q=90]", Path("o.jpg")); }
BENCHMARK(BM_VipsEncodeJPEG)->Unit(benchmark::kMillisecond)->UseManualTime();
void BM_VipsDecodePNG(benchmark::State& st) { Shell(st, VIPS + Dir() + "/in.png " + Dir() + "/o.v"); }
BENCHMARK(BM_VipsDecodePNG)->Unit(benchmark::kMillisecond)->UseManualTime();
// Adaptive row filters, as ours and ImageMagick's (libvips writes unfiltered
// rows unless asked, a file about twice the size).
void BM_VipsEncodePNG(benchmark::State& st) {
  Shell(st, VIPS + Dir() + "/in.v '" + Dir() + "/o.png[filter=all]'", Path("o.png"));
}
BENCHMARK(BM_VipsEncodePNG)->Unit(benchmark::kMillisecond)->UseManualTime();
void BM_ImDecodeJPEG(benchmark::State& st) { Shell(st, IM + Dir() + "/in.jpg " + Dir() + "/o.ppm"); }
BENCHMARK(BM_ImDecodeJPEG)->Unit(benchmark::kMillisecond)->UseManualTime();
void BM_ImEncodeJPEG(benchmark::State& st) {
  Shell(st, IM + Dir() + "/in.ppm -quality 90 " + Dir() + "/o.jpg", Path("o.jpg"));
}
BENCHMARK(BM_ImEncodeJPEG)->Unit(benchmark::kMillisecond)->UseManualTime();
void BM_ImDecodePNG(benchmark::State& st) { Shell(st, IM + Dir() + "/in.png " + Dir() + "/o.ppm"); }
BENCHMARK(BM_ImDecodePNG)->Unit(benchmark::kMillisecond)->UseManualTime();
void BM_ImEncodePNG(benchmark::State& st) { Shell(st, IM + Dir() + "/in.ppm " + Dir() + "/o.png", Path("o.png")); }
BENCHMARK(BM_ImEncodePNG)->Unit(benchmark::kMillisecond)->UseManualTime();
// The raw files alone (what each tool's decode and encode also carries).
void BM_VipsCopyRaw(benchmark::State& st) { Shell(st, VIPS + Dir() + "/in.v " + Dir() + "/o2.v"); }
BENCHMARK(BM_VipsCopyRaw)->Unit(benchmark::kMillisecond)->UseManualTime();
void BM_ImCopyRaw(benchmark::State& st) { Shell(st, IM + Dir() + "/in.ppm " + Dir() + "/o2.ppm"); }
BENCHMARK(BM_ImCopyRaw)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
  plat::SetUpProcessMemory();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
