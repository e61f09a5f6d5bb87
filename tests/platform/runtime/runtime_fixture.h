// Shared fixture of the run-time tests: the backend on the offscreen
// platform with a fake clock, and a log of events as strings.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/kernel/clock.h"
#include "platform/runtime/controls.h"
#include "platform/runtime/form.h"
#include "platform/runtime/propertypage.h"
#include "platform/runtime/system.h"
#include "platform/runtime/usercontrol.h"
#include "tests/support/runtime/form_driver.h"

namespace rttest {

using namespace plat;
using namespace plat::rt;

using Log = std::vector<std::string>;

using RuntimeTest = formtest::FormTest;

// Pixel of a window's client area as shown.
inline COLORREF ClientPixel(HWND h, int x, int y) {
  HDC dc = GetDC(h);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(h, dc);
  return c;
}

}  // namespace rttest
