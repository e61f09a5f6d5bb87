// Steps run one per tick of a thread timer while a modal loop (a menu, a
// dialog box) pumps: each step acts inside whatever loop the previous one
// left running. Header only: for tests below the form run time.
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "platform/user/user.h"

namespace testsupport {

namespace timed_steps_detail {
inline std::vector<std::function<void()>> steps;
inline size_t next = 0;
inline void Tick(plat::HWND, plat::UINT, uintptr_t id, plat::DWORD) {
  if (next >= steps.size()) {
    plat::KillTimer(plat::HWND(), id);
    return;
  }
  auto f = steps[next++];
  if (next >= steps.size()) plat::KillTimer(plat::HWND(), id);
  f();
}
}  // namespace timed_steps_detail

// Replaces the steps waiting and starts the timer (every ms milliseconds).
inline void RunTimedSteps(std::vector<std::function<void()>> steps, plat::UINT ms = 10) {
  timed_steps_detail::steps = std::move(steps);
  timed_steps_detail::next = 0;
  plat::SetTimer(plat::HWND(), 0, ms, &timed_steps_detail::Tick);
}

}  // namespace testsupport
