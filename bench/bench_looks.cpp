// Every look on the 6000 x 4000 photo, and in the same run the nearest
// ImageMagick (one thread) and libvips (one thread) operations on the same
// picture. The outside tools are timed as the processor time of the command
// with the operation less that of the same command without it (decoding and
// writing), the least of five runs each.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_photo.h"
#include "filters/colour/ColourWide.h"
#include "filters/frame/cDIBFilter.h"
#include "platform/base/memory.h"

namespace {

using Op = std::function<bool(cDIBFilter&, cDIB&)>;

using benchkit::LeastOf;

// Times cmd(op) less cmd(base), in processor seconds.
void Outside(benchmark::State& state, const std::function<std::string(const std::string&)>& cmd,
             const std::string& base, const std::string& op) {
  // PhotoFile is empty when there is no photo on disk. The row is then skipped rather than timing
  // a command with no input.
  if (benchphoto::PhotoFile().empty()) {
    state.SkipWithError("no photo file");
    return;
  }
  // Both measured here, one after the other, so that a busy machine slows
  // both alike.
  const std::string baseCmd = cmd(base);
  // Each iteration keeps the fastest of five runs of the command with the operation and of the
  // bare command. The difference is the manual time. For example, 1.30 s less 1.10 s is reported
  // as 0.20 s. It is clamped to 1 µs so that noise making the base slower never gives zero or a
  // negative time. whole_s keeps the full command's time.
  for (auto _ : state) {
    const double t = LeastOf(cmd(op), 5), b = LeastOf(baseCmd, 5);
    // A negative result from LeastOf means a command failed. The whole row is then skipped.
    if (t < 0 || b < 0) {
      state.SkipWithError("the outside tool failed");
      return;
    }
    state.SetIterationTime(std::max(t - b, 1e-6));
    state.counters["whole_s"] = t;
  }
}

// op goes between the input and the null: output, so ImageMagick decodes, applies it and discards
// the result. With op empty, the command only decodes, which is the base.
std::string Im(const std::string& op) {
  return "convert -limit thread 1 '" + benchphoto::PhotoFile() + "' " + op + " null: 2>/dev/null";
}

// libvips reads its own format fastest; the photo is converted once.
const std::string& VipsFile() {
  // Cached across calls. If the conversion fails, v stays empty and the next call tries again.
  static std::string v;
  if (v.empty() && !benchphoto::PhotoFile().empty()) {
    const std::string p = benchphoto::PhotoFile();
    // The last four characters, an extension such as .jpg, become .v. For example, /tmp/p.jpg
    // becomes /tmp/p.v.
    const std::string out = p.substr(0, p.size() - 4) + ".v";
    if (std::system(("vips copy '" + p + "' '" + out + "' 2>/dev/null").c_str()) == 0) v = out;
  }
  return v;
}

// op: the operation's name and its arguments after the two files.
std::string Vips(const std::string& op) {
  const std::string& in = VipsFile();
  // The trailing .v becomes _o.v. For example, /tmp/p.v gives /tmp/p_o.v.
  const std::string out = in.substr(0, in.size() - 2) + "_o.v";
  const size_t sp = op.find(' ');
  // An empty op becomes "copy", the base. For "linear 1.1 5 --uchar", the name is "linear" and "
  // 1.1 5 --uchar" is appended after the two files.
  const std::string name = op.empty() ? "copy" : op.substr(0, sp);
  const std::string args = sp == std::string::npos ? "" : op.substr(sp);
  return "VIPS_CONCURRENCY=1 vips " + name + " '" + in + "' '" + out + "'" + args + " 2>/dev/null";
}

// op with the vector kernels of at most n 32-bit lanes.
template <class F>
bool Lanes(int32_t n, F op) {
  // The limit is set for this call only and set back to 16 afterwards, so the rows registered
  // after it run with the wider kernels again.
  filt::wide::Limit(n);
  const bool ok = op();
  filt::wide::Limit(16);
  return ok;
}

void Register() {
  struct M {
    const char* name;
    Op op;
  };
  const std::vector<M> ms = {
      {"Afrika", [](cDIBFilter& f, cDIB& d) { return f.Afrika(d); }},
      {"Aquarel", [](cDIBFilter& f, cDIB& d) { return f.Aquarel(d); }},
      {"Comic", [](cDIBFilter& f, cDIB& d) { return f.Comic(d); }},
      {"Exposal", [](cDIBFilter& f, cDIB& d) { return f.Exposal(d); }},
      {"Flame", [](cDIBFilter& f, cDIB& d) { return f.Flame(d); }},
      {"Heat", [](cDIBFilter& f, cDIB& d) { return f.Heat(d); }},
      {"Ice", [](cDIBFilter& f, cDIB& d) { return f.Ice(d); }},
      {"Brown", [](cDIBFilter& f, cDIB& d) { int32_t s = 128; return f.Brown(d, s); }},
      {"DarkMoon", [](cDIBFilter& f, cDIB& d) { return f.DarkMoon(d); }},
      {"Liquid", [](cDIBFilter& f, cDIB& d) { return f.Liquid(d); }},
      {"PurpleRain", [](cDIBFilter& f, cDIB& d) { return f.PurpleRain(d); }},
      {"Retro", [](cDIBFilter& f, cDIB& d) { return f.Retro(d); }},
      {"Spooky", [](cDIBFilter& f, cDIB& d) { return f.Spooky(d); }},
      {"Spotted", [](cDIBFilter& f, cDIB& d) { return f.Spotted(d); }},
      {"TotalEclipse", [](cDIBFilter& f, cDIB& d) { return f.TotalEclipse(d); }},
      {"UnReal", [](cDIBFilter& f, cDIB& d) { return f.UnReal(d); }},
      {"WetPaper", [](cDIBFilter& f, cDIB& d) { return f.WetPaper(d); }},
      {"Yellow", [](cDIBFilter& f, cDIB& d) { return f.Yellow(d); }},
      {"ReversalFilm", [](cDIBFilter& f, cDIB& d) { return f.反转片(d); }},
      // The same on processors with at most AVX2, or SSE2 only.
      {"ReversalFilm_8lanes", [](cDIBFilter& f, cDIB& d) { return Lanes(8, [&] { return f.反转片(d); }); }},
      {"ReversalFilm_4lanes", [](cDIBFilter& f, cDIB& d) { return Lanes(4, [&] { return f.反转片(d); }); }},
      {"AltTone", [](cDIBFilter& f, cDIB& d) { return f.非主流色调(d); }},
      {"European", [](cDIBFilter& f, cDIB& d) { return f.欧式风格效果(d); }},
      {"OldPhoto", [](cDIBFilter& f, cDIB& d) { return f.旧照片(d, 70); }},
      {"Beautify", [](cDIBFilter& f, cDIB& d) { return f.非主流美化(d); }},
      {"Beautify_chain",
       [](cDIBFilter& f, cDIB& d) {
         // This step's result is not returned. The row reports success from the second step only.
         f.亮度_对比度(d, 20, 20, 20, 1, 1, 1);
         return f.可选颜色_多通道(d, 1, 0.29f, 0.21f, -0.36f, 0.37f, 0.29f, 0.19f, -0.13f, 0.29f, 0, 0, 0, 0, 0, 0, 0, 0,
                                  0, 0, 0, 0, 0, 0, 0, 0, 0, 0.04f, 0.21f, 0.15f, 0.30f, 0.06f, -0.05f, 0.05f, 0.25f,
                                  0.20f, 0, 0);
       }},
      {"WarmWedding", [](cDIBFilter& f, cDIB& d) { return f.暖色婚照(d); }},
      {"LabBlue", [](cDIBFilter& f, cDIB& d) { return f.非主流Lab蓝色(d); }},
      {"SoftPale", [](cDIBFilter& f, cDIB& d) { return f.柔软的淡色调(d, 50); }},
      {"SoftPale_chain_LabGrey", [](cDIBFilter& f, cDIB& d) { return f.Lab灰度(d); }},
      {"Lomo", [](cDIBFilter& f, cDIB& d) { return f.LOMO图效(d, 10); }},
      {"Rock", [](cDIBFilter& f, cDIB& d) { return f.摇滚黑红效果(d, 0, 4, 20, false, false); }},
      {"Rock_USM", [](cDIBFilter& f, cDIB& d) { return f.摇滚黑红效果(d, 0, 4, 20, true, false); }},
      {"Rock_chain_USM", [](cDIBFilter& f, cDIB& d) { return f.UnsharpMask(d, 3, 30, 5); }},
  };
  // op is copied into the lambda because ms is destroyed when Register returns, while the
  // registered benchmark runs later.
  for (const M& m : ms) {
    const Op op = m.op;
    benchmark::RegisterBenchmark(m.name, [op](benchmark::State& s) {
      cDIBFilter f;
      // A new filter object for each registered run, shared by its iterations.
      benchphoto::Ours(s, [&](cDIB& d) { op(f, d); });
    })->Unit(benchmark::kMillisecond)->Iterations(2);
  }
  // Each operation is timed against the bare decode-and-discard command, whose base op is empty.
  const std::vector<std::string> im = {"-sepia-tone 80%", "-modulate 100,115", "-level 10%,90%",
                                       "-brightness-contrast 5x10", "-colorspace Lab",
                                       "-attenuate 0.2 +noise Uniform"};
  for (const std::string& op : im)
    benchmark::RegisterBenchmark(("IM " + op).c_str(), [op](benchmark::State& s) { Outside(s, Im, "", op); })
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
  const std::vector<std::string> vips = {"linear 1.1 5 --uchar", "sRGB2HSV",
                                         "colourspace lab"};
  // The row name keeps only the operation's first word, for example "vips linear".
  for (const std::string& op : vips)
    benchmark::RegisterBenchmark(("vips " + op.substr(0, op.find(' '))).c_str(),
                                 [op](benchmark::State& s) { Outside(s, Vips, "", op); })
        ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
}

}  // namespace

int main(int argc, char** argv) {
  plat::SetUpProcessMemory();
  // Benchmarks are registered before Initialize, so the command-line filters can select them.
  Register();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // The photo file shared by both our rows and the outside tools is removed only after every row
  // has run.
  benchphoto::RemovePhotoFile();
  return 0;
}
