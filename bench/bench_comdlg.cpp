// Common dialogs: the open dialog over a folder of 10 000 files, from the
// call until the dialog is shown and painted (its modal loop idle), and the
// folder listing alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/comdlg/comdlg.h"
#include "platform/comdlg/file_list.h"
#include "platform/base/memory.h"

using namespace plat;

namespace {

// Made once: a temporary folder with 10 000 empty files, odd numbers ending .jpg and even ones
// .png, removed at exit through the same static.
const std::string& Folder() {
  static std::string dir = [] {
    char tpl[] = "/tmp/bench_comdlgXXXXXX";
    std::string d = mkdtemp(tpl);
    for (int i = 0; i < 10000; ++i) std::ofstream(d + "/photo_" + std::to_string(i) + (i % 2 ? ".jpg" : ".png"));
    std::atexit([] { std::filesystem::remove_all(Folder()); });
    return d;
  }();
  return dir;
}

void BM_OpenDialog10000Files(benchmark::State& state) {
  backend::Start();
  const std::string& dir = Folder();
  // The time runs from before the call until the hook has pumped the first paint; the Cancel click
  // then ends the modal loop so GetOpenFileName returns.
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    double seconds = 0;
    test::WhenDialogOpens([&](HWND dlg) {
      test::Pump();  // the first paint of every window
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      SendMessage(GetDlgItem(dlg, IDCANCEL), BM_CLICK, 0, 0);
    });
    OPENFILENAME ofn;
    // The length 31 keeps both embedded nulls: 18 bytes of the UTF-8 label, a null, the 11-byte
    // pattern list and a null.
    ofn.lpstrFilter = std::string("所有支持文件\0*.PNG;*.JPG\0", 31);
    ofn.lpstrInitialDir = dir;
    ofn.Flags = 0x881824 & ~0x20u;
    GetOpenFileName(&ofn);
    // If the dialog never opens, seconds stays 0 for this iteration.
    state.SetIterationTime(seconds);
  }
}
// Five iterations only, each timed by hand from the hook.
BENCHMARK(BM_OpenDialog10000Files)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ListFolder10000Files(benchmark::State& state) {
  const std::string& dir = Folder();
  std::vector<comdlg::ListEntry> out;
  for (auto _ : state) {
    // The same vector is refilled each iteration, with the two patterns the open dialog's filter
    // lists.
    comdlg::ListFolder(dir, {"*.PNG", "*.JPG"}, &out);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ListFolder10000Files)->Unit(benchmark::kMillisecond);

}  // namespace

// The same steps as benchkit::RunAll.
int main(int argc, char** argv) {
  plat::SetUpProcessMemory();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
