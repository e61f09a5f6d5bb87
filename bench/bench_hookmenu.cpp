// Subclassing and owner-drawn menus: 100 000 messages through a window
// served by cSubclass with a full 32-entry table (a message outside the
// table, one raised as RaiseWM, and the bare window for comparison), and a
// 40-item popup of a ctxHookMenu host opened, painted (items, frame, shadow)
// and closed.
#include <benchmark/benchmark.h>

#include <string>

#include "Controls/HookMenu/cSubclass.h"
#include "Controls/HookMenu/ctxHookMenu.h"
#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/user/user.h"
#include "platform/base/memory.h"

using namespace plat;

namespace {

LRESULT CountProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m >= WM_USER) return static_cast<LRESULT>(w + 1);
  return DefWindowProc(h, m, w, l);
}

HWND Make(const char* cls, int w, int h) {
  WNDCLASSEX wc;
  wc.lpfnWndProc = CountProc;
  wc.lpszClassName = cls;
  RegisterClassEx(&wc);
  return CreateWindowEx(0, cls, "", WS_POPUP | WS_VISIBLE, 0, 0, w, h, HWND(), HMENU(), HINSTANCE(), nullptr);
}

void Send100k(benchmark::State& state, HWND h, UINT msg) {
  for (auto _ : state) {
    LRESULT sum = 0;
    for (int i = 0; i < 100000; ++i) sum += SendMessage(h, msg, static_cast<WPARAM>(i), 0);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}

// mode 0: no subclass; 1: a message outside both full tables (two scans of
// 32); 2: a message in the before table, raised as RaiseWM.
void BM_Messages100k(benchmark::State& state) {
  backend::Start();
  HWND h = Make("BenchSubclass", 10, 10);
  cSubclass sc;
  int raised = 0;
  if (state.range(0) > 0) {
    sc.AddSubclass(h);
    for (int i = 0; i < 26; ++i) sc.AddMsg(static_cast<int32_t>(WM_USER + 100 + i), cSubclass::MSG_BEFORE);
    for (int i = 0; i < 32; ++i) sc.AddMsg(static_cast<int32_t>(WM_USER + 200 + i), cSubclass::MSG_AFTER);
    sc.Events.RaiseWM = [&raised](int32_t&, LPARAM&, WPARAM&, bool&) { ++raised; };
  }
  Send100k(state, h, state.range(0) == 2 ? WM_USER + 125 : WM_USER);
  benchmark::DoNotOptimize(raised);
  DestroyWindow(h);
}
BENCHMARK(BM_Messages100k)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// Opens the popup with an Esc posted beforehand: created, taken over,
// measured (first open only), placed, painted and closed.
void BM_OwnerDrawnPopup40(benchmark::State& state) {
  backend::Start();
  HWND back = Make("BenchMenuBack", 800, 600);
  HWND h = Make("BenchMenuHost", 400, 300);
  HMENU m = CreatePopupMenu();
  for (int i = 0; i < 40; ++i) {
    std::string t = "菜单项 " + std::to_string(i + 1) + "(&" + static_cast<char>('A' + i % 26) + ")\tCtrl+" +
                    static_cast<char>('A' + i % 26);
    AppendMenu(m, i % 10 == 9 ? MF_SEPARATOR : (i % 7 == 3 ? MF_STRING | MF_CHECKED : MF_STRING),
               static_cast<ULONG_PTR>(100 + i), t.c_str());
  }
  ctxHookMenu hook;
  hook.Init(h);
  SetFocus(h);
  test::Pump();
  for (auto _ : state) {
    PostMessage(h, WM_KEYDOWN, VK_ESCAPE, 0);
    TrackPopupMenu(m, 0, 100, 20, 0, h, nullptr);
  }
  DestroyMenu(m);
  DestroyWindow(h);
  DestroyWindow(back);
}
BENCHMARK(BM_OwnerDrawnPopup40)->Unit(benchmark::kMicrosecond);

// The same popup without the control, for comparison.
void BM_PlainPopup40(benchmark::State& state) {
  backend::Start();
  HWND h = Make("BenchMenuPlain", 400, 300);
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
    TrackPopupMenu(m, 0, 100, 20, 0, h, nullptr);
  }
  DestroyMenu(m);
  DestroyWindow(h);
}
BENCHMARK(BM_PlainPopup40)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  plat::SetUpProcessMemory();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
