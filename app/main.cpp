// The editor's entry point.
//   lumora [FILE]                   the editor, opening FILE when given
//   lumora --screenshot PNG [FILE]  starts, waits until the main window shows
//                                   on the display as drawn, saves the screen
//                                   as PNG, prints the time to that first
//                                   paint and the path, and quits
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "app/MdlMain.h"
#include "app/frmMain.h"
#include "platform/backend/backend.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/runtime/system.h"
#include "platform/user/user.h"

using namespace plat;

namespace {

std::string g_file, g_shot;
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

// Our composition of a screen point (what the backing stores hold).
COLORREF OurPixel(HDC screen, int x, int y) { return GetPixel(screen, x, y); }

// Waits until the display shows the main window as we drew it (a few points
// over the toolbar, the canvas, the side panel and the status frame).
bool WaitForPaint(frmMain& f, backend::Screenshot& shot) {
  RECT wr;
  GetWindowRect(f.hWnd(), &wr);
  POINT origin{0, 0};
  ClientToScreen(f.hWnd(), &origin);
  RECT cr;
  GetClientRect(f.hWnd(), &cr);
  const int w = cr.right, h = cr.bottom;
  const POINT probes[] = {{w / 2, 20}, {w / 2, h / 2}, {w - 80, h / 2}, {40, h / 2}, {w / 2, h - 16}};
  const uint32_t start = timeGetTime();
  for (;;) {
    rt::DoEvents();
    if (backend::GrabScreen(&shot)) {
      HDC screen = GetDC(HWND());
      bool same = true;
      for (const POINT& p : probes)
        same = same && shot.At(origin.x + p.x, origin.y + p.y) == OurPixel(screen, origin.x + p.x, origin.y + p.y);
      ReleaseDC(HWND(), screen);
      if (same) return true;
    }
    if (timeGetTime() - start > 10000) return false;
    Sleep(5);
  }
}

void Start() {
  MdlMain::Main();
  frmMain& f = MainWindow();
  if (!g_file.empty() && !f.OpenFile(g_file)) std::fprintf(stderr, "lumora: cannot open %s\n", g_file.c_str());
  if (g_shot.empty()) return;
  backend::Screenshot shot;
  const bool painted = WaitForPaint(f, shot);
  const double ms = MsSinceProcessStart();
  if (painted) {
    std::printf("first paint of the main window: %.0f ms after start\n", ms);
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
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
      g_shot = argv[++i];
    } else if (g_file.empty()) {
      g_file = argv[i];
    }
  }
  const int rc = rt::Run(&Start);
  return rc != 0 ? rc : g_exit;
}
