// Saving the document as JPEG (the writer Save and Save As use, at the
// quality a freshly opened document has, 80) of a 6000 x 4000 (24 MP) photo;
// in the same run ImageMagick on one thread and libvips with one worker
// encoding the same picture from their raw formats, and the raw copies
// alone. Files live in a memory-backed folder where there is one.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "Controls/shared/MdlMain.h"
#include "bench/bench_common.h"
#include "bench/bench_photo.h"
#include "document/mDocSave.h"
#include "image/cDIB.h"
#include "platform/base/memory.h"

namespace {

const std::string& Dir() {
  static const benchkit::ToolDir tmp("document");
  static const std::string d = tmp.dir.string();
  if (d.empty()) std::abort();
  return d;
}
std::string Path(const std::string& n) { return Dir() + "/" + n; }

cDIB& Photo() {
  static cDIB d;
  if (!d.lpBits()) benchphoto::Reset(d);
  return d;
}

// The tools' inputs, written once: PPM for ImageMagick, libvips' own format.
void Inputs() {
  static const bool done = [] {
    Photo().SaveBMP(Path("in.bmp"), 24, false, 0, false, false);
    const std::string d = Dir();
    const std::string cmd = "convert " + d + "/in.bmp " + d + "/in.ppm && VIPS_CONCURRENCY=1 vips copy " + d +
                            "/in.bmp " + d + "/in.v";
    return std::system(cmd.c_str()) == 0;
  }();
  if (!done) std::abort();
}

void Shell(benchmark::State& st, const std::string& cmd) {
  Inputs();
  benchkit::TimeCommand(st, cmd);
}

void BM_SaveAsJPEG(benchmark::State& st) {
  Inputs();
  MdlMain::JpegQuality = 80;
  for (auto _ : st)
    if (!mDocSave::WriteType(Photo(), Path("out.jpg"), 2)) st.SkipWithError("save");
}
BENCHMARK(BM_SaveAsJPEG)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImageMagickJPEG(benchmark::State& st) {
  Shell(st, "convert -limit thread 1 " + Path("in.ppm") + " -quality 80 " + Path("im.jpg"));
}
BENCHMARK(BM_ImageMagickJPEG)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VipsJPEG(benchmark::State& st) {
  Shell(st, "VIPS_CONCURRENCY=1 vips jpegsave " + Path("in.v") + " " + Path("vips.jpg") + " --Q 80");
}
BENCHMARK(BM_VipsJPEG)->Unit(benchmark::kMillisecond)->UseRealTime();

// The raw files alone (what each tool's run also carries besides encoding).
void BM_ImageMagickRawCopy(benchmark::State& st) {
  Shell(st, "convert -limit thread 1 " + Path("in.ppm") + " " + Path("o.ppm"));
}
BENCHMARK(BM_ImageMagickRawCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_VipsRawCopy(benchmark::State& st) {
  Shell(st, "VIPS_CONCURRENCY=1 vips copy " + Path("in.v") + " " + Path("o.v"));
}
BENCHMARK(BM_VipsRawCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  plat::SetUpProcessMemory();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
