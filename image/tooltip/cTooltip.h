// cTooltip: one window of the tooltip class for a parent window, the
// controls it describes, and its width and delays.
#pragma once

#include <cstdint>
#include <string>

#include "platform/user/user.h"

class cTooltip {
 public:
  // The tooltip window made by Create; 0 before. Destroy leaves the value.
  plat::HWND mTipHwnd;

  void Create(plat::HWND lngHwndParent);
  // Registers the control's window with its tip text; blnCenterTip centres
  // the tip below the control.
  void AddControl(plat::HWND ctlTool, const std::string& strCaption, bool blnCenterTip = false);
  // The widest a tip may be, in pixels (300 at first); set before Create it
  // is applied when Create runs.
  int32_t MaxWidth() const;
  void MaxWidth(int32_t lngMaxWidth);
  // The initial delay and the time a tip stays visible, in ms (0..32767).
  int32_t DelayTime() const;
  void DelayTime(int32_t lngTime);
  int32_t VisibleTime() const;
  void VisibleTime(int32_t lngTime);
  void Destroy();

 private:
  int32_t mMaxWidth = 300;
};
