// Window manager: a full repaint of a 1920x1080 window (WM_PAINT into the
// backing store, then to the screen), sent messages through three
// subclasses and a hook, and a 40-item popup menu opened and closed.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/gdi/gdi.h"
#include "platform/user/user.h"
#include "platform/base/memory.h"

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


namespace {

// TrackPopupMenu of 40 items: the "#32768" window is created, sized, shown,
// painted and presented (UpdateWindow), then the Esc posted beforehand
// closes it.
void BM_OpenPopupMenu40(benchmark::State& state) {
  backend::Start();
  HWND h = Make("BenchMenuOwner", CountProc, 400, 300);
  HMENU m = CreatePopupMenu();
  for (int i = 0; i < 40; ++i) {
    std::string t = "菜单项 " + std::to_string(i + 1) + "(&" + static_cast<char>('A' + i % 26) + ")\tCtrl+" +
                    static_cast<char>('A' + i % 26);
    AppendMenu(m, i % 10 == 9 ? MF_SEPARATOR : MF_STRING, static_cast<ULONG_PTR>(100 + i), t.c_str());
  }
  SetFocus(h);
  test::Pump();
  for (auto _ : state) {
    PostMessage(h, WM_KEYDOWN, VK_ESCAPE, 0);
    TrackPopupMenu(m, 0, 100, 100, 0, h, nullptr);
  }
  DestroyMenu(m);
  DestroyWindow(h);
}

}  // namespace

BENCHMARK(BM_OpenPopupMenu40)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  plat::SetUpProcessMemory();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
