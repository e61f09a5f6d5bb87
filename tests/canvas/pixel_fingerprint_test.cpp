// The fingerprint of a picture whose memory the system has not backed yet (a
// fresh picture nothing wrote): the rows on untouched pages are taken as the
// zeros they hold without being read, so the resident size stays where it
// was, and the fingerprint is the one the same zero rows give once read.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "canvas/PixelFingerprint.h"
#include "image/cDIB.h"

namespace {

int64_t ResidentKiB() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6));
  return -1;
}

uint64_t Print(const cDIB& d) {
  const PixelRows r = d.Rows();
  return pixelprint::Rows(r.bits, r.stride, static_cast<size_t>(d.Width()) * 4, 0, r.height - 1, 1);
}

TEST(PixelFingerprint, UntouchedRowsAreZerosUnread) {
  // 4,096 x 4,096 at 32 bits: 64 MiB, fresh from the system.
  cDIB fresh;
  ASSERT_TRUE(fresh.Create(4096, 4096, 32));
  const int64_t before = ResidentKiB();
  const uint64_t unread = Print(fresh);
  EXPECT_LT(ResidentKiB() - before, 8 << 10) << "the fingerprint backed the picture's memory";
  // The same zeros written (every page backed), then one byte changed.
  cDIB written;
  ASSERT_TRUE(written.Create(4096, 4096, 32));
  const PixelRows w = written.Rows();
  std::memset(w.bits, 0, static_cast<size_t>(w.stride) * 4096);
  EXPECT_EQ(unread, Print(written));
  // A byte in a row of the middle, and in the fresh picture (whose rows
  // around it stay untouched).
  w.Row(2000)[5] = 1;
  fresh.Rows().Row(2000)[5] = 1;
  const uint64_t one = Print(written);
  EXPECT_NE(one, unread);
  EXPECT_EQ(Print(fresh), one);
}

}  // namespace
