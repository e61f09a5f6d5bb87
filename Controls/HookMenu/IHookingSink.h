// The receiver of a thread hook's calls (cHookingThunk).
#pragma once

#include "platform/user/user.h"

class IHookingSink {
 public:
  virtual ~IHookingSink() = default;
  // Behind the next hook; a value written to lReturn is the hook's result.
  virtual void After(plat::LRESULT& lReturn, int32_t nCode, plat::WPARAM wParam, plat::LPARAM lParam) = 0;
  // Ahead of it: bHandled ends the call with lReturn; rewritten arguments
  // are what the next hook and After see.
  virtual void Before(bool& bHandled, plat::LRESULT& lReturn, int32_t& nCode, plat::WPARAM& wParam,
                      plat::LPARAM& lParam) = 0;
};
