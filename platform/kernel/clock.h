// Time. Every clock of the layer reads one time source: the real one (a
// monotonic clock since process start and the system's wall clock) or, in
// tests, a plat::test::FakeClock.
#pragma once

#include <cstdint>
#include <string>

#include "platform/base/types.h"

namespace plat {

class TimeSource {
 public:
  virtual ~TimeSource() = default;
  // Milliseconds of a monotonic clock since process start.
  virtual int64_t MonotonicMs() = 0;
  // Wall clock: microseconds since 1970-01-01 UTC.
  virtual int64_t UnixMicros() = 0;
  // Waits (the real source sleeps, a fake one advances).
  virtual void Sleep(uint32_t ms) = 0;
};

// The source in force (the real one unless a test installed another).
TimeSource& Clock();

// Milliseconds since process start truncated to 32 bits (callers subtract
// with wrap-around).
DWORD timeGetTime();
DWORD GetTickCount();
void Sleep(DWORD ms);

struct SYSTEMTIME {
  WORD wYear = 0, wMonth = 0, wDayOfWeek = 0, wDay = 0, wHour = 0, wMinute = 0, wSecond = 0, wMilliseconds = 0;
};
// Local time (the system's time zone) and UTC.
void GetLocalTime(SYSTEMTIME* st);
void GetSystemTime(SYSTEMTIME* st);

// The run time's Timer: seconds since local midnight, as a single.
float Timer();
// Date serials: days since 1899-12-30 plus the fraction of the day.
double DateSerial(int year, int month, int day);  // month and day may run over
double TimeSerial(int hour, int minute, int second);
double Now();  // local
// The "general date" text of a serial: "yyyy-m-d h:mm:ss"; the date alone
// when the time is midnight, the time alone when the date is day 0.
std::string GeneralDate(double serial);
// The serial of a SYSTEMTIME (milliseconds dropped).
double SystemTimeToSerial(const SYSTEMTIME& st);

namespace test {
// Installs itself as the time source for its lifetime; time moves only when
// the test says so (or through Sleep).
class FakeClock : public TimeSource {
 public:
  explicit FakeClock(int64_t monotonicMs = 0, int64_t unixMicros = 1704067200000000LL /* 2024-01-01 UTC */);
  ~FakeClock() override;
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  void Advance(int64_t ms) {
    mono_ += ms;
    wall_ += ms * 1000;
  }
  void SetMonotonicMs(int64_t ms) { mono_ = ms; }
  void SetUnixMicros(int64_t us) { wall_ = us; }
  // Sets the wall clock to a local date and time.
  void SetLocal(int year, int month, int day, int hour, int minute, int second, int ms = 0);

  int64_t MonotonicMs() override { return mono_; }
  int64_t UnixMicros() override { return wall_; }
  void Sleep(uint32_t ms) override { Advance(ms); }

 private:
  int64_t mono_, wall_;
  TimeSource* prev_;
};
}  // namespace test

}  // namespace plat
