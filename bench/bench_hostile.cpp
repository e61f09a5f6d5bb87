// Refusing hostile files: tall, wide and tiled pictures with a few bytes of
// data, a JPEG whose EXIF thumbnail declares a huge picture (read as the
// properties dialog shows it), and a valid JPEG of 8192 x 8192 in 883 scans
// (each a pass over the picture); opening valid GIFs of a huge screen or of
// many restoring frames. Each row opens one file in a fresh process and
// reports its wall time (the row's time) and its peak resident size
// (peak_MB): ours through the editor's loader (cDIB::CreateFromFile), beside
// ImageMagick on one thread (convert FILE[N] null:) and libvips with one
// worker (vips avg FILE[page=N]: every pixel read), each with its own default
// limits; the files another program can offer on the clipboard also as a
// paste reads them (ours_paste_: the clipboard's decode, done when the data
// is first asked for, and the picture the paste makes of it; paste_only_:
// the decode alone, in this process), and the thumbnails' refusal alone, in
// this process (thumb_only_). A process's start-up is in every spawned row (ours_empty,
// im_empty, vips_empty: a 1 x 1 PNG). The peak comes from /usr/bin/time.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "codecs/mGDIpEx.h"
#include "fuzz/hostile_files.h"
#include "image/cDIB.h"
#include "platform/base/memory.h"
#include "platform/kernel/global.h"
#include "platform/user/clipboard/clip_image.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string g_self;

// The files' folder, removed with the program.
struct Scratch {
  std::string dir;
  Scratch() {
    std::string t = (fs::temp_directory_path() / "lumora_bench_hostile_XXXXXX").string();
    if (mkdtemp(t.data())) dir = t;
  }
  ~Scratch() {
    std::error_code ec;
    if (!dir.empty()) fs::remove_all(dir, ec);
  }
};

const std::string& Dir() {
  static const Scratch s;
  if (s.dir.empty()) std::abort();
  return s.dir;
}

// A JPEG of ours, 16 x 16.
hostile::Bytes SmallJpeg() {
  cDIB d;
  d.Create(16, 16, 24, 0x4080C0);
  const std::string p = Dir() + "/small.jpg";
  if (!mGDIpEx::SaveImageGDIP(d, p, 2, 90)) std::abort();
  std::ifstream in(p, std::ios::binary);
  return hostile::Bytes(std::istreambuf_iterator<char>(in), {});
}

// Runs argv in a new process through /usr/bin/time (output discarded): wall
// seconds and peak MB. A child forked from this program would start from its
// resident size; time's own child starts small.
bool Run(const std::vector<std::string>& args, double& seconds, double& peakMB) {
  const std::string report = Dir() + "/time.txt";
  std::vector<std::string> all = {"/usr/bin/time", "-f", "%M", "-o", report};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (const std::string& a : all) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return false;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // The last line holds the peak in KB (a line before it may say how the
  // command ended).
  std::ifstream in(report);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  if (last.empty() || last.find_first_not_of("0123456789") != std::string::npos) return false;
  peakMB = std::stod(last) / 1024;
  return true;
}

void Measure(benchmark::State& st, const std::vector<std::string>& args) {
  double peak = 0;
  for (auto _ : st) {
    double t = 0;
    if (!Run(args, t, peak)) {
      st.SkipWithError(args[0].c_str());
      return;
    }
    st.SetIterationTime(t);
  }
  st.counters["peak_MB"] = peak;
}

struct Case {
  const char* name;
  const char* ext;
  hostile::Bytes (*make)();  // null: a 1 x 1 PNG of ours
  int frame = 0;             // the GIF frame opened
  bool valid = false;        // a picture that loads (a 1 x 1 PNG for null make)
};

const Case kCases[] = {
    {"empty", ".png", nullptr, 0, true},
    {"png_1x400000000", ".png", [] { return hostile::Png(1, 400000000, 0); }},
    {"png_400000000x1", ".png", [] { return hostile::Png(400000000, 1, 0); }},
    {"png_400000x1300_rgba", ".png", [] { return hostile::Png(400000, 1300, 6); }},
    {"png_400000x60000", ".png", [] { return hostile::Png(400000, 60000, 0); }},
    {"tiff_1x400000000", ".tif", [] { return hostile::Tiff(1, 400000000, 1, 1); }},
    {"tiff_400000000x1", ".tif", [] { return hostile::Tiff(400000000, 1, 1, 1); }},
    {"tiff_400000x1300_rgb", ".tif", [] { return hostile::Tiff(400000, 1300, 3, 2); }},
    {"tiff_400000x60000", ".tif", [] { return hostile::Tiff(400000, 60000, 1, 1); }},
    {"tiff_16x16_tiles_16384", ".tif", [] { return hostile::Tiff(16, 16, 3, 2, 16384, 16384, 768); }},
    {"tiff_16x16_tiles_32768", ".tif", [] { return hostile::Tiff(16, 16, 3, 2, 32768, 32768, 768); }},
    {"gif_65535x8000", ".gif", [] { return hostile::Gif(65535, 8000); }},
    {"jpeg_65500x8000", ".jpg", [] { return hostile::JpegSized(SmallJpeg(), 65500, 8000); }},
    {"jpeg_883_scans_8192", ".jpg", [] { return hostile::JpegScans(8192, 8192); }},
    {"bmp_1x400000000_rle4", ".bmp", [] { return hostile::Bmp(1, 400000000, 4, 2, {1, 0x11, 0, 0, 0, 1}); }},
    {"bmp_1x400000000_24", ".bmp", [] { return hostile::Bmp(1, 400000000, 24, 0, hostile::Bytes(16, 0x55)); }},
    {"tga_65535x8000_rle", ".tga", [] { return hostile::Tga(65535, 8000); }},
    {"pcx_65534x8000", ".pcx", [] { return hostile::Pcx(65534, 8000); }},
    {"jpeg_thumb_bmp_16384", ".jpg",
     [] { return hostile::WithExifThumbnail(SmallJpeg(), hostile::Bmp(16384, 16384, 24, 0, hostile::Bytes(16, 0x55))); }},
    {"jpeg_thumb_png_16384", ".jpg",
     [] { return hostile::WithExifThumbnail(SmallJpeg(), hostile::Png(16384, 16384, 6)); }},
    // Valid thumbnails of a few bytes declaring 16384 x 16384 (15000 rows for the PNG).
    {"jpeg_thumb_rle8_end_16384", ".jpg",
     [] { return hostile::WithExifThumbnail(SmallJpeg(), hostile::Bmp(16384, 16384, 8, 1, {0, 1})); }},
    {"jpeg_thumb_rle8_rows_16384", ".jpg",
     [] { return hostile::WithExifThumbnail(SmallJpeg(), hostile::Bmp(16384, 16384, 8, 1, hostile::RleEndOfLines(16384))); }},
    {"jpeg_thumb_ico_rle8_16384", ".jpg",
     [] {
       const hostile::Bytes dib = hostile::Bmp(16384, 32768, 8, 1, {0, 1});
       return hostile::WithExifThumbnail(SmallJpeg(), hostile::Ico(hostile::Bytes(dib.begin() + 14, dib.end())));
     }},
    {"jpeg_thumb_gif_16384", ".jpg", [] { return hostile::WithExifThumbnail(SmallJpeg(), hostile::GifScreen(16384, 16384)); }},
    {"jpeg_thumb_png1_16384x15000", ".jpg",
     [] { return hostile::WithExifThumbnail(SmallJpeg(), hostile::PngZeros(16384, 15000, 1)); }},
    // A valid TIFF thumbnail of 16384 x 16384 whose size tags repeat, 16 x 16 second.
    {"jpeg_thumb_tiff_sizes_twice_16384", ".jpg",
     [] { return hostile::WithExifThumbnail(SmallJpeg(), hostile::TiffRepeatedSize(16384, 16384, 16, 16)); }},
    // The same TIFF as a file: its first size, 16384 x 16384, is the picture.
    {"tiff_sizes_twice_16384", ".tif", [] { return hostile::TiffRepeatedSize(16384, 16384, 16, 16); }, 0, true},
    // Valid GIFs: a huge screen with one pixel (indexed, or 32 bits through a
    // frame's own palette), and the last of 2,000 pixels each restoring the
    // screen before it.
    {"gif_16384_one_pixel", ".gif", [] { return hostile::GifPixels(16384, 16384); }, 0, true},
    {"gif_23170_one_pixel", ".gif", [] { return hostile::GifPixels(23170, 23170); }, 0, true},
    {"gif_16384_one_pixel_local", ".gif", [] { return hostile::GifPixels(16384, 16384, 1, 0, true); }, 0, true},
    {"gif_4000_restore_2000", ".gif", [] { return hostile::GifPixels(4000, 4000, 2000, 3); }, 1999, true},
};

// The case's file, written once.
std::string FileOf(const Case& c) {
  const std::string p = Dir() + "/" + c.name + c.ext;
  if (fs::exists(p)) return p;
  if (c.make) {
    const hostile::Bytes b = c.make();
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  } else {
    cDIB d;
    d.Create(1, 1, 24, 0);
    if (!mGDIpEx::SaveImageGDIP(d, p, 4)) std::abort();
  }
  return p;
}

void Register() {
  for (const Case& c : kCases) {
    const std::string n = c.name;
    benchmark::RegisterBenchmark(("ours_" + n).c_str(), [&c](benchmark::State& st) {
      Measure(st, {g_self, "--load", FileOf(c), std::to_string(c.frame)});
    })->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    // The file offered by another program on the clipboard and pasted: in a
    // process of its own, and the decode alone in this one (the first frame
    // of a GIF: the clipboard reads no other).
    const std::string ext = c.ext;
    if (c.frame == 0 && n.rfind("jpeg_thumb", 0) != 0 && ext != ".tga" && ext != ".pcx") {
      benchmark::RegisterBenchmark(("ours_paste_" + n).c_str(), [&c](benchmark::State& st) {
        Measure(st, {g_self, "--paste", FileOf(c)});
      })->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
      benchmark::RegisterBenchmark(("paste_only_" + n).c_str(), [&c](benchmark::State& st) {
        std::ifstream in(FileOf(c), std::ios::binary);
        const hostile::Bytes b((std::istreambuf_iterator<char>(in)), {});
        for (auto _ : st)
          if (const plat::HGLOBAL dib = plat::clip::DIBFromImageFile(b.data(), b.size())) plat::GlobalFree(dib);
      })->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark(("im_" + n).c_str(), [&c](benchmark::State& st) {
      const std::string f = c.frame ? FileOf(c) + "[" + std::to_string(c.frame) + "]" : FileOf(c);
      Measure(st, {"convert", "-limit", "thread", "1", f, "null:"});
    })->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
    benchmark::RegisterBenchmark(("vips_" + n).c_str(), [&c](benchmark::State& st) {
      setenv("VIPS_CONCURRENCY", "1", 1);
      const std::string f = c.frame ? FileOf(c) + "[page=" + std::to_string(c.frame) + "]" : FileOf(c);
      Measure(st, {"vips", "avg", f});
    })->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
  }
}

// The refusal of a thumbnail alone (in this process): the properties
// dialog's read of the EXIF thumbnail of a photo already open.
void ThumbnailRefusal(benchmark::State& st, const Case& c) {
  cDIB d;
  if (!d.CreateFromFile(FileOf(c), true)) {
    st.SkipWithError("the photo does not open");
    return;
  }
  for (auto _ : st) {
    st.PauseTiming();
    cDIB again;
    again.CreateFromFile(FileOf(c), true);
    st.ResumeTiming();
    benchmark::DoNotOptimize(again.EXIF_ThumbPic());
  }
}

}  // namespace

int main(int argc, char** argv) {
  plat::SetUpProcessMemory();
  if (argc == 4 && std::strcmp(argv[1], "--load") == 0) {
    // One open (of a GIF's frame) through the editor's loader with the EXIF,
    // and its thumbnail read as the properties dialog shows it.
    cDIB d;
    d.PicIndex = std::atoi(argv[3]);
    const bool ok = d.CreateFromFile(argv[2], true);
    (void)d.EXIF_ThumbPic();
    return ok ? 0 : 1;
  }
  if (argc == 3 && std::strcmp(argv[1], "--paste") == 0) {
    // The file's bytes as the clipboard reads another program's picture, and
    // the picture a paste makes of the block (cDIB::CreateFromClipboardDIB).
    std::ifstream in(argv[2], std::ios::binary);
    const hostile::Bytes b((std::istreambuf_iterator<char>(in)), {});
    const plat::HGLOBAL dib = plat::clip::DIBFromImageFile(b.data(), b.size());
    cDIB pasted;
    return dib && pasted.CreateFromClipboardDIB(dib) ? 0 : 1;
  }
  g_self = fs::canonical("/proc/self/exe").string();
  Register();
  for (const Case& c : kCases)
    if (std::string(c.name).rfind("jpeg_thumb", 0) == 0)
      benchmark::RegisterBenchmark((std::string("thumb_only_") + c.name).c_str(),
                                   [&c](benchmark::State& st) { ThumbnailRefusal(st, c); })
          ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
