// The main window on a real X server (Xvfb) opening a large picture, then
// undoing a change: at a step of the progress bar that Open and Undo show,
// the real screen is grabbed and must show the bar as the window drew it,
// and the line style box its solid line sample (not the item's code text);
// after the command the bar is gone. The window is shown as the program's
// start shows it. Saves busy_open.png and busy_undo.png (the screen during
// each) in OUTDIR. With a JPEG, opens it too and grabs the screen at a step
// of its decode in the first half of the bar and at one in the second
// (busy_jpeg_1.png, busy_jpeg_2.png). Exit code 0 when all holds.
//   lumora_busy_xvfb OUTDIR FILE [JPEG]
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Controls/shared/MdlMain.h"
#include "app/frmMain.h"
#include "image/mDataPtr.h"
#include "platform/backend/backend.h"
#include "platform/kernel/clock.h"
#include "platform/runtime/system.h"
#include "platform/user/sysparams.h"
#include "platform/user/user.h"

using namespace plat;
using namespace plat::rt;

namespace {

// Points along the bar's middle row, in screen pixels.
std::vector<POINT> BarPoints(frmMain& f) {
  RECT r{};
  GetWindowRect(f.qProgressBar1.hWnd(), &r);
  std::vector<POINT> pts;
  for (int k = 1; k < 16; ++k) pts.push_back({r.left + (r.right - r.left) * k / 16, (r.top + r.bottom) / 2});
  return pts;
}

// What the window drew at the points (our own composition of the screen).
std::vector<COLORREF> Drawn(const std::vector<POINT>& pts) {
  HDC screen = GetDC(HWND());
  std::vector<COLORREF> c;
  for (POINT p : pts) c.push_back(GetPixel(screen, p.x, p.y));
  ReleaseDC(HWND(), screen);
  return c;
}

// The real screen at the points.
std::vector<COLORREF> Shown(const std::vector<POINT>& pts, backend::Screenshot& shot) {
  std::vector<COLORREF> c;
  if (!backend::GrabScreen(&shot)) return c;
  for (POINT p : pts) c.push_back(shot.At(p.x, p.y));
  return c;
}

// The longest run of dark pixels along any row of the line style box's
// field (the box less its frame and its button), against the field's width.
// The solid line sample runs across the field; a text has no run longer than
// a character.
std::pair<int, int> LineSampleRun(frmMain& f, const backend::Screenshot& shot) {
  RECT r{};
  GetWindowRect(f.cmbLine.hWnd(), &r);
  const int left = r.left + 2, right = r.right - 2 - GetSystemMetrics(SM_CXVSCROLL);
  int best = 0;
  for (int y = r.top + 2; y < std::min<int>(r.bottom, r.top + 40) - 2; ++y) {
    int run = 0;
    for (int x = left; x < right; ++x) {
      const COLORREF c = shot.At(x, y);
      const bool dark = GetRValue(c) < 96 && GetGValue(c) < 96 && GetBValue(c) < 96;
      run = dark ? run + 1 : 0;
      best = std::max(best, run);
    }
  }
  return {best, right - left};
}

// Runs the event loop until the real screen shows what the window drew at
// the points (at most 60 s: a busy machine draws late).
bool WaitUntilShown(const std::vector<POINT>& pts) {
  backend::Screenshot shot;
  const uint32_t start = timeGetTime();
  while (timeGetTime() - start < 60000) {
    DoEvents();
    if (Shown(pts, shot) == Drawn(pts)) return true;
    Sleep(20);
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || !backend::Start()) return 2;
  const std::string out = argv[1], file = argv[2];
  MdlMain::AppTitle = MdlMain::MakeAppTitle(1, 0, 0);
  mDataPtr::MapDataPointers();
  int bad = 0;
  {
    frmMain f;
    f.AskSave = [](const std::string&) { return int16_t{7}; };
    // As the program's start: combo boxes made while the window loads
    // become owner-drawn.
    f.InstallComboHook();
    f.Show();
    f.RemoveComboHook();
    const std::vector<POINT> bar = BarPoints(f);
    if (!WaitUntilShown(bar)) {
      std::fprintf(stderr, "the window did not show\n");
      return 2;
    }
    const std::vector<COLORREF> idle = Drawn(bar);
    std::string phase;
    bool seen = false;
    int grabs = 0;
    // At the stage after the picture was read: the bar is on the real screen.
    // While a JPEG decodes: once below 45 and once from 45 to 89.
    f.BusyStepShown = [&](int32_t step) {
      if (phase == "jpeg") {
        if (step <= 0 || step >= frmMain::kReadStep || grabs >= 2 || (grabs == 1 && step < 45)) return;
        phase = "jpeg_" + std::to_string(++grabs);
      } else if (step == 0 || seen) {
        return;
      }
      seen = true;
      backend::Screenshot shot;
      const std::vector<COLORREF> drawn = Drawn(bar), shown = Shown(bar, shot);
      const bool onScreen = shown == drawn && drawn != idle;
      std::printf("%s step %d: bar %s\n", phase.c_str(), step, onScreen ? "shown" : "NOT SHOWN");
      if (!onScreen) ++bad;
      const auto [run, width] = LineSampleRun(f, shot);
      const bool line = run * 2 >= width;
      std::printf("%s step %d: line style %s (dark run %d of %d)\n", phase.c_str(), step,
                  line ? "sample shown" : "NOT SHOWN", run, width);
      if (!line) ++bad;
      const std::string path = out + "/busy_" + phase + ".png";
      if (backend::SaveScreenshot(shot, path)) std::printf("screenshot: %s\n", path.c_str());
      if (phase.rfind("jpeg_", 0) == 0) phase = "jpeg";
    };
    auto after = [&] {
      if (!seen) {
        std::printf("%s: no step of the bar\n", phase.c_str());
        ++bad;
      }
      if (!WaitUntilShown(bar) || Drawn(bar) != idle) {
        std::printf("%s: the bar stays\n", phase.c_str());
        ++bad;
      }
    };
    phase = "open", seen = false;
    if (!f.OpenFile(file)) {
      std::printf("open failed\n");
      ++bad;
    }
    after();
    f.mnuColorInvert(0).RaiseClick();
    phase = "undo", seen = false;
    f.Undo();
    after();
    if (f.m_UndoPos != 1) ++bad;
    if (argc > 3) {
      phase = "jpeg", seen = false;
      if (!f.OpenFile(argv[3])) {
        std::printf("jpeg open failed\n");
        ++bad;
      }
      after();
      if (grabs < 2) {
        std::printf("jpeg: %d steps of the decode grabbed\n", grabs);
        ++bad;
      }
    }
    f.Unload(5);
  }
  std::fflush(stdout);
  return bad == 0 ? 0 : 1;
}
