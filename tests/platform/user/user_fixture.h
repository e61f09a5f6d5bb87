// Shared fixture of the window manager tests: the Qt backend on the offscreen
// platform, a fake clock, and a log of the messages our windows receive.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/user/user.h"

namespace usertest {

using namespace plat;

struct Entry {
  HWND hwnd;
  UINT msg;
  WPARAM w;
  LPARAM l;
};

std::vector<Entry>& Log();
// Messages of interest only (filter empty: all).
std::vector<UINT> Msgs(HWND h = HWND(), const std::vector<UINT>& filter = {});
std::vector<Entry> Of(UINT msg);
void ClearLog();

// A window procedure that logs and defers to DefWindowProc.
LRESULT LoggingProc(HWND h, UINT m, WPARAM w, LPARAM l);

class UserTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A top-level popup (frameless) with the logging class.
  HWND Top(int x, int y, int w, int h, DWORD style = WS_POPUP | WS_VISIBLE, DWORD ex = 0);
  HWND Child(HWND parent, int x, int y, int w, int h, int id = 1,
             DWORD style = WS_CHILD | WS_VISIBLE, DWORD ex = 0);
  // Pixel of our composed screen (D20's screen DC).
  COLORREF ScreenPixel(int x, int y);

  std::unique_ptr<test::FakeClock> clock;
  std::vector<HWND> created;
};

inline constexpr const char* kClass = "LogWnd";
inline constexpr const char* kClassDbl = "LogWndDbl";

}  // namespace usertest
