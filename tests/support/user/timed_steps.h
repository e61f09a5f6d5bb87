// Steps run one per tick of a thread timer while a modal loop (a menu, a
// dialog box) pumps: each step acts inside whatever loop the previous one
// left running. Header only: for tests below the form run time.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/user/user.h"

namespace testsupport {

// A step that first waits for a state: real input reaches the program when
// the X server and the machine let it, so a step that reads the screen or
// acts on what earlier input opened waits for that to show, up to a bound
// (then it says so and runs anyway; the test's own checks fail).
struct GatedStep {
  std::function<bool()> ready;  // empty: run at the next tick
  std::function<void()> act;
};

namespace timed_steps_detail {
inline std::vector<GatedStep> gated;
inline size_t gatedNext = 0;
inline plat::DWORD waitingSince = 0;
inline plat::DWORD bound = 0;
inline int held = 0;
inline void GatedTick(plat::HWND, plat::UINT, uintptr_t id, plat::DWORD) {
  if (held) return;
  if (gatedNext >= gated.size()) {
    plat::KillTimer(plat::HWND(), id);
    return;
  }
  GatedStep& s = gated[gatedNext];
  const plat::DWORD now = plat::GetTickCount();
  if (waitingSince == 0) waitingSince = now ? now : 1;
  if (s.ready && !s.ready()) {
    if (now - waitingSince < bound) return;
    std::fprintf(stderr, "step %zu: its state did not come in %u ms\n", gatedNext, static_cast<unsigned>(bound));
  }
  auto f = s.act;
  waitingSince = 0;
  if (++gatedNext >= gated.size()) plat::KillTimer(plat::HWND(), id);
  f();
}
}  // namespace timed_steps_detail

// Runs the steps in order, each once its state is there, polling every ms
// milliseconds; a state waited for longer than boundMs lets its step run.
inline void RunGatedSteps(std::vector<GatedStep> steps, plat::UINT ms = 50, plat::DWORD boundMs = 60000) {
  timed_steps_detail::gated = std::move(steps);
  timed_steps_detail::gatedNext = 0;
  timed_steps_detail::waitingSince = 0;
  timed_steps_detail::bound = boundMs;
  plat::SetTimer(plat::HWND(), 0, ms, &timed_steps_detail::GatedTick);
}

// While one lives, the gated steps wait: a step that pumps messages itself
// (to let a screenshot paint) is not overtaken by the steps after it. A
// step that opens a modal loop (a menu) leaves the steps running in it.
struct HoldSteps {
  HoldSteps() { ++timed_steps_detail::held; }
  ~HoldSteps() { --timed_steps_detail::held; }
  HoldSteps(const HoldSteps&) = delete;
  HoldSteps& operator=(const HoldSteps&) = delete;
};

// Steps without a state to wait for, one every ms milliseconds. Replaces the
// steps waiting.
inline void RunTimedSteps(std::vector<std::function<void()>> steps, plat::UINT ms = 10) {
  std::vector<GatedStep> gated;
  gated.reserve(steps.size());
  for (auto& f : steps) gated.push_back({{}, std::move(f)});
  RunGatedSteps(std::move(gated), ms);
}

// The popup menus on the screen now (windows of class "#32768").
inline int MenusOpen() {
  int n = 0;
  for (plat::HWND w = plat::FindWindowEx(plat::HWND(), plat::HWND(), "#32768", nullptr); w;
       w = plat::FindWindowEx(plat::HWND(), w, "#32768", nullptr))
    if (plat::IsWindowVisible(w)) ++n;
  return n;
}

}  // namespace testsupport
