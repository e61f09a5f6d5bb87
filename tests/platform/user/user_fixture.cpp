/*
 * Backs the shared fixture with one log of messages, which LoggingProc appends to and which Msgs
 * and Of read back filtered. SetUp starts the backend, installs a fake clock and registers the two
 * logging classes once per process. It then pumps and clears the log, so each test starts with no
 * queued traffic and an empty log. Top records each top-level window in created, and TearDown
 * destroys those still alive, releases capture and mouse tracking, pumps, and drops the clock.
 */
#include "tests/platform/user/user_fixture.h"

#include <algorithm>

namespace usertest {

// A function-local static gives one log shared by every test file; only ClearLog empties it.
std::vector<Entry>& Log() {
  static std::vector<Entry> log;
  return log;
}

void ClearLog() { Log().clear(); }

std::vector<UINT> Msgs(HWND h, const std::vector<UINT>& filter) {
  std::vector<UINT> r;
  for (auto& e : Log()) {
    if (h && e.hwnd != h) continue;
    // A null h keeps every window and an empty filter keeps every message, so Msgs() returns the
    // whole log in order.
    if (!filter.empty() && std::find(filter.begin(), filter.end(), e.msg) == filter.end()) continue;
    r.push_back(e.msg);
  }
  return r;
}

std::vector<Entry> Of(UINT msg) {
  std::vector<Entry> r;
  for (auto& e : Log())
    if (e.msg == msg) r.push_back(e);
  return r;
}

LRESULT LoggingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  Log().push_back(Entry{h, m, w, l});
  return DefWindowProc(h, m, w, l);
}

void UserTest::SetUp() {
  ASSERT_TRUE(backend::Start());
  clock = std::make_unique<test::FakeClock>(100000);
  // Static because registering an existing name fails, and every test in the process shares the
  // same classes.
  static bool registered = false;
  if (!registered) {
    WNDCLASSEX wc;
    wc.lpfnWndProc = LoggingProc;
    wc.lpszClassName = kClass;
    wc.hbrBackground = HBRUSH(static_cast<uint32_t>(COLOR_WINDOW + 1));
    wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    ASSERT_NE(RegisterClassEx(&wc), 0);
    // The same WNDCLASSEX is reused, so both classes share LoggingProc, brush and cursor and
    // differ only in name and CS_DBLCLKS.
    wc.lpszClassName = kClassDbl;
    wc.style = CS_DBLCLKS;
    ASSERT_NE(RegisterClassEx(&wc), 0);
    registered = true;
  }
  test::Pump();
  ClearLog();
}

void UserTest::TearDown() {
  // Only windows made by Top or pushed by a test are here; IsWindow skips those the test already
  // destroyed.
  for (HWND h : created)
    if (IsWindow(h)) DestroyWindow(h);
  if (GetCapture()) ReleaseCapture();
  test::MouseLeaveAll();
  test::Pump();
  clock.reset();
  ClearLog();
}

HWND UserTest::Top(int x, int y, int w, int h, DWORD style, DWORD ex) {
  HWND r = CreateWindowEx(ex, kClass, "top", style, x, y, w, h, HWND(), HMENU(), HINSTANCE(), nullptr);
  created.push_back(r);
  return r;
}

HWND UserTest::Child(HWND parent, int x, int y, int w, int h, int id, DWORD style, DWORD ex) {
  return CreateWindowEx(ex, kClass, "child", style, x, y, w, h, parent,
                        HMENU(static_cast<uint32_t>(id)), HINSTANCE(), nullptr);
}

COLORREF UserTest::ScreenPixel(int x, int y) {
  HDC dc = GetDC(HWND());
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(HWND(), dc);
  return c;
}

}  // namespace usertest
