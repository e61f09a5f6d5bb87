#include "platform/kernel/clock.h"

#include <gtest/gtest.h>

#include "platform/kernel/rnd.h"

using namespace plat;

TEST(Clock, FakeClockDrivesTicksAndWrapsAt32Bits) {
  test::FakeClock clock(0xFFFFFF00LL);
  DWORD before = timeGetTime();
  EXPECT_EQ(before, 0xFFFFFF00u);
  clock.Advance(0x150);
  DWORD after = GetTickCount();
  EXPECT_EQ(after, 0x50u);
  EXPECT_EQ(after - before, 0x150u);  // callers subtract with wrap-around
  Sleep(1000);
  EXPECT_EQ(timeGetTime(), 0x50u + 1000);
}

TEST(Clock, RealClockIsRestoredAndMonotonic) {
  { test::FakeClock clock(123456789); }
  DWORD a = timeGetTime();
  DWORD b = timeGetTime();
  EXPECT_LE(a, b);
  EXPECT_LT(a, 3600u * 1000);  // since process start
}

TEST(Clock, LocalTimeTimerAndDateSerials) {
  test::FakeClock clock;
  clock.SetLocal(2024, 3, 5, 13, 45, 30, 250);
  SYSTEMTIME st;
  GetLocalTime(&st);
  EXPECT_EQ(st.wYear, 2024);
  EXPECT_EQ(st.wMonth, 3);
  EXPECT_EQ(st.wDay, 5);
  EXPECT_EQ(st.wDayOfWeek, 2);  // a Tuesday
  EXPECT_EQ(st.wHour, 13);
  EXPECT_EQ(st.wMinute, 45);
  EXPECT_EQ(st.wSecond, 30);
  EXPECT_EQ(st.wMilliseconds, 250);
  EXPECT_FLOAT_EQ(Timer(), 49530.25f);
  clock.Advance(500);
  EXPECT_FLOAT_EQ(Timer(), 49530.75f);
  clock.SetLocal(2024, 3, 5, 0, 0, 0, 0);
  EXPECT_EQ(Timer(), 0.0f);

  EXPECT_EQ(DateSerial(1899, 12, 30), 0.0);
  EXPECT_EQ(DateSerial(1900, 1, 1), 2.0);
  EXPECT_EQ(DateSerial(2000, 1, 1), 36526.0);
  EXPECT_EQ(DateSerial(1999, 13, 1), 36526.0);  // month runs over
  EXPECT_EQ(DateSerial(2000, 3, 0), DateSerial(2000, 2, 29));
  EXPECT_DOUBLE_EQ(TimeSerial(12, 0, 0), 0.5);
  clock.SetLocal(2000, 1, 1, 6, 0, 0);
  EXPECT_DOUBLE_EQ(Now(), 36526.25);
}

TEST(Clock, GeneralDateText) {
  EXPECT_EQ(GeneralDate(DateSerial(2024, 3, 5)), "2024-3-5");
  EXPECT_EQ(GeneralDate(DateSerial(2024, 12, 25) + TimeSerial(9, 5, 7)), "2024-12-25 9:05:07");
  EXPECT_EQ(GeneralDate(TimeSerial(13, 0, 0)), "13:00:00");
  EXPECT_EQ(GeneralDate(0), "1899-12-30");
  EXPECT_EQ(GeneralDate(DateSerial(2000, 2, 29) + 0.99999999), "2000-3-1");
  SYSTEMTIME st{2021, 7, 0, 14, 23, 59, 58, 999};
  EXPECT_EQ(GeneralDate(SystemTimeToSerial(st)), "2021-7-14 23:59:58");
}

// The generator of PLATFORM.md (s <- (s * 0x43FD43FD + 0xC39EC3) mod 2^24,
// result s / 2^24) is the run time's published one; the values below are the
// ones published for it, to the seven digits a single prints with: the first
// five numbers of a fresh process, and Rnd(-1) (which seeds from the bits of
// -1 as a single).
TEST(Rnd, PublishedSequences) {
  ResetRnd();
  for (float v : {0.7055475f, 0.533424f, 0.5795186f, 0.2895625f, 0.301948f}) EXPECT_NEAR(Rnd(), v, 5e-8f);
  const float last = Rnd(1);
  EXPECT_EQ(Rnd(0), last);  // the last number again
  for (int i = 0; i < 1000; ++i) {
    float r = Rnd();
    ASSERT_GE(r, 0.0f);
    ASSERT_LT(r, 1.0f);
  }
}

TEST(Rnd, ReseedRepeatsSequences) {
  EXPECT_NEAR(Rnd(-1.0f), 0.224007f, 5e-7f);
  const float first = Rnd(-1.0f);
  EXPECT_EQ(Rnd(-1.0f), first);  // the same negative number, the same start
  Randomize(42);
  float a1 = Rnd(), a2 = Rnd();
  Rnd(-1.0f);
  Randomize(42);
  EXPECT_EQ(Rnd(), a1);
  EXPECT_EQ(Rnd(), a2);
  Rnd(-1.0f);
  Randomize(43);
  EXPECT_NE(Rnd(), a1);
}
