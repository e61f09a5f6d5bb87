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

namespace rttest {

using namespace plat;
using namespace plat::rt;

using Log = std::vector<std::string>;

class RuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(backend::Start());
    clock = std::make_unique<test::FakeClock>(100000);
    test::Pump();
  }
  void TearDown() override {
    for (Form* f : std::vector<Form*>(Form::Loaded())) f->Unload(5);
    test::Pump();
    clock.reset();
  }
  std::unique_ptr<test::FakeClock> clock;
};

// Pixel of a window's client area as shown.
inline COLORREF ClientPixel(HWND h, int x, int y) {
  HDC dc = GetDC(h);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(h, dc);
  return c;
}

}  // namespace rttest
