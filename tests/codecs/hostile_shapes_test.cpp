// Files whose headers declare a tall, wide or tiled picture, or a huge EXIF
// thumbnail, that their few bytes of data cannot fill: every reader refuses
// them (or, where the format says missing data is black, reads them) without
// touching the memory the data cannot fill. GIFs of a huge screen and a few
// pixels load at the cost of those pixels. Each load runs in a child process
// under an address-space cap, so that a reader that does touch it fails the
// test by dying or by its peak resident size, never by taking gigabytes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "fuzz/hostile_files.h"
#include "image/cDIB.h"
#include "platform/gdi/olepicture.h"
#include "tests/codecs/codec_test_util.h"
#include "tests/support/base/proc_status.h"

using ctest::Bytes;
using testsupport::StatusKiB;

namespace {

struct Outcome {
  bool ran = false;      // the child reported back
  bool result = false;   // what the load returned
  bool unchanged = true; // a refused load left the image as it was
  int thumbW = 0;        // the EXIF thumbnail's size, 0 x 0 when there is none
  int thumbH = 0;
  int64_t grewKiB = 0;   // peak resident size above the level before the load
  int32_t w = 0, h = 0;  // the image's size after the load
};

// Loads `file` (frame `frame` of a GIF) with its EXIF into a 3 x 2 image and
// reads the thumbnail, as the properties dialog does, in a child process
// whose address space may grow by at most 768 MiB.
Outcome LoadInChild(const std::string& file, int32_t frame = 0) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    close(fds[0]);
    cDIB d;
    d.Create(3, 2, 24, 0x123456);
    const ctest::Picture old = ctest::Shown(d);
    rlimit cap{};
    getrlimit(RLIMIT_AS, &cap);
    cap.rlim_cur = static_cast<rlim_t>(StatusKiB("VmSize") + (768 << 10)) * 1024;
    setrlimit(RLIMIT_AS, &cap);
    std::ofstream("/proc/self/clear_refs") << "5";
    const int64_t before = StatusKiB("VmRSS");
    Outcome o;
    o.ran = true;
    d.PicIndex = frame;
    o.result = d.CreateFromFile(file, true);
    o.w = d.Width(), o.h = d.Height();
    if (const auto& t = d.EXIF_ThumbPic())
      o.thumbW = plat::HimetricToPixels(t->Width()), o.thumbH = plat::HimetricToPixels(t->Height());
    o.grewKiB = StatusKiB("VmHWM") - before;
    o.unchanged = o.result || ctest::Shown(d) == old;
    const bool sent = write(fds[1], &o, sizeof o) == static_cast<ssize_t>(sizeof o);
    _exit(sent ? 0 : 1);
  }
  close(fds[1]);
  Outcome o;
  // The child ends by itself; the bound only keeps a hung reader from
  // hanging the test.
  int status = 0;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > give_up) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0) || read(fds[0], &o, sizeof o) != static_cast<ssize_t>(sizeof o))
    o = Outcome();
  close(fds[0]);
  return o;
}

// The most a load's peak resident size may grow: the loader's own first-use
// set-up and the sanitizer's bookkeeping of blocks set up but never touched
// stay below it, while each fault these tests catch touched 130 MiB or more.
constexpr int64_t kMostKiB = 64 << 10;

// A JPEG ImageMagick wrote.
Bytes SmallJpeg(const std::string& size = "16x16") {
  const std::string p = ctest::TempPath("hostile_small.jpg");
  if (std::system(("convert -size " + size + " gradient:red-blue -quality 90 '" + p + "'").c_str()) != 0) return {};
  return ctest::ReadFile(p);
}

}  // namespace

TEST(HostileShapes, TallWideAndTiledPicturesWithLittleDataCostNoMoreThanTheirData) {
  if (!ctest::HaveImageMagick()) GTEST_SKIP() << "ImageMagick not available";
  // RLE: the two-byte commands of runs of 1, then the end of the bitmap.
  const Bytes rle = {1, 0x11, 0, 0, 1, 0x22, 0, 0, 0, 1};
  const struct {
    const char* what;
    Bytes file;
    bool loads;       // missing data is black in this format: it loads
  } cases[] = {
      {"PNG 1 x 50,000,000 grey", hostile::Png(1, 50000000, 0), false},
      {"PNG 1 x 20,000,000 RGBA, interlaced", hostile::Png(1, 20000000, 6, true), false},
      {"PNG 150,000,000 x 1 grey", hostile::Png(150000000, 1, 0), false},
      {"TIFF 16 x 16 RGB in tiles of 8192 x 8192", hostile::Tiff(16, 16, 3, 2, 8192, 8192, 768), false},
      {"TIFF 100,000,000 x 1 grey", hostile::Tiff(100000000, 1, 1, 1), false},
      {"GIF 8,000 x 8,000", hostile::Gif(8000, 8000), false},
      {"JPEG 8,000 x 4,000", hostile::JpegSized(SmallJpeg(), 8000, 4000), false},
      {"BMP 1 x 40,000,000 RLE4", hostile::Bmp(1, 40000000, 4, 2, rle), true},
      {"BMP 1 x 40,000,000 RLE8 top-down", hostile::Bmp(1, -40000000, 8, 1, rle), true},
      {"BMP 1 x 40,000,000 24-bit", hostile::Bmp(1, 40000000, 24, 0, Bytes(16, 0x55)), false},
      {"TGA 10,000 x 8,000 RLE", hostile::Tga(10000, 8000), true},
      {"PCX 10,000 x 8,000 RGB", hostile::Pcx(10000, 8000), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_FALSE(c.file.empty());
    ASSERT_LT(c.file.size(), 4096u);
    const std::string p = ctest::TempPath("hostile.bin");
    ASSERT_TRUE(ctest::WriteFile(p, c.file));
    const Outcome o = LoadInChild(p);
    ASSERT_TRUE(o.ran) << "the load died (beyond the memory cap?)";
    EXPECT_EQ(o.result, c.loads);
    EXPECT_TRUE(o.unchanged);
    EXPECT_LT(o.grewKiB, kMostKiB) << "the peak grew by " << o.grewKiB / 1024 << " MiB";
  }
}

TEST(HostileShapes, HugeGifScreensWithFewPixelsCostOnlyThosePixels) {
  // Valid pictures, mostly background: the screen's memory is the picture's
  // own, fresh and zero, and only the frames' pixels are written to it.
  const struct {
    const char* what;
    hostile::Bytes file;
    int32_t frame;
  } cases[] = {
      {"16,384 x 16,384 indexed, one pixel", hostile::GifPixels(16384, 16384), 0},
      {"8,192 x 8,192 in 32 bits (a palette of the frame's own), one pixel", hostile::GifPixels(8192, 8192, 1, 0, true), 0},
      {"16,384 x 16,384 indexed, the third of three pixels each restoring the screen", hostile::GifPixels(16384, 16384, 3, 3), 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string p = ctest::TempPath("screen.gif");
    ASSERT_TRUE(ctest::WriteFile(p, c.file));
    const Outcome o = LoadInChild(p, c.frame);
    ASSERT_TRUE(o.ran) << "the load died (beyond the memory cap?)";
    EXPECT_TRUE(o.result);
    EXPECT_GT(o.w, 8000);
    EXPECT_EQ(o.w, o.h);
    EXPECT_LT(o.grewKiB, kMostKiB) << "the peak grew by " << o.grewKiB / 1024 << " MiB";
  }
}

TEST(HostileShapes, ExifThumbnailBeyondAThumbnailsSizeIsDroppedAndThePhotoLoads) {
  if (!ctest::HaveImageMagick()) GTEST_SKIP() << "ImageMagick not available";
  const Bytes jpeg = SmallJpeg();
  ASSERT_FALSE(jpeg.empty());
  const Bytes endOfBitmap = {0, 1};
  // A packed DIB: the bitmap file without its 14-byte file header.
  auto dib = [](const Bytes& file) { return Bytes(file.begin() + 14, file.end()); };
  const struct {
    const char* what;
    Bytes thumb;
    int w, h;  // the thumbnail read, 0 x 0 for none
  } cases[] = {
      {"BMP 8192 x 8192, 24-bit", hostile::Bmp(8192, 8192, 24, 0, Bytes(16, 0x55)), 0, 0},
      {"PNG 8192 x 8192 RGBA", hostile::Png(8192, 8192, 6), 0, 0},
      {"BMP 8192 x 8192 RLE8 cut short", hostile::Bmp(8192, 8192, 8, 1, {8, 1, 0, 0, 8, 1}), 0, 0},
      // Valid pictures of a few bytes: run-length data may end the bitmap
      // or every row early, a GIF frame may cover a corner of its screen, and
      // a deflate stream packs zero rows a thousand to one.
      {"BMP 16384 x 16384 RLE8, one end of bitmap", hostile::Bmp(16384, 16384, 8, 1, endOfBitmap), 0, 0},
      {"BMP 16384 x 16384 RLE8, an end of line per row", hostile::Bmp(16384, 16384, 8, 1, hostile::RleEndOfLines(16384)), 0, 0},
      {"ICO of one 16384 x 16384 RLE8 entry", hostile::Ico(dib(hostile::Bmp(16384, 32768, 8, 1, endOfBitmap))), 0, 0},
      {"GIF screen 16384 x 16384, a frame of 1 x 1", hostile::GifScreen(16384, 16384), 0, 0},
      {"PNG 16384 x 15000 1-bit, zero rows", hostile::PngZeros(16384, 15000, 1), 0, 0},
      // libtiff reads the first of repeated size tags.
      {"TIFF 16384 x 16384 1-bit, zero rows, its size tags then 16 x 16", hostile::TiffRepeatedSize(16384, 16384, 16, 16),
       0, 0},
      // The largest thumbnail read is 1024 x 1024.
      {"BMP 1024 x 1024 RLE8", hostile::Bmp(1024, 1024, 8, 1, endOfBitmap), 1024, 1024},
      {"BMP 1025 x 1 RLE8", hostile::Bmp(1025, 1, 8, 1, endOfBitmap), 0, 0},
      {"BMP 1 x 1025 RLE8 top-down", hostile::Bmp(1, -1025, 8, 1, endOfBitmap), 0, 0},
      {"GIF screen 1025 x 1", hostile::GifScreen(1025, 1), 0, 0},
      {"GIF screen 1024 x 1024", hostile::GifScreen(1024, 1024), 1024, 1024},
      {"PNG 1 x 1025", hostile::PngZeros(1, 1025, 8), 0, 0},
      {"PNG 1024 x 1000", hostile::PngZeros(1024, 1000, 1), 1024, 1000},
      {"TIFF 1025 x 1 grey", hostile::Tiff(1025, 1, 1, 1, 0, 0, 1025), 0, 0},
      {"TIFF 1024 x 2 grey", hostile::Tiff(1024, 2, 1, 1, 0, 0, 2048), 1024, 2},
      {"JPEG 1025 x 8", SmallJpeg("1025x8"), 0, 0},
      {"JPEG 16 x 16", jpeg, 16, 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // One APP1 segment holds the EXIF block.
    ASSERT_LT(c.thumb.size(), 65000u);
    const std::string p = ctest::TempPath("thumb.jpg");
    ASSERT_TRUE(ctest::WriteFile(p, hostile::WithExifThumbnail(jpeg, c.thumb)));
    const Outcome o = LoadInChild(p);
    if (!o.ran) {
      ADD_FAILURE() << "the load died (beyond the memory cap?)";
      continue;
    }
    EXPECT_TRUE(o.result);
    EXPECT_EQ(o.thumbW, c.w);
    EXPECT_EQ(o.thumbH, c.h);
    EXPECT_LT(o.grewKiB, kMostKiB) << "the peak grew by " << o.grewKiB / 1024 << " MiB";
  }
  // The photo and its texts are kept.
  const std::string p = ctest::TempPath("thumb.jpg");
  ASSERT_TRUE(ctest::WriteFile(p, hostile::WithExifThumbnail(jpeg, hostile::GifScreen(16384, 16384))));
  cDIB d;
  ASSERT_TRUE(d.CreateFromFile(p, true));
  EXPECT_EQ(d.Width(), 16);
  EXPECT_EQ(d.EXIF_INFO(1), "Lumora");
  EXPECT_FALSE(d.EXIF_ThumbPic());
  // Opened as a file, the TIFF of repeated size tags is its first size.
  const std::string t = ctest::TempPath("sizes_twice.tif");
  ASSERT_TRUE(ctest::WriteFile(t, hostile::TiffRepeatedSize(2000, 2000, 16, 16)));
  ASSERT_TRUE(d.CreateFromFile(t));
  EXPECT_EQ(d.Width(), 2000);
  EXPECT_EQ(d.Height(), 2000);
}
