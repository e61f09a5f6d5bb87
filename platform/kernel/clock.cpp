/*
 * Implements the layer's time functions over one TimeSource: Clock() returns the installed fake or
 * the process-wide RealClock, and every tick, sleep and wall-clock reading goes through it. Split
 * breaks wall-clock microseconds into local or UTC fields for GetLocalTime, GetSystemTime and
 * Timer. Date serials count days from 1899-12-30 plus a day fraction; DateSerial builds them with
 * the calendar helpers and GeneralDate formats them back. FakeClock installs itself in the shared
 * g_source and restores the previous source when destroyed, so nested fakes must be destroyed in
 * reverse order.
 */
#include "platform/kernel/clock.h"

#include "platform/kernel/calendar.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>

namespace plat {
namespace {

class RealClock : public TimeSource {
 public:
  RealClock() : start_(std::chrono::steady_clock::now()) {}
  int64_t MonotonicMs() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count();
  }
  int64_t UnixMicros() override {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
  }
  void Sleep(uint32_t ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

 private:
  std::chrono::steady_clock::time_point start_;
};

RealClock& Real() {
  static RealClock c;
  return c;
}
// Started with the program so "since start" means since start.
[[maybe_unused]] const bool g_started = (Real(), true);

TimeSource* g_source = nullptr;

using calendar::DaysFromCivil;
using calendar::FloorDiv;



void Split(int64_t us, bool local, SYSTEMTIME* st, int64_t* msOfDay) {
  // FloorDiv keeps times before 1970 right: -1 µs gives secs -1 and ms 999 rather than a negative
  // millisecond.
  time_t secs = static_cast<time_t>(FloorDiv(us, 1000000));
  int ms = static_cast<int>((us - static_cast<int64_t>(secs) * 1000000) / 1000);
  std::tm tm{};
  if (local) localtime_r(&secs, &tm);
  else gmtime_r(&secs, &tm);
  if (st) {
    st->wYear = static_cast<WORD>(tm.tm_year + 1900);
    st->wMonth = static_cast<WORD>(tm.tm_mon + 1);
    st->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    st->wDay = static_cast<WORD>(tm.tm_mday);
    st->wHour = static_cast<WORD>(tm.tm_hour);
    st->wMinute = static_cast<WORD>(tm.tm_min);
    st->wSecond = static_cast<WORD>(tm.tm_sec);
    st->wMilliseconds = static_cast<WORD>(ms);
  }
  // Built from the broken-down fields, so it follows the chosen zone; 01:02:03.004 gives 3723004.
  if (msOfDay) *msOfDay = ((tm.tm_hour * 60 + tm.tm_min) * 60 + tm.tm_sec) * 1000LL + ms;
}

}  // namespace

TimeSource& Clock() { return g_source ? *g_source : Real(); }

// Casting through uint64_t keeps the low 32 bits, so the count wraps after about 49.7 days.
DWORD timeGetTime() { return static_cast<DWORD>(static_cast<uint64_t>(Clock().MonotonicMs())); }
DWORD GetTickCount() { return timeGetTime(); }
void Sleep(DWORD ms) { Clock().Sleep(ms); }

void GetLocalTime(SYSTEMTIME* st) {
  if (st) Split(Clock().UnixMicros(), true, st, nullptr);
}
void GetSystemTime(SYSTEMTIME* st) {
  if (st) Split(Clock().UnixMicros(), false, st, nullptr);
}

float Timer() {
  int64_t ms;
  Split(Clock().UnixMicros(), true, nullptr, &ms);
  return static_cast<float>(static_cast<double>(ms) / 1000.0);
}

double DateSerial(int year, int month, int day) {
  int64_t months = static_cast<int64_t>(year) * 12 + (month - 1);
  // Month overflow moves into the year: 2024 with month 13 gives months 24300, y 2025, m 1; month
  // 0 gives December of the year before. Extra days are added to day 1.
  int64_t y = FloorDiv(months, 12), m = months - y * 12 + 1;
  int64_t days = DaysFromCivil(y, m, 1) + (day - 1);
  return static_cast<double>(days - DaysFromCivil(1899, 12, 30));
}

double TimeSerial(int hour, int minute, int second) {
  return ((hour * 60.0 + minute) * 60.0 + second) / 86400.0;
}

double SystemTimeToSerial(const SYSTEMTIME& st) {
  return DateSerial(st.wYear, st.wMonth, st.wDay) + TimeSerial(st.wHour, st.wMinute, st.wSecond);
}

double Now() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  return SystemTimeToSerial(st);
}

std::string GeneralDate(double serial) {
  if (!std::isfinite(serial)) return "";
  int64_t days = static_cast<int64_t>(std::floor(serial));
  int64_t secs = std::llround((serial - static_cast<double>(days)) * 86400.0);
  // A fraction that rounds to a full day rolls over into the next date.
  if (secs >= 86400) ++days, secs -= 86400;
  // Civil date of days since 1899-12-30.
  auto [y, m, d] = calendar::CivilFromDays(days + DaysFromCivil(1899, 12, 30));
  char buf[64];
  std::string out;
  // The date is left out only for day 0 with a nonzero time, so the text is never empty.
  if (days != 0 || secs == 0) {
    std::snprintf(buf, sizeof buf, "%lld-%lld-%lld", static_cast<long long>(y), static_cast<long long>(m),
                  static_cast<long long>(d));
    out = buf;
  }
  if (secs != 0) {
    std::snprintf(buf, sizeof buf, "%s%lld:%02lld:%02lld", out.empty() ? "" : " ", static_cast<long long>(secs / 3600),
                  static_cast<long long>(secs / 60 % 60), static_cast<long long>(secs % 60));
    out += buf;
  }
  return out;
}

namespace test {

FakeClock::FakeClock(int64_t monotonicMs, int64_t unixMicros)
    : mono_(monotonicMs), wall_(unixMicros), prev_(g_source) {
  g_source = this;
}

FakeClock::~FakeClock() { g_source = prev_; }

void FakeClock::SetLocal(int year, int month, int day, int hour, int minute, int second, int ms) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // With tm_isdst at -1, mktime decides daylight saving itself; the fields are read in the
  // system's time zone.
  tm.tm_isdst = -1;
  time_t t = mktime(&tm);
  wall_ = static_cast<int64_t>(t) * 1000000 + ms * 1000LL;
}

}  // namespace test
}  // namespace plat
