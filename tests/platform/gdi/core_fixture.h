// Small DIB-section fixtures for the GDI core tests.
#pragma once

#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"
#include "tests/support/gdi/dib_dc.h"

namespace coretest {

using namespace plat;

// A memory DC holding a DIB section; pixels addressed top-down.
struct Dib : testsupport::DibDC {
  Dib(int width, int height, int depth, const std::vector<RGBQUAD>& table = {}, bool td = false)
      : DibDC(width, height, depth, td, table) {}
};

inline RGBQUAD Q(int r, int g, int b) {
  return RGBQUAD{static_cast<BYTE>(b), static_cast<BYTE>(g), static_cast<BYTE>(r), 0};
}

}  // namespace coretest
