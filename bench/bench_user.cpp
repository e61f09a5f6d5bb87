// Window manager: a full repaint of a 1920x1080 window (WM_PAINT into the
// backing store, then to the screen) and sent messages through three
// subclasses and a hook.
#include <benchmark/benchmark.h>

#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

using namespace plat;

namespace {

HBRUSH g_brush;

LRESULT PaintProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    FillRect(dc, &ps.rcPaint, g_brush);
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

LRESULT CountProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER) return static_cast<LRESULT>(w + 1);
  return DefWindowProc(h, m, w, l);
}

LRESULT Sub(HWND h, UINT m, WPARAM w, LPARAM l, uintptr_t, uintptr_t) {
  return DefSubclassProc(h, m, w, l);
}

HHOOK g_hook;
LRESULT Hook(int code, WPARAM w, LPARAM l) { return CallNextHookEx(g_hook, code, w, l); }

HWND Make(const char* cls, WNDPROC proc, int w, int h) {
  WNDCLASSEX wc;
  wc.lpfnWndProc = proc;
  wc.lpszClassName = cls;
  RegisterClassEx(&wc);
  return CreateWindowEx(0, cls, "", WS_POPUP | WS_VISIBLE, 0, 0, w, h, HWND(), HMENU(), HINSTANCE(),
                        nullptr);
}

void BM_FullRepaint1920x1080(benchmark::State& state) {
  backend::Start();
  g_brush = CreateSolidBrush(RGB(30, 60, 90));
  HWND h = Make("BenchPaint", PaintProc, 1920, 1080);
  test::Pump();
  for (auto _ : state) {
    RedrawWindow(h, nullptr, HRGN(), RDW_INVALIDATE | RDW_UPDATENOW);
  }
  state.SetItemsProcessed(state.iterations() * 1920 * 1080);
  DestroyWindow(h);
  DeleteObject(g_brush);
}
BENCHMARK(BM_FullRepaint1920x1080)->Unit(benchmark::kMillisecond);

// Only the way to the screen: the whole backing store presented again.
void BM_Present1920x1080(benchmark::State& state) {
  backend::Start();
  HWND h = Make("BenchPresent", DefWindowProc, 1920, 1080);
  test::Pump();
  for (auto _ : state) {
    HDC dc = GetDC(h);  // releasing a window DC marks what it covers as changed
    ReleaseDC(h, dc);
    UpdateWindow(h);
  }
  state.SetItemsProcessed(state.iterations() * 1920 * 1080);
  DestroyWindow(h);
}
BENCHMARK(BM_Present1920x1080)->Unit(benchmark::kMillisecond);

void BM_SendThroughSubclassesAndHook(benchmark::State& state) {
  HWND h = Make("BenchSend", CountProc, 10, 10);
  SetWindowSubclass(h, Sub, 1, 0);
  SetWindowSubclass(h, Sub, 2, 0);
  SetWindowSubclass(h, Sub, 3, 0);
  g_hook = SetWindowsHookEx(WH_CALLWNDPROC, Hook, HINSTANCE(), 0);
  for (auto _ : state) {
    LRESULT sum = 0;
    for (int i = 0; i < 100000; ++i) sum += SendMessage(h, WM_USER, static_cast<WPARAM>(i), 0);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 100000);
  UnhookWindowsHookEx(g_hook);
  DestroyWindow(h);
}
BENCHMARK(BM_SendThroughSubclassesAndHook)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
