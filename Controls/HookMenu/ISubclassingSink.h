// The receiver of a subclassed window's messages (cSubclassingThunk).
#pragma once

#include "platform/user/user.h"

class ISubclassingSink {
 public:
  virtual ~ISubclassingSink() = default;
  // Behind the previous procedure; a value written to lReturn is the result.
  virtual void After(plat::LRESULT& lReturn, plat::HWND hWnd, plat::UINT uMsg, plat::WPARAM wParam,
                     plat::LPARAM lParam) = 0;
  // Ahead of it: bHandled stops the message with lReturn as its result;
  // rewritten arguments are what the previous procedure and After see.
  virtual void Before(bool& bHandled, plat::LRESULT& lReturn, plat::HWND& hWnd, plat::UINT& uMsg,
                      plat::WPARAM& wParam, plat::LPARAM& lParam) = 0;
};
