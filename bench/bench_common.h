// What the benchmark programs share: timing the outside tools (ImageMagick,
// libvips) by their processor time, a scratch folder for their inputs,
// writing stored pixels as Netpbm for them, the loop that times one of our
// members on a fresh copy of a picture, and a main that makes the program's
// own start-up memory settings.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "image/cDIB.h"
#include "platform/base/memory.h"

namespace benchkit {

// Processor seconds (user and system) of one command; -1 when it fails.
inline double ChildSeconds(const std::string& cmd) {
  rusage a{}, b{};
  getrusage(RUSAGE_CHILDREN, &a);
  const int rc = std::system(cmd.c_str());
  getrusage(RUSAGE_CHILDREN, &b);
  if (rc != 0) return -1;
  auto sec = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return sec(b.ru_utime) - sec(a.ru_utime) + sec(b.ru_stime) - sec(a.ru_stime);
}

// The least of a few runs; -1 when one fails.
inline double LeastOf(const std::string& cmd, int runs) {
  double best = -1;
  for (int i = 0; i < runs; ++i) {
    const double t = ChildSeconds(cmd);
    if (t < 0) return -1;
    if (best < 0 || t < best) best = t;
  }
  return best;
}

// A scratch folder for the outside tools' files, in memory where the system
// offers it, removed with the program. ImageMagick's resource policy is raised
// in it so that a 24 MP picture stays in memory.
struct ToolDir {
  std::filesystem::path dir;
  explicit ToolDir(const char* tag) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string t = (base / (std::string("lumora_bench_") + tag + "_XXXXXX")).string();
    if (!mkdtemp(t.data())) return;
    dir = t;
    std::ofstream(dir / "policy.xml") << "<policymap>\n"
                                         "  <policy domain=\"resource\" name=\"memory\" value=\"8GiB\"/>\n"
                                         "  <policy domain=\"resource\" name=\"map\" value=\"8GiB\"/>\n"
                                         "  <policy domain=\"resource\" name=\"area\" value=\"4GP\"/>\n"
                                         "  <policy domain=\"resource\" name=\"disk\" value=\"16GiB\"/>\n"
                                         "</policymap>\n";
    setenv("MAGICK_CONFIGURE_PATH", dir.c_str(), 1);
  }
  ~ToolDir() {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }
  ToolDir(const ToolDir&) = delete;
  ToolDir& operator=(const ToolDir&) = delete;
  bool ok() const { return !dir.empty(); }
  // The quoted path of a file in the folder, for a command line.
  std::string Quoted(const std::string& name) const { return "'" + (dir / name).string() + "'"; }
};

// Stored rows (bottom row first, B G R [A], rows padded to 4 bytes) as a
// PPM (24 bits) or a PAM with alpha (32 bits), top row first.
inline bool WriteNetpbm(const std::filesystem::path& path, const uint8_t* stored, int32_t w, int32_t h,
                        int32_t bits) {
  std::ofstream f(path, std::ios::binary);
  const int P = bits / 8;
  if (P == 4)
    f << "P7\nWIDTH " << w << "\nHEIGHT " << h << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
  else
    f << "P6\n" << w << " " << h << "\n255\n";
  const int64_t stride = cDIB::GetWidthBytes(w, static_cast<uint8_t>(bits));
  std::vector<char> row(static_cast<size_t>(w) * P);
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* s = stored + (h - 1 - y) * stride;
    for (int32_t x = 0; x < w; ++x) {
      row[static_cast<size_t>(x * P)] = static_cast<char>(s[x * P + 2]);
      row[static_cast<size_t>(x * P + 1)] = static_cast<char>(s[x * P + 1]);
      row[static_cast<size_t>(x * P + 2)] = static_cast<char>(s[x * P]);
      if (P == 4) row[static_cast<size_t>(x * P + 3)] = static_cast<char>(s[x * P + 3]);
    }
    f.write(row.data(), static_cast<std::streamsize>(row.size()));
  }
  return static_cast<bool>(f);
}

// Stored pixels of a w x h picture at 24 or 32 bits, every byte random
// (the same each run), made once per depth.
inline const std::vector<uint8_t>& NoisePicture(int32_t w, int32_t h, int32_t bits) {
  static std::vector<uint8_t> m24, m32;
  std::vector<uint8_t>& m = bits == 24 ? m24 : m32;
  if (m.empty()) {
    m.resize(static_cast<size_t>(cDIB::GetWidthBytes(w, static_cast<uint8_t>(bits))) * h);
    uint32_t s = 12345;
    for (uint8_t& b : m) {
      s = s * 1664525u + 1013904223u;
      b = static_cast<uint8_t>(s >> 24);
    }
  }
  return m;
}

// A 24-bit photo-like picture: smooth gradients with a little grain, the
// same each run.
inline void GradientPhoto(cDIB& d, int32_t w, int32_t h) {
  d.Create(w, h, 24);
  const PixelRows r = d.Rows();
  uint32_t s = 7;
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* p = r.Row(y);
    for (int32_t x = 0; x < w; ++x, p += 3) {
      s = s * 1664525u + 1013904223u;
      const int grain = static_cast<int>(s >> 29) - 4;
      p[0] = static_cast<uint8_t>(std::clamp(x / 24 + grain, 0, 255));
      p[1] = static_cast<uint8_t>(std::clamp(y / 16 + grain, 0, 255));
      p[2] = static_cast<uint8_t>(std::clamp((x + y) / 40 + grain, 0, 255));
    }
  }
}

// Copies stored pixels into d, making it w x h at `bits` first if needed
// (not timed by the callers).
inline void Fill(cDIB& d, const std::vector<uint8_t>& stored, int32_t w, int32_t h, int32_t bits) {
  if (d.Width() != w || d.Height() != h || d.ColorBit() != bits || !d.lpBits()) d.Create(w, h, bits);
  std::memcpy(d.lpBits(), stored.data(), stored.size());
}

// Stored pixels of a w x h photo-like picture at 24 or 32 bits: smooth
// gradients with grain, channels within about 20..230, made once per depth.
// At 32 bits every clearEvery-th pixel (by the noise) is transparent when
// clearEvery > 0, the others opaque.
inline const std::vector<uint8_t>& GrainPicture(int32_t w, int32_t h, int32_t bits, int clearEvery = 0) {
  static std::vector<uint8_t> m24, m32;
  std::vector<uint8_t>& m = bits == 24 ? m24 : m32;
  if (m.empty()) {
    const int64_t stride = cDIB::GetWidthBytes(w, static_cast<uint8_t>(bits));
    m.assign(static_cast<size_t>(stride) * h, 0);
    uint32_t s = 12345;
    for (int32_t y = 0; y < h; ++y) {
      uint8_t* row = m.data() + static_cast<size_t>(y) * stride;
      for (int32_t x = 0; x < w; ++x) {
        s = s * 1664525u + 1013904223u;
        const int n = static_cast<int>(s >> 28) - 8;
        uint8_t* p = row + static_cast<size_t>(x) * (bits / 8);
        p[2] = static_cast<uint8_t>(30 + x * 170 / w + n);
        p[1] = static_cast<uint8_t>(40 + y * 160 / h + n);
        p[0] = static_cast<uint8_t>(25 + (x + y) * 190 / (w + h) + (n ^ 3));
        if (bits == 32) p[3] = clearEvery > 0 && (s >> 20) % static_cast<uint32_t>(clearEvery) == 0 ? 0 : 255;
      }
    }
  }
  return m;
}

// ImageMagick's inputs made once from stored pixels: in24.miff and
// in32.miff in a scratch folder, then the extra commands run there.
struct MagickInputs {
  ToolDir tmp;
  std::filesystem::path dir = tmp.dir;
  bool ok = false;
  template <class Master>
  MagickInputs(const char* tag, Master master, int32_t w, int32_t h, const std::string& extra = "") : tmp(tag) {
    if (!tmp.ok()) return;
    for (int bits : {24, 32})
      WriteNetpbm(dir / ("in" + std::to_string(bits) + ".pam"), master(bits).data(), w, h, bits);
    ok = std::system(("cd '" + dir.string() + "' && convert in24.pam in24.miff && convert in32.pam in32.miff" +
                      extra + " && rm in24.pam in32.pam")
                         .c_str()) == 0;
  }
};

// Times one outside command per iteration (wall clock: the caller asks
// UseRealTime); a failing command ends the benchmark with its text.
inline void TimeCommand(benchmark::State& st, const std::string& cmd) {
  for (auto _ : st)
    if (std::system(cmd.c_str()) != 0) st.SkipWithError(cmd.c_str());
}

// Times op(d) on a fresh copy of the picture each iteration.
template <class Reset, class Op>
void TimeOnFreshCopy(benchmark::State& state, Reset reset, Op op) {
  cDIB d;
  reset(d);
  for (auto _ : state) {
    state.PauseTiming();
    reset(d);
    state.ResumeTiming();
    op(d);
    benchmark::DoNotOptimize(d.lpBits());
  }
}

// The program's own start-up memory settings, then every benchmark.
inline int RunAll(int argc, char** argv) {
  plat::SetUpProcessMemory();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

}  // namespace benchkit
