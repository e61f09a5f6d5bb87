// Real-desktop check of the desktop's own states while the program is busy:
// under Xvfb with openbox a decorated window is minimised by the desktop,
// then the desktop is asked to activate it while the program does not pump
// for a while, so that the desktop's map, its new states and the focus all
// reach the program at once. The window must come back and stay: normal to
// the program, mapped and without _NET_WM_STATE_HIDDEN on the display. Then
// a double click on its caption while another window is active maximises it
// (activation and maximise at once): it must stay maximised. Exit code 0
// when every step held; a screenshot of the screen goes to the path given.
#include <cstdio>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/test_input.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/clock.h"
#include "platform/user/user.h"
#include "tests/support/backend/solid_window.h"

using namespace plat;

namespace {

std::string Run(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

// Pumps for ms milliseconds, or until done() holds.
template <class F>
bool PumpUntil(uint32_t ms, F done) {
  const uint32_t start = timeGetTime();
  for (;;) {
    test::Pump();
    if (done()) return true;
    if (timeGetTime() - start > ms) return false;
    Sleep(20);
  }
}

// Reached within 30 s, and still so 0.7 s later (an undone restore comes back
// within a pump or two).
template <class F>
bool Holds(F ok) {
  if (!PumpUntil(30000, ok)) return false;
  PumpUntil(700, [] { return false; });
  return ok();
}

// The X window of ours with this title once it is shown, or "".
std::string XWindow(const std::string& title) {
  std::string wid = Run("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null | head -n 1");
  while (!wid.empty() && (wid.back() == '\n' || wid.back() == ' ')) wid.pop_back();
  return wid;
}

bool Active(const std::string& wid) { return !wid.empty() && Run("xdotool getactivewindow 2>/dev/null").find(wid) == 0; }

bool Viewable(const std::string& wid) { return Run("xwininfo -id " + wid).find("IsViewable") != std::string::npos; }
bool Hidden(const std::string& wid) {
  return Run("xprop -id " + wid + " _NET_WM_STATE").find("_NET_WM_STATE_HIDDEN") != std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
  if (!backend::Start()) {
    std::fprintf(stderr, "Qt did not start\n");
    return 2;
  }
  const std::string shot = argc > 1 ? argv[1] : "/tmp/lumora_desktop_restore.png";
  WNDCLASSEX wc;
  wc.lpfnWndProc = testsupport::SolidWindowProc<40, 120, 200>;
  wc.lpszClassName = "RestoreProbe";
  RegisterClassEx(&wc);
  HWND h = CreateWindowEx(0, "RestoreProbe", "RestoreProbe 7", WS_OVERLAPPEDWINDOW, 120, 100, 400, 260, HWND(),
                          HMENU(), HINSTANCE(), nullptr);
  ShowWindow(h, SW_SHOWNORMAL);
  UpdateWindow(h);
  std::string wid;
  // The first show waits for the desktop, which a busy machine starts slowly.
  PumpUntil(20000, [&] { return Viewable(wid = XWindow("RestoreProbe 7")); });
  if (wid.empty()) {
    std::printf("the window never showed\n");
    return 1;
  }
  // The activation asked at the show is done before the desktop minimises it.
  PumpUntil(30000, [&] { return Active(wid); });
  PumpUntil(300, [] { return false; });
  int failed = 0;
  for (int round = 1; round <= 2; ++round) {
    Run("xdotool windowminimize " + wid);
    if (!PumpUntil(30000, [&] { return IsIconic(h) != FALSE; })) {
      std::printf("round %d: the desktop's minimise never reached the window\n", round);
      return 1;
    }
    PumpUntil(300, [] { return false; });
    Run("xdotool windowactivate " + wid + " 2>/dev/null");
    // Busy: the desktop restores and focuses the window meanwhile.
    Sleep(600);
    const bool ok = Holds([&] { return !IsIconic(h) && Viewable(wid) && !Hidden(wid); });
    std::printf("round %d: iconic %d, viewable %d, hidden %d\n", round, IsIconic(h) != FALSE, Viewable(wid), Hidden(wid));
    if (!ok) ++failed;
  }
  // A double click on the caption of an inactive window while the program is
  // busy: the desktop activates and maximises it at once.
  HWND other = CreateWindowEx(0, "RestoreProbe", "RestoreProbe 8", WS_OVERLAPPEDWINDOW, 600, 420, 300, 200, HWND(),
                              HMENU(), HINSTANCE(), nullptr);
  ShowWindow(other, SW_SHOWNORMAL);
  PumpUntil(30000, [&] { return Active(XWindow("RestoreProbe 8")); });
  PumpUntil(300, [] { return false; });
  RECT r{};
  GetWindowRect(h, &r);
  const std::string caption = std::to_string((r.left + r.right) / 2) + " " + std::to_string(r.top - 8);
  Run("xdotool mousemove " + caption + " click --repeat 2 --delay 120 1 mousemove 5 5");
  Sleep(600);
  auto maximised = [&] {
    RECT now{};
    GetWindowRect(h, &now);
    return IsZoomed(h) && now.right - now.left == 1024 &&
           Run("xprop -id " + wid + " _NET_WM_STATE").find("MAXIMIZED_HORZ") != std::string::npos &&
           Run("xwininfo -id " + wid).find("Width: 1024") != std::string::npos;
  };
  const bool ok = Holds(maximised);
  GetWindowRect(h, &r);
  std::printf("maximised by the caption: %d, ours %ld %ld %ld %ld\n", ok, long(r.left), long(r.top), long(r.right),
              long(r.bottom));
  if (!ok) ++failed;
  PumpUntil(300, [] { return false; });
  backend::Screenshot s;
  if (backend::GrabScreen(&s) && backend::SaveScreenshot(s, shot)) std::printf("screenshot: %s\n", shot.c_str());
  DestroyWindow(other);
  DestroyWindow(h);
  std::fflush(stdout);
  return failed == 0 ? 0 : 1;
}
