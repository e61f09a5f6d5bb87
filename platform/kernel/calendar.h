// Proleptic Gregorian calendar arithmetic on day numbers (days since
// 1970-01-01), shared by the clock and the file times.
#pragma once

#include <cstdint>

namespace plat::calendar {

// Rounds toward negative infinity, so FloorDiv(-1, 400) is -1 where plain division gives 0; this
// keeps era right for years before 0.
inline int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

inline int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years start in March so the leap day ends the year: January and February count in the year
  // before, and doy 0 is March 1.
  y -= m <= 2;
  int64_t era = FloorDiv(y, 400);
  int64_t yoe = y - era * 400;
  int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 146097 is the number of days in 400 years; subtracting 719468 makes 1970-01-01 day 0.
  return era * 146097 + doe - 719468;
}

struct Civil {
  int64_t y, m, d;
};

inline Civil CivilFromDays(int64_t days) {
  int64_t z = days + 719468;
  int64_t era = FloorDiv(z, 146097);
  int64_t doe = z - era * 146097;
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  int64_t d = doy - (153 * mp + 2) / 5 + 1;
  int64_t m = mp < 10 ? mp + 3 : mp - 9;
  return Civil{yoe + era * 400 + (m <= 2), m, d};
}

}  // namespace plat::calendar
