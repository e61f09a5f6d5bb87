// For the programs that run a form on the real display (Xvfb): pumps the run
// time until every probe shows its colour on the grabbed screen (checked
// after 0.4 s, given up after 30 s), prints each probe, and saves the
// screenshot. Returns 0 when all match, 1 when one differs, 2 when the
// screen cannot be grabbed.
#pragma once

#include <cstdio>
#include <span>
#include <string>

#include "platform/backend/backend.h"
#include "platform/kernel/clock.h"
#include "platform/runtime/system.h"

namespace testsupport {

struct ScreenProbe {
  int x, y;  // client pixels of the form
  plat::COLORREF want;
  const char* what;
};

inline int ProbeScreen(plat::POINT origin, std::span<const ScreenProbe> probes, const std::string& path) {
  plat::backend::Screenshot shot;
  int bad = 0;
  const uint32_t start = plat::timeGetTime();
  for (;;) {
    plat::rt::DoEvents();
    plat::Sleep(20);
    if (plat::timeGetTime() - start < 400) continue;
    if (!plat::backend::GrabScreen(&shot)) {
      std::fprintf(stderr, "screen grab failed\n");
      return 2;
    }
    bad = 0;
    for (const ScreenProbe& p : probes)
      if (shot.At(origin.x + p.x, origin.y + p.y) != p.want) ++bad;
    if (bad == 0 || plat::timeGetTime() - start > 30000) break;
  }
  for (const ScreenProbe& p : probes) {
    const plat::COLORREF got = shot.At(origin.x + p.x, origin.y + p.y);
    std::printf("%-22s want %06X got %06X %s\n", p.what, p.want, got, got == p.want ? "ok" : "MISMATCH");
  }
  if (plat::backend::SaveScreenshot(shot, path)) std::printf("screenshot: %s\n", path.c_str());
  std::fflush(stdout);
  return bad == 0 ? 0 : 1;
}

}  // namespace testsupport
