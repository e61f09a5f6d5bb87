// The editor's entry point.
//   lumora [FILE]                   the editor, opening FILE when given
//   lumora --screenshot PNG [FILE]  starts, waits until the main window shows
//                                   on the display as drawn, saves the screen
//                                   as PNG, prints the time, the processor
//                                   time and the peak resident memory to that
//                                   first paint and the path, and quits
//   lumora --ready MARK [FILE]      the editor; creates the file MARK once the
//                                   main window shows on the display (for
//                                   scripts that drive it from outside)
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "Controls/shared/MdlMain.h"
#include "app/frmMain.h"
#include "app/mPrivateTemp.h"
#include "platform/backend/backend.h"
#include "platform/base/memory.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/runtime/system.h"
#include "platform/user/user.h"

using namespace plat;

namespace {

std::string g_file, g_shot, g_ready;
int g_exit = 0;

// Milliseconds since the process started (the kernel's start time has a
// resolution of one clock tick).
double MsSinceProcessStart() {
  std::ifstream f("/proc/self/stat");
  std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const size_t close = s.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(s.substr(close + 2));
  std::string field;
  unsigned long long start = 0;
  for (int k = 3; k <= 22 && rest >> field; ++k)
    if (k == 22) start = std::stoull(field);
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  return (static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9 - static_cast<double>(start) / ticks) * 1000.0;
}

// Processor milliseconds the process has used (user and system), and its
// peak resident memory in MiB.
struct Usage {
  double cpuMs, peakMiB;
};
Usage UsageNow() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1000.0 + t.tv_usec / 1000.0; };
  return {ms(u.ru_utime) + ms(u.ru_stime), static_cast<double>(u.ru_maxrss) / 1024.0};
}

// Waits until the display shows the main window as we drew it (a few points
// over the toolbar, the canvas, the side panel and the status frame).
bool WaitForPaint(frmMain& f, backend::Screenshot& shot) {
  rt::DoEvents();
  POINT origin{0, 0};
  ClientToScreen(f.hWnd(), &origin);
  RECT cr;
  GetClientRect(f.hWnd(), &cr);
  const int w = cr.right, h = cr.bottom;
  const POINT probes[] = {{w / 2, 20}, {w / 2, h / 2}, {w - 80, h / 2}, {40, h / 2}, {w / 2, h - 16}};
  // What we drew there, composed once.
  COLORREF want[std::size(probes)];
  HDC screen = GetDC(HWND());
  HDC mem = CreateCompatibleDC(screen);
  HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
  HGDIOBJ old = SelectObject(mem, bmp);
  BitBlt(mem, 0, 0, w, h, screen, origin.x, origin.y, SRCCOPY);
  for (size_t k = 0; k < std::size(probes); ++k) want[k] = GetPixel(mem, probes[k].x, probes[k].y);
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(HWND(), screen);
  const uint32_t start = timeGetTime();
  for (;;) {
    if (backend::GrabScreen(&shot)) {
      bool same = true;
      for (size_t k = 0; k < std::size(probes); ++k)
        same = same && shot.At(origin.x + probes[k].x, origin.y + probes[k].y) == want[k];
      if (same) return true;
    }
    if (timeGetTime() - start > 10000) return false;
    Sleep(2);
    rt::DoEvents();
  }
}

// NAME as a full path, as Open gives one (Save writes in place only to a
// full path). "." and ".." are taken out by name where that leaves the same
// file (past a linked folder ".." leads elsewhere).
std::string FullPath(const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path full = fs::absolute(name, ec);
  if (ec) return name;
  const fs::path plain = full.lexically_normal();
  if (plain != full && !fs::equivalent(plain, full, ec)) return full.string();
  return plain.string();
}

double g_atMain = 0, g_atStart = 0, g_atShown = 0;

void Start() {
  g_atStart = MsSinceProcessStart();
  // Without a display the program ends where it stands: only the run's
  // private folder of snapshot files is removed on the way (no window is
  // touched).
  backend::OnDisplayLost([] { mPrivateTemp::Remove(); });
  MdlMain::Main();
  g_atShown = MsSinceProcessStart();
  frmMain& f = MainWindow();
  if (!g_file.empty() && !f.OpenFile(g_file)) std::fprintf(stderr, "lumora: cannot open %s\n", g_file.c_str());
  backend::Screenshot shot;
  if (!g_ready.empty()) {
    if (WaitForPaint(f, shot)) std::ofstream(g_ready) << "ready\n";
    return;
  }
  if (g_shot.empty()) return;
  const bool painted = WaitForPaint(f, shot);
  const double ms = MsSinceProcessStart();
  const Usage use = UsageNow();
  if (painted) {
    std::printf("first paint of the main window: %.0f ms after start, %.0f ms of processor time, peak resident memory "
                "%.0f MiB (main %.0f, platform up %.0f, window loaded and shown %.0f)\n",
                ms, use.cpuMs, use.peakMiB, g_atMain, g_atStart, g_atShown);
  } else {
    std::fprintf(stderr, "lumora: the main window did not show on the display\n");
    g_exit = 1;
  }
  if (backend::SaveScreenshot(shot, g_shot)) {
    std::printf("screenshot: %s\n", g_shot.c_str());
  } else {
    std::fprintf(stderr, "lumora: cannot write %s\n", g_shot.c_str());
    g_exit = 1;
  }
  std::fflush(stdout);
  // Nothing was changed: the window closes without a question.
  f.Unload(1);
}

}  // namespace

int main(int argc, char** argv) {
  g_atMain = MsSinceProcessStart();
  // Past the file-size limit a write fails (and the save reports it) instead of killing us.
  std::signal(SIGXFSZ, SIG_IGN);
  SetUpProcessMemory();
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
      g_shot = argv[++i];
    } else if (std::strcmp(argv[i], "--ready") == 0 && i + 1 < argc) {
      g_ready = argv[++i];
    } else if (g_file.empty() && argv[i][0] != '\0') {
      g_file = FullPath(argv[i]);
    }
  }
  const int rc = rt::Run(&Start);
  return rc != 0 ? rc : g_exit;
}
