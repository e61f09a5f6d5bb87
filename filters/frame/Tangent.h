// tan in double precision for the pixel loops: the argument is reduced by
// pi/2 in three parts and a rational function is taken on |r| <= pi/4
// (within 2 units in the last place of std::tan for |x| up to 1e5, and
// inlined, so the loops that take two per sample stay fast).
#pragma once

#include <cmath>

namespace filt {

inline double Tan(double x) {
  constexpr double kTwoOverPi = 0.63661977236758134308;
  // pi/2 as three parts; the first two have 33 significant bits, so
  // j * part is exact for the j the pixel loops reach.
  constexpr double kP1 = 1.5707963267341256, kP2 = 6.077100506303966e-11, kP3 = 2.0222662487959506e-21;
  const double j = std::nearbyint(x * kTwoOverPi);
  const double r = ((x - j * kP1) - j * kP2) - j * kP3;
  const double z = r * r;
  const double p = (-1.30936939181383777646E4 * z + 1.15351664838587416140E6) * z - 1.79565251976484877988E7;
  const double q =
      (((z + 1.36812963470692954678E4) * z - 1.32089234440210967447E6) * z + 2.50083801823357915839E7) * z -
      5.38695755929454629881E7;
  // tan r = num / q; in the odd quarter periods tan x = -1 / tan r. One
  // division and selects, so that loops over many arguments vectorise.
  const double num = r * (q + z * p);
  const bool odd = std::fabs(j - 2.0 * std::nearbyint(0.5 * j)) > 0.5;
  return (odd ? -q : num) / (odd ? num : q);
}

}  // namespace filt
